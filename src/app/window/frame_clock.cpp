#include "app/window/frame_clock.h"

#include <SDL2/SDL.h>

#include <algorithm>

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

double FrameClock::TimeLeft(double elapsed, int targetFps) {
    if (targetFps <= 0) return 0;
    return std::max(0.0, 1.0 / targetFps - elapsed);
}

void FrameClock::Pace(int targetFps) {
    // A frame that already took its time waits for nothing. SDL_Delay is coarse: sleep most of
    // the way, then spin through the last millisecond.
    for (double left = TimeLeft(Seconds(SDL_GetPerformanceCounter() - frameStart_), targetFps);
         left > 0; left = TimeLeft(Seconds(SDL_GetPerformanceCounter() - frameStart_), targetFps)) {
        if (left > 0.002) SDL_Delay(static_cast<uint32_t>((left - 0.001) * 1000));
    }
}

}  // namespace app
