/*
 * Runs the game one frame at a time and owns the services a frame uses. The constructor publishes
 * the engine, resets the process-wide clocks and binds preferences before it creates the services;
 * the destructor unloads the scene while they still exist. Step advances the clocks, then passes
 * the scene and services scaled or unscaled time in a fixed order. A scene change wanted during a
 * frame waits in pendingLoad_ until the end of Step, so the running scene is not replaced under
 * its own code.
 */
#include "platform/engine.h"

#include "platform/analytics/analytics.h"
#include "platform/animation/animation_system.h"
#include "platform/assert.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "platform/haptics/haptics.h"
#include "platform/navigation/nav_world.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/random.h"
#include "platform/render/camera_system.h"
#include "platform/render/render_world.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace detail {
TimeState g_time;
ApplicationState g_application;
}  // namespace detail

namespace {
// The engine built last. Each engine remembers the one before it and puts it back on destruction,
// so nested engines must end in reverse order of creation.
Engine* g_current = nullptr;

// Picks the first store available: the caller's, then the database in the data folder, then
// memory. A folder or database that fails is logged and falls through to memory, so the result is
// not null and the engine still starts.
std::shared_ptr<PrefStore> OpenPrefs(const EngineConfig& config) {
    if (config.prefStore) return config.prefStore;
    if (!config.dataPath.empty() && !config.memoryPrefs) {
        const std::filesystem::path folder(config.dataPath);
        std::unique_ptr<PrefStore> store;
        if (FileStatus made = Files::CreateDirectories(folder); !made)
            Log::Error("Prefs: {}", made.error);
        else
            store = SqlitePrefStore::Open(folder / "prefs.db");
        if (store) return store;
        Log::Error("Prefs: preferences are kept in memory for this run and will not be saved");
    }
    return std::make_shared<MemoryPrefStore>();
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = g_current;
    g_current = this;
    // These states are shared by the whole process, so values left by an earlier engine are wiped
    // before the configuration is applied.
    detail::g_time = {};
    detail::g_application = {};
    detail::g_application.headless = config_.headless;
    detail::g_application.persistentDataPath = config_.dataPath;
    prefs_ = OpenPrefs(config_);
    // Bind hands back the store that was bound before, which the destructor needs to restore.
    previousPrefs_ = Prefs::Bind(prefs_.get());
    Random::InitState(config_.seed);
    Haptics::Reset();
    Analytics::Reset();
    input_.SetScreenSize(config_.screenWidth, config_.screenHeight);
    physics_ = std::make_unique<PhysicsWorld>();
    navigation_ = std::make_unique<NavWorld>();
    animation_ = std::make_unique<AnimationSystem>();
    ui_ = std::make_unique<UISystem>();
    cameras_ = std::make_unique<CameraSystem>();
    render_ = std::make_unique<RenderWorld>();
    audio_ = std::make_unique<AudioSystem>();
}

Engine::~Engine() {
    // Must come before the resets below, because unloading calls into nearly every service.
    UnloadScene();
    sequences_.Clear();
    tweens_.Clear();
    audio_.reset();
    render_.reset();
    cameras_.reset();
    ui_.reset();
    animation_.reset();
    navigation_.reset();
    physics_.reset();
    // Last: teardown (OnDestroy, OnApplicationQuit before it) may still write preferences.
    Prefs::Bind(previousPrefs_);
    prefs_.reset();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) Assert::Fail("Engine::current: no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

void Engine::UnloadScene() {
    if (!scene_) return;
    physics_->OnSceneUnloading();
    scene_->Unload();
    // Cleared after Unload, so that sequences and tweens started by teardown code are dropped too
    // and do not run into the next scene.
    sequences_.Clear();
    tweens_.Clear();
    physics_->OnSceneUnloaded();
    navigation_->OnSceneUnloaded();
    animation_->OnSceneUnloaded();
    ui_->OnSceneUnloaded();
    cameras_->OnSceneUnloaded();
    render_->OnSceneUnloaded();
    audio_->OnSceneUnloaded();
    // The scene object outlives the notifications above, so services can let go of what they hold
    // before its memory is freed.
    scene_.reset();
}

void Engine::LoadSceneNow(int buildIndex) {
    // The scene running the frame (or being built) would be torn down under its own callers.
    if (!LW_ASSERT(!stepping_ && !building_,
                   fmt::format("Engine::LoadSceneNow({}) {}: use SceneManager::LoadScene({}), "
                               "which loads at the end of the frame",
                               buildIndex, stepping_ ? "inside a frame" : "while a scene is built",
                               buildIndex)))
        return;
    LoadScene(buildIndex);
}

void Engine::LoadScene(int buildIndex) {
    const SceneList::Builder* build = sceneList_.BuilderOf(buildIndex);
    if (!build) {
        Log::Error("LoadScene: no scene with build index {}", buildIndex);
        // The index is checked before anything is unloaded, so an unknown one leaves the current
        // scene running.
        return;
    }
    UnloadScene();
    // Physics time left over from the old scene must not give the new one extra steps.
    fixedAccumulator_ = 0;
    building_ = true;
    scene_ = std::make_unique<Scene>(buildIndex, sceneList_.NameOf(buildIndex));
    scene_->BeginBuild();
    (*build)(*scene_);
    scene_->EndBuild();
    navigation_->OnSceneBuilt(*scene_);
    // Waking comes after the whole scene and its navigation are built, so game code finds both
    // complete. building_ is still set, so LoadSceneNow, Step and Shutdown are refused from here.
    scene_->WakeAll();
    building_ = false;
}

void Engine::Shutdown() {
    if (!LW_ASSERT(!stepping_ && !building_,
                   "Engine::Shutdown inside a frame: use Application::Quit(), which asks the "
                   "front end to end after the frame"))
        return;
    // Sent while the scene is still whole, before any of it is torn down.
    if (scene_) scene_->SendApplicationQuit();
    UnloadScene();
}

// Turns the variable frame time into whole physics steps and carries the remainder over. With a
// step of 0.25 s and a frame of 0.625 s, two steps run and 0.125 s waits for the next frame. The
// step must be above zero or the loop would not advance; Step checks that before calling.
void Engine::RunFixedSteps() {
    using detail::g_time;
    fixedAccumulator_ += g_time.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= g_time.fixedDeltaTime && scene_) {
        // The ninth pass drops instead of simulating. With a step of 0.25 s and a backlog of 3 s,
        // eight steps use 2 s and the last second counts as 4 dropped steps.
        if (++steps > kMaxFixedStepsPerFrame) {
            // Far behind (a long frame, a debugger stop): the rest of the backlog is dropped
            // so that one slow frame cannot make every later one slower.
            const auto dropped = static_cast<int64_t>(fixedAccumulator_ / g_time.fixedDeltaTime);
            fixedAccumulator_ = 0;
            ++fixedStepDrops_.frames;
            fixedStepDrops_.steps += dropped;
            if (!droppingFixedSteps_) {
                ++fixedStepDrops_.episodes;
                Log::Warning(
                    "Physics fell behind: a frame of {:.3f} s needs more than {} fixed steps of "
                    "{:.4f} s; {} dropped (drops are counted, not logged, until it keeps up)",
                    g_time.deltaTime, kMaxFixedStepsPerFrame, g_time.fixedDeltaTime, dropped);
            }
            droppingFixedSteps_ = true;
            return;
        }
        g_time.inFixedStep = true;
        physics_->Simulate(g_time.fixedDeltaTime);
        g_time.inFixedStep = false;
        // Contacts go out after the flag is cleared, so trigger handlers see inFixedStep as false,
        // and before the next step moves anything again.
        physics_->DispatchContacts();
        fixedAccumulator_ -= g_time.fixedDeltaTime;
    }
    // Reached when the backlog was worked off within the limit; this ends the episode, so the next
    // drop is logged again.
    droppingFixedSteps_ = false;
}

void Engine::Step(float unscaledDelta) {
    using detail::g_time;
    if (!LW_ASSERT(!stepping_ && !building_,
                   "Engine::Step inside a frame: a frame cannot run another one"))
        return;
    stepping_ = true;
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negative values.
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;

    // 2. clocks
    ++g_time.frameCount;
    g_time.unscaledDeltaTime = unscaledDelta;
    // Only this clock follows timeScale: at 0.5, a frame of 0.02 s moves game time by 0.01 s and
    // unscaled time by the full 0.02 s.
    g_time.deltaTime = unscaledDelta * g_time.timeScale;
    g_time.time += g_time.deltaTime;
    g_time.unscaledTime += unscaledDelta;
    render_->BeginFrame();

    if (scene_) {
        // A widget's handler is game code: every component that was waiting for its first
        // frame starts before this frame's pointer is routed, so no tap reaches a component
        // (or one it calls) before its Start. A freshly loaded scene thus starts whole before
        // a tap on its first frame can press anything.
        scene_->RunStarts();
        // widgets see this frame's pointer before any Update runs
        ui_->ProcessPointer(input_);

        // 3. physics
        if (g_time.fixedDeltaTime > 0) RunFixedSteps();

        // 4.-10. (the Starts of what the widgets and the physics handlers brought in)
        scene_->RunStarts();
        scene_->RunUpdates();
        sequences_.Resume(g_time.frameCount, g_time.time, g_time.unscaledTime);
        tweens_.Update(g_time.deltaTime, unscaledDelta);
        navigation_->Update(g_time.deltaTime);
        animation_->Update(g_time.deltaTime, unscaledDelta);
        render_->Update(g_time.deltaTime, unscaledDelta);
        scene_->RunLateUpdates();
        cameras_->LateUpdate(g_time.deltaTime);
        audio_->Update();

        // 11. end of frame
        scene_->FlushDestroyQueue(g_time.time);
    }
    if (pendingLoad_) {
        int index = *pendingLoad_;
        // Cleared before the load, so a request made by the new scene while it wakes is kept for
        // the end of the next frame.
        pendingLoad_.reset();
        LoadScene(index);
    }
    input_.EndFrame();
    stepping_ = false;
}

}  // namespace platform
