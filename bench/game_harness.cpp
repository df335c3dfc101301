/*
 * Runs the real game under a bot and measures it one engine step at a time. GameHarness::Step lets
 * the bot act, then takes the time and allocations of the engine step alone, and CreationWatch
 * decides whether that frame was steady. Scenarios feed the samples to FrameLog, which keeps
 * steady allocations apart and turns everything into benchmark counters. A new harness has no
 * scene yet: Load comes first, then PlayToSpawn carries the game through its loot phase to the
 * wave.
 */
#include "game_harness.h"

#include "alloc_counter.h"
#include "content/game.h"
#include "level/game_manager.h"
#include "persistence/pref_keys.h"
#include "platform/files/files.h"
#include "platform/navigation/nav_world.h"
#include "platform/prefs/prefs.h"
#include "player/char_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>

using namespace platform;

namespace bench_support {

uint64_t Allocations() {
    return AllocationCount() + NavWorld::libraryAllocations();
}

// ---- FrameLog ----

void FrameLog::Add(const FrameSample& f) {
    seconds_.push_back(f.seconds);
    allocations_ += f.allocations;
    if (f.created)
        ++creatingFrames_;
    else
        steadyAllocations_ += f.allocations;
}

double FrameLog::MeanMs() const {
    if (seconds_.empty()) return 0;
    return std::accumulate(seconds_.begin(), seconds_.end(), 0.0) * 1e3 /
           static_cast<double>(seconds_.size());
}

// Nearest-rank percentile on a sorted copy, so the log keeps its frame order. With 20 samples, p =
// 0.95 gives 18.05 + 0.5, cut to index 18, the second slowest; p = 1 gives index 19, the maximum
// that Report uses.
double FrameLog::PercentileMs(double p) const {
    if (seconds_.empty()) return 0;
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    const size_t i = std::min(
        sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5));
    return sorted[i] * 1e3;
}

double FrameLog::allocsPerFrame() const {
    return seconds_.empty()
               ? 0
               : static_cast<double>(allocations_) / static_cast<double>(seconds_.size());
}

// Returns 0 when every frame created something, as there is no steady frame to divide by.
double FrameLog::allocsPerSteadyFrame() const {
    const size_t steady = seconds_.size() - creatingFrames_;
    return steady ? static_cast<double>(steadyAllocations_) / static_cast<double>(steady) : 0;
}

void FrameLog::Report(benchmark::State& state, const std::string& name) const {
    state.counters["mean_ms"] = MeanMs();
    state.counters["p95_ms"] = PercentileMs(0.95);
    state.counters["max_ms"] = PercentileMs(1);
    state.counters["allocs_per_frame"] = allocsPerSteadyFrame();
    state.counters["allocs_all_frames"] = allocsPerFrame();
    state.counters["creating_frames"] = static_cast<double>(creatingFrames_);
    state.counters["frames"] = static_cast<double>(seconds_.size());
    // Printing also empties the stack table, so the next scenario's report starts from nothing.
    AllocationTracePrint(name.c_str());
}

// ---- CreationWatch ----

uint64_t CreationWatch::Count() const {
    return (engine_.hasScene() ? engine_.scene().createdCount() : 0) + Files::changeCount();
}

void CreationWatch::Before() {
    count_ = Count();
}

bool CreationWatch::After() {
    // A scene load replaces the scene: its objects are all new.
    const bool created = !engine_.hasScene() || Count() != count_;
    // A creating frame sets this to 0 and the next two make it 1 and 2, all below 3 and so not
    // steady; the third quiet frame is steady again. The field starts at 3, so a run that begins
    // quietly is steady from its first frame.
    sinceCreated_ = created ? 0 : sinceCreated_ + 1;
    return sinceCreated_ < 3;
}

// ---- GameHarness ----

namespace {

std::filesystem::path MakeDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lootwave-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in this very buffer, so the string must be
    // mutable.
    const char* made = mkdtemp(tmpl.data());
    return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

app::sim::HeadlessRunner::Options BotOptions() {
    app::sim::HeadlessRunner::Options o;
    // The card and stat screens before the tap are menus, not play: skipped to keep the setup
    // short. The in-run upgrades are still bought.
    o.bot.shop = false;
    return o;
}

}  // namespace

// The engine is made before the rest because the game's registration, the runner and the watch
// each take a reference to it.
GameHarness::GameHarness(int level, uint64_t seed) : dataDir_(MakeDataDir()) {
    EngineConfig config;
    config.seed = seed;
    config.dataPath = dataDir_.string();
    config.headless = true;
    engine_ = std::make_unique<Engine>(config);
    content::RegisterGame(*engine_);
    runner_ = std::make_unique<app::sim::HeadlessRunner>(*engine_, BotOptions());
    watch_ = std::make_unique<CreationWatch>(*engine_);
    SetLevel(level);
}

