#pragma once
// A headless world for tests: an engine with a fixed clock, an empty scene at build index 0,
// scripted input, captured log lines and a fresh data folder removed afterwards. The log guard's
// declarations (ExpectError and friends) come with it.
#include "platform/core.h"
#include "support/log_guard.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

/// The error the data manager logs when the data folder holds no game data and a new game
/// starts; a test on a fresh folder that reaches the first frame of a level declares it.
inline constexpr const char* kNewGameError = "No data was found. Initilizeing data to def.";

class TestWorld {
public:
    static constexpr float kFrame = platform::Time::kHeadlessFrame;

    explicit TestWorld(platform::EngineConfig config = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Scene& scene() { return engine_->scene(); }
    platform::InputState& input() { return engine_->input(); }
    platform::Log::Capture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, float dt = kFrame);
    /// Runs frames of `dt` until at least `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = kFrame);
    /// Steps until `done` holds or `maxSeconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds, float dt = kFrame);

    /// An awake object in the active scene.
    platform::SceneObject& Create(std::string name, platform::Transform* parent = nullptr);
    /// Registers a scene builder under a build index and loads it now.
    void LoadScene(int buildIndex, std::string name, platform::SceneList::Builder build);

private:
    std::filesystem::path dataDir_;
    platform::Log::Capture log_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
