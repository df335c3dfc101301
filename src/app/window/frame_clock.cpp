#include "app/window/frame_clock.h"

#include <SDL2/SDL.h>

namespace app {

namespace {
double Seconds(uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

FrameClock::FrameClock() : last_(SDL_GetPerformanceCounter()), frameStart_(last_) {}

float FrameClock::Clamp(double seconds) {
    if (!(seconds > 0)) return 0;
    return seconds > kMaxStep ? kMaxStep : static_cast<float>(seconds);
}

float FrameClock::Tick() {
    uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = Seconds(now - last_);
    last_ = now;
    frameStart_ = now;
    return Clamp(elapsed);
}

void FrameClock::Pace(int targetFps) {
    if (targetFps <= 0) return;
    const double frame = 1.0 / targetFps;
    // SDL_Delay is coarse: sleep most of the way, then spin through the last millisecond.
    for (double left = frame; left > 0;
         left = frame - Seconds(SDL_GetPerformanceCounter() - frameStart_)) {
        if (left > 0.002) SDL_Delay(static_cast<uint32_t>((left - 0.001) * 1000));
    }
}

}  // namespace app
