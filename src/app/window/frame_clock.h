#pragma once
// The window's real-time clock: measured frame times for Engine::Step and frame pacing.
#include <cstdint>

namespace app {

class FrameClock {
public:
    /// The longest step handed to the engine; a stall (a breakpoint, a dragged window, a
    /// slow first frame) is not replayed as one huge frame.
    static constexpr float kMaxStep = 0.1f;

    FrameClock();
    /// Real seconds since the previous call (or construction), clamped to [0, kMaxStep].
    float Tick();
    /// Sleeps so that a frame lasts at least 1/targetFps seconds; no cap when targetFps <= 0.
    /// Vsync paces the swap as well; this keeps the target when vsync is off or faster.
    void Pace(int targetFps);
    /// A measured duration as the engine should see it.
    static float Clamp(double seconds);
    /// Seconds still to wait in a frame that has run `elapsed` seconds (0 once it is over, or
    /// with no cap).
    static double TimeLeft(double elapsed, int targetFps);

private:
    uint64_t last_ = 0;
    uint64_t frameStart_ = 0;
};

}  // namespace app
