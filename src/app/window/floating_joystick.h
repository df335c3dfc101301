#pragma once
// The on-screen stick of a phone game: it appears where the thumb presses (outside any
// widget), follows the drag and vanishes on release. Positions are in screen pixels with the
// origin at the bottom-left.
#include "platform/math.h"

namespace app {

class FloatingJoystick {
public:
    /// The stick's reach as a share of the screen width.
    static constexpr float kRadiusFraction = 0.12f;

    void SetScreenWidth(int width);
    /// A reach in pixels set by the scene's joystick widget; 0 returns to the width share.
    void SetRadiusOverride(float pixels);
    /// Starts the stick at `p`; ignored while the stick is held.
    void Press(platform::vec2 p);
    /// Moves the thumb; ignored unless held.
    void Drag(platform::vec2 p);
    void Release();

    bool active() const { return active_; }
    platform::vec2 origin() const { return origin_; }
    /// Where the thumb is (not held inside the ring).
    platform::vec2 thumb() const { return thumb_; }
    /// The knob: the thumb, held inside the ring.
    platform::vec2 knob() const { return origin_ + direction() * radius(); }
    float radius() const { return radius_; }
    /// Thumb offset over the radius, length at most 1; zero when not held.
    platform::vec2 direction() const;

private:
    bool active_ = false;
    platform::vec2 origin_{0}, thumb_{0};
    float radius_ = 540 * kRadiusFraction;
    float widthRadius_ = 540 * kRadiusFraction;
    float override_ = 0;
};

}  // namespace app
