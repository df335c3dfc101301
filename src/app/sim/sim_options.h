#pragma once
// The command line of `lootwave sim`.
#include "app/sim/attempt_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app::sim {

struct SimOptions {
    int attempts = 1;
    uint64_t seed = 1;
    /// Empty: the default data folder.
    std::string dataDir;
    ReportFormat report = ReportFormat::Text;
    /// Game seconds after which an attempt without a result is given up.
    float giveUpSeconds = 600;
    /// Where PNG screenshots of the run go, one per moment at its first occurrence (window
    /// builds only); empty for none.
    std::string screenshotDir;
    /// The screenshots' window: "WxH" (empty: 540x960) and the drawing quality ("auto",
    /// "low" or "high"; empty: auto). The window front end reads them.
    std::string screenshotWindow;
    std::string screenshotQuality;
    /// Where one replay file per attempt goes; empty for none.
    std::string recordDir;
};

struct SimOptionsResult {
    std::optional<SimOptions> options;
    std::string error;
};

/// Parses the arguments after "sim": --attempts N, --seed S, --data-dir D,
/// --report text|json, --screenshots DIR, --screenshot-window WxH,
/// --screenshot-quality auto|low|high, --record DIR, --give-up SECONDS.
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

/// The command line of `lootwave replay`.
struct ReplayOptions {
    std::string file;
    /// In the window, at normal speed, instead of headless.
    bool window = false;
    /// With the window: a PNG of the last frame, then quit (empty: stay open until closed).
    std::string screenshot;
    /// With the window: its graphics quality ("auto", "low" or "high"; empty: auto) and a file
    /// for its frame-time log (empty: none). The recording plays the same frames on every run,
    /// so two builds' logs compare frame for frame.
    std::string quality;
    std::string frameLog;
    ReportFormat report = ReportFormat::Text;
};

struct ReplayOptionsResult {
    std::optional<ReplayOptions> options;
    std::string error;
};

/// Parses the arguments after "replay": FILE, --window, --screenshot PATH, --quality
/// auto|low|high, --frame-log FILE, --report text|json.
ReplayOptionsResult ParseReplayOptions(const std::vector<std::string>& args);

/// The command line of `lootwave balance`.
struct BalanceOptions {
    /// Runs of seeds 1 to `seeds`, `attempts` attempts each.
    int seeds = 50;
    int attempts = 60;
    /// Runs played at a time; 0: one per core.
    int jobs = 0;
    std::string outDir = "balance";
    /// Where the replays of the lost attempts go; empty for none.
    std::string recordLostDir;
};

struct BalanceOptionsResult {
    std::optional<BalanceOptions> options;
    std::string error;
};

/// Parses the arguments after "balance": --seeds N, --attempts M, --jobs J, --out DIR,
/// --record-lost DIR.
BalanceOptionsResult ParseBalanceOptions(const std::vector<std::string>& args);

/// The data folder: `fromArgs` if given, else platform::Files::DefaultDataFolder() (empty when
/// there is none; OpenDataFolder then says so).
std::string ResolveDataFolder(const std::string& fromArgs);

}  // namespace app::sim