// The runner goes before the engine it was built on, and the data folder last, once the engine
// using it is gone.
GameHarness::~GameHarness() {
    runner_.reset();
    engine_->Shutdown();
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

// The level is held twice: in the preferences for the game, and in level_, from which PlayToSpawn
// sizes its table of enemy counts.
void GameHarness::SetLevel(int level) {
    level_ = level;
    Prefs::SetInt(PrefKeys::GameLevel, level);
}

void GameHarness::Load() {
    engine_->LoadSceneNow(content::kLevelSceneIndex);
}

// Out of line and only called for measured frames, so that an instruction count can be taken
// of exactly these (valgrind --tool=callgrind --toggle-collect=bench_support::MeasuredStep*).
__attribute__((noinline)) void MeasuredStep(Engine& engine, float dt) {
    engine.Step(dt);
}

FrameSample GameHarness::Step(bool measured) {
    runner_->bot().Tick();
    FrameSample f;
    // Taken after the bot's tick, so that anything the bot itself creates or saves does not mark
    // the frame.
    watch_->Before();
    const size_t mark = measured ? AllocationTraceBegin() : 0;
    const uint64_t before = Allocations();
    // The clock is read last before the step and first after it, leaving the counting and tracing
    // outside the measured time.
    const auto start = std::chrono::steady_clock::now();
    if (measured)
        MeasuredStep(*engine_, kFrame);
    else
        engine_->Step(kFrame);
    const auto end = std::chrono::steady_clock::now();
    f.allocations = Allocations() - before;
    f.seconds = std::chrono::duration<double>(end - start).count();
    f.created = watch_->After();
    // Has to follow After, whose verdict decides whether this frame's stacks are kept.
    if (measured) AllocationTraceEnd(mark, !f.created);
    return f;
}

// The condition is tested before the clock, so one that already holds returns true without a step.
// A condition that is always false turns this into a plain wait in game time.
bool GameHarness::StepUntil(const std::function<bool()>& done, float seconds) {
    const double end = Time::timeAsDouble() + seconds;
    while (!done()) {
        if (Time::timeAsDouble() > end) return false;
        runner_->Step();
    }
    return true;
}

GameHarness::SpawnResult GameHarness::PlayToSpawn(int wave, bool quickLoot) {
    SpawnResult result;
    // Looked up again at each use, because the manager may not exist yet or may go away while
    // frames run.
    auto game = [] { return GameManager::instance.get(); };
    if (!StepUntil([&] { return game() != nullptr; }, 5)) return result;
    constexpr int kCap = 100;
    const size_t levels = static_cast<size_t>(std::max(level_, 1));
    // Gives each level up to the current one the same count. A wave of 25 is set as it is; 200 is
    // cut to 100 here and the other 100 are spawned after the loop.
    if (wave > 0) game()->enemyCountByLevel.assign(levels, std::min(wave, kCap));
    if (!StepUntil([&] { return game() && game()->lootPhaseStarted; }, 60)) return result;
    // The min can only shorten the countdown, never lengthen it.
    if (quickLoot) game()->lootTimeCurrent = std::min(game()->lootTimeCurrent, 0.5f);
    const double end = Time::timeAsDouble() + 120;
    while (game() && !game()->levelStarted && Time::timeAsDouble() < end) {
        // The countdown has run out when the controller's step finds 0.1 s or less left.
        const bool spawnsNow = game()->lootPhaseStarted && game()->lootTimeCurrent <= 0.1f;
        // Each pass overwrites the sample, so after the loop it holds the frame in which
        // levelStarted turned true. Earlier frames are stepped unmeasured to keep them out of an
        // instruction count.
        result.frame = Step(spawnsNow);
    }
    // Reached without a level start when 120 s of game time pass or the manager goes away; spawned
    // then stays false and the frame must not be used.
    if (!game() || !game()->levelStarted) return result;
    if (wave > kCap) {
        game()->enemyCountByLevel.assign(levels, wave - kCap);
        game()->SpawnEnemys();
    }
    result.spawned = true;
    return result;
}

int GameHarness::EnemiesAlive() {
    GameManager* gm = GameManager::instance.get();
    return gm ? static_cast<int>(gm->enemyList.size()) : 0;
}

void GameHarness::KeepCharacterAlive() {
    if (CharController* c = CharController::charController.get()) c->life = 1e9f;
}

}  // namespace bench_support
