// The real game, on the authored level scene with the bot playing through the player's input.
//
// CombatFrame/N: one frame of the combat phase at level 16 with N enemies chasing the
// character, which fights them with its gun and melee weapon (bullets, hits, deaths with
// ragdolls and coin bursts). The character is kept alive so that every measured frame is a
// fighting frame; N above the game's cap of 100 shows how the frame scales.
// SpawnFrame/100: the frame in which a wave of 100 appears (next_*: the wave's first frame after
// it, when its bodies join the physics world).
// SceneLoad: loading the level scene again, as a retry does.
// FirstSceneLoad/kept, /baked: the first load of a process, with the navmesh bake kept in the
// data folder by an earlier one, and without (it bakes).
// SimAttempt/L: a whole headless attempt at level L, the bot's frames included, from the
// loaded scene to the next one; reports game seconds per wall second.
//
// Each reports mean, p95 and max per frame, and allocs_per_frame over its steady frames (see
// FrameSample); `scripts/bench --instructions` counts the instructions of the measured frames.
#include "alloc_counter.h"
#include "game_harness.h"

#include <benchmark/benchmark.h>

#include "platform/navigation/nav_world.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using bench_support::FrameLog;
using bench_support::GameHarness;

// The level the scenarios play: enemies with 48 more life than at level 0; each scenario sets
// the wave's size itself.
constexpr int kWaveLevel = 16;
// Seconds after the spawn before measuring: the rise (3 s) and the combat panel (4 s).
constexpr float kSettleAfterSpawn = 4.5f;
// Thirty seconds of fighting: the crowd running in, packing around the character as it strafes,
// and thinning out.
constexpr int kCombatFrames = 1800;

void CombatFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameHarness game(kWaveLevel);
    game.Load();
    if (!game.PlayToSpawn(n, false).spawned) {
        state.SkipWithError("the wave did not spawn");
        return;
    }
    GameHarness::KeepCharacterAlive();
    game.StepUntil([] { return false; }, kSettleAfterSpawn);
    FrameLog log;
    double enemies = 0;
    for (auto _ : state) {
        const bench_support::FrameSample f = game.Step();
        state.SetIterationTime(f.seconds);
        log.Add(f);
        enemies += GameHarness::EnemiesAlive();
    }
    log.Report(state, "CombatFrame/" + std::to_string(n));
    const double meanEnemies = log.frames() ? enemies / static_cast<double>(log.frames()) : 0;
    state.counters["enemies"] = meanEnemies;
    state.counters["us_per_enemy"] = meanEnemies > 0 ? log.MeanMs() * 1e3 / meanEnemies : 0;
}
BENCHMARK(CombatFrame)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(kCombatFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void SpawnFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameHarness game(kWaveLevel);
    FrameLog spawn, next;
    for (auto _ : state) {
        game.Load();
        GameHarness::SpawnResult r = game.PlayToSpawn(n, true);
        if (!r.spawned) {
            state.SkipWithError("the wave did not spawn");
            return;
        }
        next.Add(game.Step(false));
        spawn.Add(r.frame);
        state.SetIterationTime(r.frame.seconds);
    }
    spawn.Report(state, "SpawnFrame/" + std::to_string(n));
    state.counters["next_mean_ms"] = next.MeanMs();
    state.counters["next_p95_ms"] = next.PercentileMs(0.95);
}
BENCHMARK(SpawnFrame)->Arg(100)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void SceneLoad(benchmark::State& state) {
    GameHarness game(kWaveLevel);
    game.Load();
    game.StepUntil([] { return false; }, 0.5f);
    FrameLog log;
    for (auto _ : state) {
        const uint64_t before = bench_support::Allocations();
        const auto start = std::chrono::steady_clock::now();
        game.Load();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        log.Add({seconds, bench_support::Allocations() - before, true});
        state.SetIterationTime(seconds);
        game.runner().Step();
    }
    log.Report(state, "SceneLoad");
    state.counters["allocs_per_load"] = log.allocsPerFrame();
    for (const char* perFrame :
         {"allocs_per_frame", "allocs_all_frames", "creating_frames", "frames"})
        state.counters.erase(perFrame);
}
BENCHMARK(SceneLoad)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first load of a process: nothing baked in it yet. `kept`: the data folder keeps the bake
// of an earlier process (every start after the first); else it bakes (the first start ever, or
// after the level's geometry changed).
void FirstSceneLoad(benchmark::State& state, bool kept) {
    GameHarness game(kWaveLevel);
    // This data folder is new: its first load bakes and keeps the bake there.
    platform::NavWorld::ForgetProcessBakes();
    game.Load();
    game.StepUntil([] { return false; }, 0.5f);
    FrameLog log;
    for (auto _ : state) {
        platform::NavWorld::ForgetProcessBakes();
        if (!kept) {
            for (const auto& entry : std::filesystem::directory_iterator(game.dataDir()))
                if (entry.path().filename().string().rfind("navmesh-", 0) == 0)
                    std::filesystem::remove(entry.path());
        }
        const auto start = std::chrono::steady_clock::now();
        game.Load();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        log.Add({seconds, 0, true});
        state.SetIterationTime(seconds);
        game.runner().Step();
    }
    log.Report(state, kept ? "FirstSceneLoad/kept" : "FirstSceneLoad/baked");
    for (const char* perFrame :
         {"allocs_per_frame", "allocs_all_frames", "creating_frames", "frames"})
        state.counters.erase(perFrame);
}
BENCHMARK_CAPTURE(FirstSceneLoad, kept, true)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstSceneLoad, baked, false)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void SimAttempt(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    GameHarness game(level);
    app::sim::HeadlessRunner& runner = game.runner();
    FrameLog log;
    double gameSeconds = 0, wallSeconds = 0;
    bench_support::CreationWatch watch(game.engine());
    // The bot's look and presses are part of the time (the headless runner does both), not of
    // the game's allocations.
    auto frame = [&] {
        const auto start = std::chrono::steady_clock::now();
        runner.bot().Tick();
        watch.Before();
        const size_t mark = bench_support::AllocationTraceBegin();
        const uint64_t before = bench_support::Allocations();
        bench_support::MeasuredStep(game.engine(), GameHarness::kFrame);
        const uint64_t allocations = bench_support::Allocations() - before;
        const bool created = watch.After();
        bench_support::AllocationTraceEnd(mark, !created);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        log.Add({s, allocations, created});
        wallSeconds += s;
        gameSeconds += GameHarness::kFrame;
        return s;
    };
    for (auto _ : state) {
        game.SetLevel(level);
        game.Load();
        runner.view().Refresh();
        double attempt = 0;
        const double limit = gameSeconds + 600;
        // To the result panel, then on until the bot has left it and the next scene is shown.
        while (!(runner.view().Refresh() &&
                 (runner.view().completeShown() || runner.view().failShown())) &&
               gameSeconds < limit)
            attempt += frame();
        const uint64_t serial = runner.view().sceneSerial();
        while (!(runner.view().Refresh() && runner.view().sceneSerial() != serial) &&
               gameSeconds < limit)
            attempt += frame();
        state.SetIterationTime(attempt);
    }
    log.Report(state, "SimAttempt/" + std::to_string(level));
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["realtime_factor"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(SimAttempt)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
