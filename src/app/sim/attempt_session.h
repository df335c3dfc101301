#pragma once
// A run of attempts the way a player comes back to the game: each attempt on an engine of its
// own, opened on the run's data folder, played by the bot through its result and out of it,
// then closed (the quit saves what the game saves at quit). An attempt so depends on nothing
// but the data folder, its seed and its input, and can be recorded and replayed alone.
#include "app/sim/attempt_report.h"
#include "app/sim/headless_runner.h"
#include "app/sim/replay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
struct LogLine;
class PrefStore;
}  // namespace platform

namespace app::sim {

/// The screen of a headless run: a phone held upright at the window's size, so that a replay
/// plays in the default window.
inline constexpr int kRunScreenWidth = 540;
inline constexpr int kRunScreenHeight = 960;

struct RunConfig {
    uint64_t seed = 1;
    /// The run's data folder (it exists).
    std::string dataDir;
    /// The folder's preference store, opened once for the run; none: each attempt's engine
    /// opens the folder's own.
    std::shared_ptr<platform::PrefStore> prefs;
    /// The bot and the runner; the bot's seed is set per attempt.
    HeadlessRunner::Options runner;
};

struct SessionHooks {
    /// Called once the attempt's engine and runner exist, before the level loads; what it
    /// returns is kept until the attempt's engine closes.
    std::function<std::shared_ptr<void>(platform::Engine&, HeadlessRunner&)> attach;
    /// Called after every frame of the attempt up to its result.
    std::function<void(platform::Engine&)> onFrame;
};

/// The seed of attempt `attempt` of the run `runSeed`: its engine's and its bot's.
uint64_t AttemptSeed(uint64_t runSeed, int attempt);
/// "seed<S>-attempt<AAAA>.lwreplay".
std::string ReplayFileName(uint64_t runSeed, int attempt);
/// Error lines that are part of the game's normal flow, not faults: a level opened with no
/// game-data file (every new level after continue, and the very first start) says so.
bool ExpectedRunError(const platform::LogLine& line);

struct SessionAttempt {
    AttemptReport report;
    /// Game seconds the attempt's engine ran, from its opening to its close.
    double gameSeconds = 0;
};

/// Plays attempt `attempt` of the run on an engine of its own; fills `record` when given.
SessionAttempt PlaySessionAttempt(const RunConfig& run, int attempt, Replay* record = nullptr,
                                  const SessionHooks& hooks = {});

struct ReplayResult {
    AttemptReport report;
    /// Frames played, and the first frame at which the game's fingerprint differed from the
    /// recording's (none when every fingerprint matched).
    size_t frames = 0;
    std::optional<size_t> partedAt;
    /// The recorded input ran out before the attempt's result.
    bool inputRanOut = false;
};

/// Plays a replay headless, on a fresh engine and a data folder of its own (removed after).
ReplayResult PlayReplay(const Replay& replay, const SessionHooks& hooks = {});

/// Prepares a fresh data folder from the replay's start: writes its game-data file there (or
/// none). The engine made on it then gets the replay's preferences with ApplyReplayPrefs.
bool PrepareReplayFolder(const Replay& replay, const std::string& folder, std::string& error);
void ApplyReplayPrefs(const Replay& replay, platform::Engine& engine);

/// Checks each fingerprint of a replay as its frames are played back.
class CheckpointCheck {
public:
    explicit CheckpointCheck(const Replay& replay) : replay_(replay) {}
    /// After frame number `played` (from 1): compares the fingerprint due there, if one is.
    void AfterFrame(size_t played, platform::Engine& engine);
    std::optional<size_t> partedAt() const { return partedAt_; }

private:
    const Replay& replay_;
    std::optional<size_t> partedAt_;
};

}  // namespace app::sim
