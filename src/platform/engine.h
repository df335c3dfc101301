#pragma once
// The engine: the active scene, the clocks and every service, stepped one frame at a time.
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/sequence.h"
#include "platform/tween.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Scene;
class PhysicsWorld;
class NavWorld;
class AnimationSystem;
class UISystem;
class CameraSystem;
class RenderWorld;
class AudioSystem;
class PrefStore;

struct EngineConfig {
    uint64_t seed = 1;
    /// The persistent data folder; empty leaves Application::persistentDataPath() unset.
    /// When set, preferences live in prefs.db there.
    std::string dataPath;
    /// Keep preferences in memory even when dataPath is set (nothing survives the engine).
    bool memoryPrefs = false;
    /// A store opened by the caller (the executables open theirs before the engine, so that a
    /// store that cannot be opened stops the start); used instead of opening one.
    std::shared_ptr<PrefStore> prefStore = nullptr;
    /// True for tests and the bot; the window sets false.
    bool headless = true;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (one at a time).
    static Engine& current();
    static Engine* currentOrNull();

    /// One frame, in this order: clocks, Start of what is waiting for its first frame, UI
    /// pointer routing, physics fixed steps with their trigger events, Start of what those
    /// brought in, Update, sequences, tweens, navigation, animators, particle effects and
    /// floating numbers, LateUpdate, cameras, then the end of frame (destroy queue, a
    /// requested scene load).
    void Step(float unscaledDelta);
    /// True from the start of Step to its end: game code is running inside a frame.
    bool stepping() const { return stepping_; }

    /// Loads a scene at once, from outside any frame (start-up, the front end between frames).
    /// Inside a frame, or while a scene is being built, it asserts and does nothing: use
    /// SceneManager::LoadScene, which loads at the end of the frame.
    void LoadSceneNow(int buildIndex);
    /// A load for the end of this frame.
    void RequestSceneLoad(int buildIndex) { pendingLoad_ = buildIndex; }
    /// Sends OnApplicationQuit to every behaviour and tears the scene down; from outside any
    /// frame. Inside one it asserts and does nothing: use Application::Quit, which asks the
    /// front end to end after the frame.
    void Shutdown();

    /// Frames so far on which physics fell more than the per-frame step limit behind and the
    /// rest of the backlog was dropped, and the fixed steps dropped on them. A run of such
    /// frames is one episode, logged once as a warning when it starts.
    struct FixedStepDrops {
        int64_t frames = 0;
        int64_t steps = 0;
        int64_t episodes = 0;
    };
    const FixedStepDrops& fixedStepDrops() const { return fixedStepDrops_; }
    /// The most fixed steps one frame runs; the backlog past it is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    SceneList& sceneList() { return sceneList_; }
    InputState& input() { return input_; }
    SequenceScheduler& sequences() { return sequences_; }
    TweenManager& tweens() { return tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    NavWorld& navigation() { return *navigation_; }
    AnimationSystem& animation() { return *animation_; }
    UISystem& ui() { return *ui_; }
    CameraSystem& cameras() { return *cameras_; }
    /// The rendering data the front end draws (renderers, effects, numbers, debug lines).
    RenderWorld& render() { return *render_; }
    AudioSystem& audio() { return *audio_; }
    /// The preference store; bound to the Prefs facade while this engine lives.
    PrefStore& prefs() { return *prefs_; }
    const EngineConfig& config() const { return config_; }

private:
    void UnloadScene();
    void LoadScene(int buildIndex);
    void RunFixedSteps();

    EngineConfig config_;
    std::shared_ptr<PrefStore> prefs_;
    PrefStore* previousPrefs_ = nullptr;
    SceneList sceneList_;
    InputState input_;
    SequenceScheduler sequences_;
    TweenManager tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavWorld> navigation_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<CameraSystem> cameras_;
    std::unique_ptr<RenderWorld> render_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingLoad_;
    double fixedAccumulator_ = 0;
    bool stepping_ = false;
    bool building_ = false;
    bool droppingFixedSteps_ = false;  // the last frame dropped a backlog
    FixedStepDrops fixedStepDrops_;
    Engine* previous_ = nullptr;
};

}  // namespace platform
