#pragma once
// A headless world for tests: an engine with a fixed clock, an empty scene at build index 0,
// scripted input, captured log lines and a fresh data folder removed afterwards.
#include "platform/core.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class TestWorld {
public:
    static constexpr float kFrame = 1.f / 60.f;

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
