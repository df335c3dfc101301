#pragma once
#include "platform/action.h"
#include "platform/component.h"
#include "platform/ui/pointer_receiver.h"
#include "platform/ui/sprite.h"

#include <cstdint>

namespace platform {

class Graphic;

/// A pressable control. A press and a release over the same button, while it is
/// interactable, is one click; a release elsewhere, a drag that a scroll view takes over, or a
/// press on a non-interactable button clicks nothing.
class Button : public Behaviour, public PointerReceiver {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap };

    /// Runs once per click.
    Action onClick;
    Transition transition = Transition::ColorTint;
    /// The graphic that shows the state; the Graphic on the same object when left unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    /// SpriteSwap: shown on the target image while pressed / not interactable (none keeps
    /// the image's own sprite).
    Sprite pressedSprite;
    Sprite disabledSprite;
    /// Reached by a game controller's d-pad focus; false for a control that a controller
    /// button stands for already (the pause button is Start).
    bool navigable = true;

    bool interactable() const { return interactable_; }
    /// Changing it refreshes the look at once; a press in progress no longer clicks.
    void SetInteractable(bool value);
    /// Held down by the pointer now.
    bool isPressed() const { return pressed_; }

    void Awake() override;
    void OnEnable() override { ApplyState(); }
    void OnDisable() override;

    uint8_t pointerEvents() const override {
        return kPointerDownEvent | kPointerUpEvent | kPointerClickEvent;
    }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    void ApplyState();

    bool interactable_ = true;
    bool pressed_ = false;
    bool clickArmed_ = false;  // released after an accepted press; the click may follow
};

}  // namespace platform
