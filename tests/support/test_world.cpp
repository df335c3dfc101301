/*
 * Wraps one engine in a temporary data folder so that each test runs frames by hand and leaves
 * little behind. The constructor loads an empty scene at build index 0, the stepping methods drive
 * the engine against its unscaled clock, and the destructor drops the engine before deleting the
 * folder.
 */
#include "support/test_world.h"

#include <cstdlib>
#include <system_error>

namespace testing_support {

namespace {
std::filesystem::path MakeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lootwave-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer.
    char* made = mkdtemp(tmpl.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}
}  // namespace

TestWorld::TestWorld(platform::EngineConfig config) {
    dataDir_ = MakeTempDir();
    if (config.dataPath.empty()) config.dataPath = dataDir_.string();
    platform::Log::SetQuiet(true);
    engine_ = std::make_unique<platform::Engine>(std::move(config));
    engine_->sceneList().Register(0, "Test", [](platform::Scene&) {});
    engine_->LoadSceneNow(0);
}

TestWorld::~TestWorld() {
    engine_.reset();
    // The error_code overload reports a failed delete through ec; the throwing one could end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    // The microsecond margin absorbs rounding in the summed frame times, which could otherwise
    // cost one extra frame.
    double end = platform::Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (platform::Time::unscaledTimeAsDouble() < end) engine_->Step(dt);
}

bool TestWorld::StepUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    double end = platform::Time::unscaledTimeAsDouble() + maxSeconds;
    // The condition is tested before the clock, so one that already holds runs no frame and one
    // met by the last frame still counts.
    while (!done()) {
        if (platform::Time::unscaledTimeAsDouble() >= end) return false;
        engine_->Step(dt);
    }
    return true;
}

platform::SceneObject& TestWorld::Create(std::string name, platform::Transform* parent) {
    return scene().CreateObject(std::move(name), parent);
}

void TestWorld::LoadScene(int buildIndex, std::string name, platform::SceneList::Builder build) {
    engine_->sceneList().Register(buildIndex, std::move(name), std::move(build));
    engine_->LoadSceneNow(buildIndex);
}

}  // namespace testing_support
