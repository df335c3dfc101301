/*
 * Turns a press and drag into a direction, measured from the press point against a radius taken
 * from the override or the screen width.
 */
#include "app/window/floating_joystick.h"

namespace app {

using platform::vec2;

void FloatingJoystick::SetScreenWidth(int width) {
    widthRadius_ = (width > 0 ? width : 1) * kRadiusFraction;
    radius_ = override_ > 0 ? override_ : widthRadius_;
}

void FloatingJoystick::SetRadiusOverride(float pixels) {
    // A value of 1 or less counts as no override.
    override_ = pixels > 1 ? pixels : 0;
    radius_ = override_ > 0 ? override_ : widthRadius_;
}

void FloatingJoystick::Press(vec2 p) {
    if (active_) return;
    active_ = true;
    origin_ = thumb_ = p;
}

void FloatingJoystick::Drag(vec2 p) {
    if (active_) thumb_ = p;
}

void FloatingJoystick::Release() {
    active_ = false;
}

vec2 FloatingJoystick::direction() const {
    if (!active_ || radius_ <= 0) return vec2(0);
    vec2 d = (thumb_ - origin_) / radius_;
    float len = glm::length(d);
    // With radius 60, a drag of 30 gives length 0.5 and one of 120 gives 1.
    return len > 1 ? d / len : d;
}

}  // namespace app
