// CoinBurst/20: a 20-coin burst and its flights to the counter, frame by frame, once the
// coin and icon pools are warm.
#include "alloc_counter.h"
#include "platform/core.h"
#include "support/wallet_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void CoinBurst(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    platform::Engine engine;
    engine.sceneList().Register(0, "Bench", [](platform::Scene&) {});
    engine.LoadSceneNow(0);
    wallet_test::WalletScene w = wallet_test::BuildWalletScene(engine.scene());
    engine.Step(platform::Time::kHeadlessFrame);
    wallet_test::FitUICamera(w);
    // a little over the coins' 3 s busy time, so that every burst reuses the last one's coins
    constexpr int kFramesPerBurst = 190;
    auto burst = [&] {
        w.wallet->Spawn3DCurrency(coins, CurrencyTypes::Coins, platform::vec3(0, 1, 0), false);
        for (int f = 0; f < kFramesPerBurst; ++f) engine.Step(platform::Time::kHeadlessFrame);
    };
    burst();  // warm the pools and the sequence frames
    burst();
    uint64_t frames = 0;
    uint64_t before = bench_support::AllocationCount();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        burst();
        frames += kFramesPerBurst;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    uint64_t allocs = bench_support::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["us_per_frame"] = frames ? seconds * 1e6 / frames : 0;
}
BENCHMARK(CoinBurst)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
