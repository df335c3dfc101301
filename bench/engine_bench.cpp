// EngineStep/N: one frame of Engine::Step with N idle behaviours.
#include "alloc_counter.h"
#include "platform/core.h"

#include <benchmark/benchmark.h>

namespace {

struct Idle : platform::Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void EngineStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::Engine engine;
    engine.sceneList().Register(0, "Bench", [n](platform::Scene& s) {
        for (int i = 0; i < n; ++i) s.CreateObject("idle").AddComponent<Idle>();
    });
    engine.LoadSceneNow(0);
    // These steps run before the counter is read, which keeps one-time start-up allocations out of
    // allocs_per_frame.
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60);  // starts, first updates
    uint64_t frames = 0;
    uint64_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        engine.Step(1.f / 60);
        ++frames;
    }
    uint64_t allocs = bench_support::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // kIsRate gives behaviours updated per second and kInvert turns that into seconds per
    // behaviour: 10000 behaviours in a 2 ms frame give 2e-7, shown as 200n.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
