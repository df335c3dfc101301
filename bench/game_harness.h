#pragma once
// The real game for benchmarks: an engine with the authored level scene, a fresh data folder
// at a chosen level, and the bot playing through the player's input. Frames are timed one by
// one (engine step only: the bot is the player, not the game) with their heap allocations, so
// that a scenario can report mean, p95 and allocations per frame.
#include "app/sim/headless_runner.h"
#include "platform/core.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench_support {

/// Heap allocations so far: operator new's and those of the navigation library.
uint64_t Allocations();

/// One frame as a scenario sees it.
struct FrameSample {
    double seconds = 0;
    uint64_t allocations = 0;
    /// The frame, or one of the two before it, created scene objects or components (a wave,
    /// effects, coins, a body for a thrown gun) or saved (wrote, moved or deleted a file,
    /// committed the preference store or appended an analytics report): its
    /// allocations are those of the new parts, which join the physics world at its next fixed
    /// step (50 a second, so up to two frames later), or of the save's text and paths. Every
    /// other frame is a steady one.
    bool created = false;
};

/// Per-frame times and allocations of the frames a scenario measures.
class FrameLog {
public:
    void Add(const FrameSample& f);
    size_t frames() const { return seconds_.size(); }
    double MeanMs() const;
    double PercentileMs(double p) const;
    /// Allocations per steady frame, and per frame over every frame.
    double allocsPerSteadyFrame() const;
    double allocsPerFrame() const;
    /// Sets the counters mean_ms, p95_ms, max_ms, allocs_per_frame (steady frames),
    /// allocs_all_frames, creating_frames and frames; with allocation tracing on, prints where
    /// the steady frames allocated.
    void Report(benchmark::State& state, const std::string& name) const;

private:
    std::vector<double> seconds_;
    uint64_t allocations_ = 0;
    uint64_t steadyAllocations_ = 0;
    size_t creatingFrames_ = 0;
};

/// Tells steady frames (see FrameSample::created) across a run of frames.
class CreationWatch {
public:
    explicit CreationWatch(platform::Engine& engine) : engine_(engine) {}
    /// Call right before a frame.
    void Before();
    /// Call right after it: true when the frame is not a steady one.
    bool After();

private:
    uint64_t Count() const;
    platform::Engine& engine_;
    uint64_t count_ = 0;
    int sinceCreated_ = 3;  // frames since the last one that created
};

/// One engine step of a measured frame (see game_harness.cpp).
void MeasuredStep(platform::Engine& engine, float dt);

class GameHarness {
public:
    static constexpr float kFrame = app::sim::HeadlessRunner::kFrame;

    /// A fresh data folder whose stored level is `level`; the level scene is not loaded yet.
    explicit GameHarness(int level, uint64_t seed = 1);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    platform::Engine& engine() { return *engine_; }
    app::sim::HeadlessRunner& runner() { return *runner_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Stores the level the next load opens.
    void SetLevel(int level);
    /// Loads (or reloads) the level scene now.
    void Load();
    /// One frame: the bot looks and acts, then the engine steps; the time and allocations are
    /// those of the engine step alone. `measured`: a frame the scenario reports (the only ones
    /// an instruction count takes).
    FrameSample Step(bool measured = true);
    /// Steps until `done` holds; false after `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds);
    /// The frame in which the wave appeared.
    struct SpawnResult {
        bool spawned = false;
        FrameSample frame;
    };
    /// From a freshly loaded scene: taps to start, and with `quickLoot` cuts the loot countdown
    /// short; returns after the frame that spawned the wave. `wave` sets the wave size (enemies
    /// beyond the game's cap of 100 come from a second call of the spawner right after that
    /// frame); 0 keeps the level's own.
    SpawnResult PlayToSpawn(int wave, bool quickLoot);
    /// Living enemies of the wave.
    static int EnemiesAlive();
    /// Makes the character outlast any wave, so that a benchmark measures fighting, not the
    /// fail screen.
    static void KeepCharacterAlive();

private:
    std::filesystem::path dataDir_;
    int level_ = 1;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<app::sim::HeadlessRunner> runner_;
    std::unique_ptr<CreationWatch> watch_;
};

}  // namespace bench_support
