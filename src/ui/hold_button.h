#pragma once
// A press-and-hold button: a press fires `onClick` at once, and holding it fires again 0.25 s
// later and then every 0.1 s (scaled time) while the primary pointer stays down and the button
// stays interactable. Its object carries an EventTrigger, to which the button adds its pointer
// down and up entries on its first frame.
#include "platform/core.h"
#include "platform/ui/sprite.h"

namespace platform {
class Image;
}

class HoldButton : public platform::Behaviour {
public:
    /// The button's look and state.
    class ButtonValues {
    public:
        /// Its sprite shows the state; its raycast-target flag decides whether presses arrive.
        platform::Ref<platform::Image> image;
        platform::Sprite normalImage;
        platform::Sprite pressedImage;
        platform::Sprite disabledImage;
        bool interactable = true;
        /// Between an accepted press and its release.
        bool isPressed = false;

        /// Stores `value`, sets the image's raycast target to it and shows the matching sprite.
        void SetInteractable(bool value);
        /// Pressed: the pressed sprite.
        void Down();
        /// Released: the normal sprite, or the disabled one when not interactable.
        void Up();

    private:
        void Show(const platform::Sprite& sprite);
    };

    ButtonValues buttonValues;
    /// Fired on the press and on each repeat.
    platform::Action onClick;
    /// The repeat sequence of the last accepted press (kept after it ends).
    platform::SequenceHandle holdSequence;

    bool interactable() const { return buttonValues.interactable; }
    void SetInteractable(bool value) { buttonValues.SetInteractable(value); }

    /// Adds the pointer entries to the object's EventTrigger (adding one if it has none).
    void Start() override;

    /// Pointer down: starts the repeats unless the button is not interactable.
    void OnHoldBegin();
    /// Pointer up: stops the repeats and shows the released look (nothing when no press was
    /// ever accepted).
    void OnHoldEnd();

private:
    platform::Sequence HoldRoutine();
};
