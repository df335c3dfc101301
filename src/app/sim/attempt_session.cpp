/*
 * Plays single attempts on a fresh engine, recording them if asked, and plays recordings back
 * while checking that the game still behaves the same. PlaySessionAttempt stores the starting
 * preferences, game-data file, seed and scene, then the input of the frames up to the result and a
 * frame hash at regular intervals. PlayReplay rebuilds that start in a temp folder, feeds the
 * input back and lets CheckpointCheck compare the hashes. Both sides must count frames and set up
 * the engine alike, or a replay parts from its recording.
 */
#include "app/sim/attempt_session.h"

#include "app/sim/frame_hash.h"
#include "content/game.h"
#include "platform/core.h"
#include "platform/prefs/pref_store.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace app::sim {

namespace fs = std::filesystem;
using namespace platform;

namespace {

fs::path GameDataPath(const std::string& folder) {
    return fs::path(folder) / content::kGameDataFileName;
}

// None means the file could not be opened; an existing empty file gives an empty string.
// PrepareReplayFolder depends on the difference.
std::optional<std::string> ReadGameData(const std::string& folder) {
    std::ifstream in(GameDataPath(folder), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Shared by recording and replay, so both run with the same headless setup.
EngineConfig AttemptEngine(uint64_t seed, const std::string& dataDir, int width, int height) {
    EngineConfig config;
    config.seed = seed;
    config.dataPath = dataDir;
    config.headless = true;
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

/// A folder of its own under the temp folder, removed with this object.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder. If it fails, path_
        // stays empty, which PlayReplay checks.
        std::string tmpl = (fs::temp_directory_path() / "lootwave-replay-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

uint64_t AttemptSeed(uint64_t runSeed, int attempt) {
    // splitmix64 over the pair: neighbouring runs and attempts get unrelated seeds.
    uint64_t z = runSeed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(attempt);
    // Each of these mixing steps can be reversed, so within one run two different attempt numbers
    // never end up with the same seed.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::string ReplayFileName(uint64_t runSeed, int attempt) {
    // Zero padding keeps names in attempt order when sorted: run seed 7, attempt 3 gives
    // "seed7-attempt0003.lwreplay".
    return fmt::format("seed{}-attempt{:04}.lwreplay", runSeed, attempt);
}

bool ExpectedRunError(const LogLine& line) {
    return line.text.find("No data was found") != std::string::npos;
}

SessionAttempt PlaySessionAttempt(const RunConfig& run, int attempt, Replay* record,
                                  const SessionHooks& hooks) {
    const uint64_t seed = AttemptSeed(run.seed, attempt);
    EngineConfig config = AttemptEngine(seed, run.dataDir, kRunScreenWidth, kRunScreenHeight);
    config.prefStore = run.prefs;
    Engine engine(config);
    content::RegisterGame(engine);
    if (record) {
        *record = Replay();
        record->runSeed = run.seed;
        record->attempt = attempt;
        record->engineSeed = seed;
        record->scene = content::kLevelSceneIndex;
        record->screenWidth = kRunScreenWidth;
        record->screenHeight = kRunScreenHeight;
        record->frameSeconds = HeadlessRunner::kFrame;
        // Preferences and game data are read before the level loads, so they describe the state
        // the attempt starts from and not what it leaves behind.
        record->prefs = engine.prefs().Entries();
        record->gameData = ReadGameData(run.dataDir);
    }
    HeadlessRunner::Options options = run.runner;
    // Engine and bot share the attempt's seed, which replaces any bot seed in the run's options.
    options.bot.seed = seed;
    AttemptReport report;
    double gameSeconds = 0;
    {
        HeadlessRunner runner(engine, options);
        // Up to the result: the frames a replay plays (leaving the result is not recorded).
        bool playing = true;
        size_t frames = 0;
        if (record)
            runner.SetInputHook([&](const InputState& input) {
                if (playing) record->frames.push_back(CaptureInput(input));
            });
        // With kCheckpointFrames as N, hashes are taken after frames N, 2N and so on, and stored
        // in that order. CheckpointCheck derives its index from this.
        runner.SetStepHook([&] {
            if (!playing) return;
            ++frames;
            if (record && frames % Replay::kCheckpointFrames == 0)
                record->checkpoints.push_back(FrameHash(engine));
            if (hooks.onFrame) hooks.onFrame(engine);
        });
        // Declared after the runner, so it is released before the runner but only after Shutdown
        // has run.
        std::shared_ptr<void> attached = hooks.attach ? hooks.attach(engine, runner) : nullptr;
        runner.LoadLevel();
        report = runner.PlayToResult(attempt);
        // LeaveResult may step more frames; clearing the flag first keeps them out of the recorded
        // input, the checkpoints and the onFrame hook.
        playing = false;
        if (record) record->report = FormatReport(report, ReportFormat::Json);
        // A timed-out attempt has no result panel to leave.
        if (!report.timedOut) runner.LeaveResult();
        gameSeconds = Time::timeAsDouble();
        engine.Shutdown();
    }
    return {report, gameSeconds};
}

bool PrepareReplayFolder(const Replay& replay, const std::string& folder, std::string& error) {
    // With no recorded file the folder is left without one, so the game meets the same missing
    // file as when it was recorded.
    if (!replay.gameData) return true;
    std::ofstream out(GameDataPath(folder), std::ios::binary | std::ios::trunc);
    out.write(replay.gameData->data(), static_cast<std::streamsize>(replay.gameData->size()));
    if (out) return true;
    error = "cannot write the replay's game data into " + folder;
    return false;
}

void ApplyReplayPrefs(const Replay& replay, Engine& engine) {
    PrefStore& prefs = engine.prefs();
    for (const PrefEntry& e : replay.prefs) switch (e.type) {
            case PrefType::Int:
                prefs.SetInt(e.key, e.intValue);
                break;
            case PrefType::Float:
                prefs.SetFloat(e.key, e.floatValue);
                break;
            case PrefType::String:
                prefs.SetString(e.key, e.stringValue);
                break;
        }
}

void CheckpointCheck::AfterFrame(size_t played, Engine& engine) {
    // Only the first difference is kept, since later frames would mostly differ as a consequence
    // of it.
    if (partedAt_ || played % Replay::kCheckpointFrames != 0) return;
    // Frame N maps to index 0 and frame 2N to index 1. A played count of 0 wraps around to a huge
    // index, which the range check below drops.
    const size_t index = played / Replay::kCheckpointFrames - 1;
    if (index >= replay_.checkpoints.size()) return;
    if (FrameHash(engine) != replay_.checkpoints[index]) partedAt_ = played;
}

ReplayResult PlayReplay(const Replay& replay, const SessionHooks& hooks) {
    ReplayResult result;
    // Declared before the engine, so the folder is removed only after the engine is destroyed.
    TempFolder folder;
    std::string error;
    if (folder.path().empty() || !PrepareReplayFolder(replay, folder.path(), error)) {
        Log::Error("replay: {}", error.empty() ? "no temp folder to play in" : error);
        // A replay that cannot start reports its input as run out, with zero frames and a default
        // report, so callers do not take it for a finished one.
        result.inputRanOut = true;
        return result;
    }
    EngineConfig config =
        AttemptEngine(replay.engineSeed, folder.path(), replay.screenWidth, replay.screenHeight);
    config.memoryPrefs = true;
    Engine engine(config);
    // The recorded preferences go in before the game is registered and the scene loads, so that
    // neither starts from an empty store.
    ApplyReplayPrefs(replay, engine);
    content::RegisterGame(engine);
    {
        HeadlessRunner runner(engine, {});
        InputPlayback playback(replay.frames);
        CheckpointCheck check(replay);
        // The recorded frames take the place of the bot's input, which is why default runner
        // options, with no seed set, are enough here.
        runner.SetInputSource([&](InputState& input) { return playback.Next(input); });
        runner.SetStepHook([&] {
            check.AfterFrame(playback.played(), engine);
            if (hooks.onFrame) hooks.onFrame(engine);
        });
        std::shared_ptr<void> attached = hooks.attach ? hooks.attach(engine, runner) : nullptr;
        engine.LoadSceneNow(replay.scene);
        result.report = runner.PlayToResult(replay.attempt);
        result.frames = playback.played();
        result.partedAt = check.partedAt();
        result.inputRanOut = runner.inputEnded();
        engine.Shutdown();
    }
    return result;
}

}  // namespace app::sim
