#pragma once
// The on-screen joystick. Its direction is the input's stick, which the window fills from a
// floating thumb stick (started by a press outside every widget) and the arrow keys, and the
// bot fills directly. The optional base and knob images show the stick: where the window says
// the thumb is (ShowThumb), else at the base's authored place with the knob pushed by the
// direction.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Image;

class Joystick : public Behaviour {
public:
    /// Directions shorter than this read as centred.
    float deadZone = 0;
    /// Optional visuals.
    Ref<Image> background;
    Ref<Image> handle;
    /// Knob travel at full deflection, as a fraction of the background's half width.
    float handleRange = 1;
    /// Hide the visuals while the stick is centred and no thumb is down.
    bool hideWhenIdle = true;

    /// Each axis in [-1, 1].
    vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }

    /// The window's floating stick: the thumb went down at `originPixel` and is now at
    /// `thumbPixel` (origin bottom-left). Moves the visuals there until HideThumb.
    void ShowThumb(vec2 originPixel, vec2 thumbPixel);
    void HideThumb();
    bool thumbShown() const { return thumbShown_; }
    /// Pixels of thumb travel for full deflection: the background's half width on screen,
    /// or a tenth of the screen width without one. The window divides by it.
    float radiusPixels() const;

    void Awake() override;
    void LateUpdate() override;

private:
    void PlaceVisuals();

    bool thumbShown_ = false;
    vec2 origin_{0}, thumb_{0};
    vec2 restPosition_{0};  // the background's authored anchored position
};

}  // namespace platform
