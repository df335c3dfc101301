#pragma once
// Game clocks and application settings. The engine advances the clocks once per frame.
#include <cstdint>
#include <string>

namespace platform {

namespace detail {
struct TimeState {
    double time = 0;          // scaled seconds since the engine started
    double unscaledTime = 0;  // real seconds since the engine started
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};
extern TimeState g_time;

struct ApplicationState {
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool headless = true;
    std::string persistentDataPath;
};
extern ApplicationState g_application;
}  // namespace detail

class Time {
public:
    /// The frame of every headless run (the tests and the bot): the unscaled time one Step
    /// advances, so that a seed plays the same game wherever it runs.
    static constexpr float kHeadlessFrame = 1.f / 60.f;

    /// Scaled seconds of this frame (the fixed step inside physics).
    static float deltaTime() {
        return detail::g_time.inFixedStep ? detail::g_time.fixedDeltaTime * 1.f
                                          : detail::g_time.deltaTime;
    }
    static float unscaledDeltaTime() { return detail::g_time.unscaledDeltaTime; }
    /// Scaled seconds since start.
    static float time() { return static_cast<float>(detail::g_time.time); }
    static double timeAsDouble() { return detail::g_time.time; }
    static float unscaledTime() { return static_cast<float>(detail::g_time.unscaledTime); }
    static double unscaledTimeAsDouble() { return detail::g_time.unscaledTime; }
    static float timeScale() { return detail::g_time.timeScale; }
    static void SetTimeScale(float scale) { detail::g_time.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return detail::g_time.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { detail::g_time.fixedDeltaTime = dt < 0 ? 0 : dt; }
    static int64_t frameCount() { return detail::g_time.frameCount; }
};

class Application {
public:
    static int targetFrameRate() { return detail::g_application.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { detail::g_application.targetFrameRate = fps; }
    /// Asks the front end to end the application after this frame.
    static void Quit() { detail::g_application.quitRequested = true; }
    static bool quitRequested() { return detail::g_application.quitRequested; }
    /// The per-application writable folder that survives restarts (the data folder).
    static const std::string& persistentDataPath() {
        return detail::g_application.persistentDataPath;
    }
    static void SetPersistentDataPath(std::string path) {
        detail::g_application.persistentDataPath = std::move(path);
    }
    /// True when no window draws the game (tests, the bot).
    static bool isHeadless() { return detail::g_application.headless; }
};

}  // namespace platform
