// Persistence/SaveGame and Persistence/LoadGame: the game-data file with four participants,
// on the real disk (each save syncs the file and its folder). Prefs/...: one preference set
// or get on the SQLite store (a transaction per set), as balances are written on every change.
#include "persistence/data_persistance_manager.h"
#include "persistence/save_load_manager.h"
#include "platform/core.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Fixtures are built before the timed loops, so making the folder, loading the scene and opening
// the database stay out of the results. TempData supplies the path on disk; GameDataScene runs an
// engine scene with its persistence manager on it, and BoundSqlite opens a SQLite store there and
// binds it for platform::Prefs. In both, the path is the first member, so it is ready before
// anything opens on it and is removed only after the engine or store is gone.
class TempData {
public:
    TempData() {
        // mkdtemp writes the generated name over the X's, so the template has to be a mutable
        // string.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lootwave-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data()) ? tmpl : std::filesystem::temp_directory_path().string();
    }
    ~TempData() {
        // With an error code, remove_all reports a failed delete here instead of throwing out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

struct Participant : platform::Behaviour, IDataPersistance {
    int level = 3;
    float cost = 12.5f;
    void LoadData(const gameData& d) override {
        level = d.level;
        cost = d.fireRateCost;
    }
    void SaveData(gameData& d) override {
        d.level = level;
        d.fireRateCost = cost;
    }
};

struct GameDataScene {
    TempData data;
    platform::Engine engine{platform::EngineConfig{.dataPath = data.path}};
    DataPersistanceManager* manager = nullptr;

    GameDataScene() {
        engine.sceneList().Register(0, "Bench", [this](platform::Scene& s) {
            for (int i = 0; i < 4; ++i) s.CreateObject("participant").AddComponent<Participant>();
            manager = &s.CreateObject("persistence").AddComponent<DataPersistanceManager>();
        });
        engine.LoadSceneNow(0);
        engine.Step(1.f / 60);  // the manager's first frame
        // Saving once up front gives LoadGame data to read from its first iteration.
        manager->SaveGame();
    }
};

void SaveGame(benchmark::State& state) {
    GameDataScene scene;
    for (auto _ : state) scene.manager->SaveGame();
}
BENCHMARK(SaveGame)->Name("Persistence/SaveGame")->Unit(benchmark::kMicrosecond);

void LoadGame(benchmark::State& state) {
    GameDataScene scene;
    for (auto _ : state) scene.manager->LoadGame();
}
BENCHMARK(LoadGame)->Name("Persistence/LoadGame")->Unit(benchmark::kMicrosecond);

struct BoundSqlite {
    TempData data;
    std::unique_ptr<platform::SqlitePrefStore> store;
    platform::PrefStore* previous;
    // The store opens before Bind receives its pointer. On the way out the destructor body rebinds
    // the previous store first, so Prefs no longer points at this one when the members are
    // destroyed.
    explicit BoundSqlite(bool syncEveryCommit)
        : store(platform::SqlitePrefStore::Open(std::filesystem::path(data.path) / "prefs.db",
                                                {.syncEveryCommit = syncEveryCommit})),
          previous(platform::Prefs::Bind(store.get())) {
        // 200 other keys, filler0 to filler199, keep the measured key from being alone in the
        // store.
        for (int i = 0; i < 200; ++i) platform::Prefs::SetInt("filler" + std::to_string(i), i);
    }
    ~BoundSqlite() { platform::Prefs::Bind(previous); }
};

void PrefsSetInt(benchmark::State& state) {
    BoundSqlite prefs(state.range(0) != 0);
    int i = 0;
    // The increment makes each write carry a new value, starting at 1.
    for (auto _ : state) platform::Prefs::SetInt("Stat_Attack", ++i);
    state.SetLabel(state.range(0) ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(PrefsSetInt)->Name("Prefs/SetInt")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void PrefsGetInt(benchmark::State& state) {
    BoundSqlite prefs(false);
    platform::Prefs::SetInt("Stat_Attack", 4);
    for (auto _ : state) benchmark::DoNotOptimize(platform::Prefs::GetInt("Stat_Attack", 0));
}
BENCHMARK(PrefsGetInt)->Name("Prefs/GetInt")->Unit(benchmark::kMicrosecond);

void PrefsSetCurrency(benchmark::State& state) {
    BoundSqlite prefs(false);
    // A 13-digit balance, beyond 32 bits; the first write is 1'000'000'000'001.
    int64_t balance = 1'000'000'000'000;
    for (auto _ : state) SaveLoadManager::SetCurrency("Coins", ++balance);
}
BENCHMARK(PrefsSetCurrency)->Name("Prefs/SetCurrency")->Unit(benchmark::kMicrosecond);

void PrefsGetCurrency(benchmark::State& state) {
    BoundSqlite prefs(false);
    // The largest int64_t, so the read handles all 19 digits.
    SaveLoadManager::SetCurrency("Coins", 9'223'372'036'854'775'807);
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoadManager::GetCurrency("Coins"));
}
BENCHMARK(PrefsGetCurrency)->Name("Prefs/GetCurrency")->Unit(benchmark::kMicrosecond);

}  // namespace
