/*
 * Turns pointer down, up and click events into one onClick call, and shows the normal, pressed or
 * disabled look on the target graphic. A down sets pressed_, an up trades it for clickArmed_, and
 * a click uses that up before invoking. Changes to the press or to interactable_ are followed by
 * ApplyState, which derives the look from those flags.
 */
#include "platform/ui/button.h"

#include "platform/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace platform {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = sceneObject().GetComponent<Graphic>();
    ApplyState();
}

void Button::OnDisable() {
    pressed_ = false;
    clickArmed_ = false;
    ApplyState();
}

void Button::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (!value) pressed_ = clickArmed_ = false;
    ApplyState();
}

void Button::OnPointerDown(const PointerEventData&) {
    // Drops a click armed by an earlier release that no click followed, so it cannot fire for this
    // press.
    clickArmed_ = false;
    if (!interactable_) return;
    pressed_ = true;
    ApplyState();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (!pressed_) return;
    // The click (if any) comes right after; it tests the press, so keep it until then.
    pressed_ = false;
    clickArmed_ = true;
    ApplyState();
}

void Button::OnPointerClick(const PointerEventData&) {
    bool armed = clickArmed_;
    clickArmed_ = false;
    if (!armed || !interactable_) return;
    // A listener may destroy this button: the invocation then stops (Action's contract).
    onClick.Invoke();
}

void Button::ApplyState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    const bool disabled = !interactable_;
    switch (transition) {
        case Transition::ColorTint:
            g->SetStateTint(disabled ? disabledColor : pressed_ ? pressedColor : normalColor);
            break;
        case Transition::SpriteSwap:
            // A target that is not an Image is left alone. The empty Sprite in the normal state
            // removes the override.
            if (auto* image = dynamic_cast<Image*>(g))
                image->SetOverrideSprite(disabled   ? disabledSprite
                                         : pressed_ ? pressedSprite
                                                    : Sprite());
            break;
        case Transition::None:
            break;
    }
}

}  // namespace platform
