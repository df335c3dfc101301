/*
 * Routes the headless command line to a simulated run, a replay or the balance lab, and turns each
 * outcome into an exit code. RunHeadless parses the options and hands them on. RunSim opens the
 * data folder once, then plays the attempts in order on its store, printing a report for each and
 * optionally saving a replay. RunReplay plays one such file again and compares the result with
 * what was recorded. Reports go to the given stream and complaints to stderr, so the output can be
 * piped.
 */
#include "app/sim/sim_main.h"

#include "app/sim/attempt_session.h"
#include "app/sim/balance_lab.h"
#include "app/sim/data_folder.h"
#include "app/sim/screenshot_observer.h"
#include "app/sim/window_replayer.h"
#include "platform/core.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace app::sim {

int RunSim(const SimOptions& options, std::FILE* out) {
    // Game notes stay out of the report; warnings and errors still reach stderr.
    platform::Log::SetPrintLevel(platform::LogLevel::Warning);
    // Has to exist before the folder is opened and the attempts are played, since the error count
    // at the end is read from its lines.
    platform::Log::Capture log;

    RunConfig run;
    run.seed = options.seed;
    run.dataDir = ResolveDataFolder(options.dataDir);
    // The folder is held and its store open for the whole run; every attempt's engine plays
    // on that store.
    DataFolder folder = OpenDataFolder(run.dataDir);
    // Refused before any attempt is played, so nothing has been written to `out` yet.
    if (!folder.ok()) {
        std::fprintf(stderr, "lootwave: %s\n", folder.error.c_str());
        return kExitRefused;
    }
    run.prefs = folder.prefs;
    run.runner.attemptTimeout = options.giveUpSeconds;
    if (!options.recordDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.recordDir, ec);
        // The run goes on without the folder. The line is logged as an error, so it counts in the
        // final tally unless ExpectedRunError accepts it.
        if (ec) platform::Log::Error("sim: replay folder {}: {}", options.recordDir, ec.message());
    }
    // Each moment is pictured once in the whole run, at its first occurrence.
    unsigned pictured = 0;
    // The hook below captures locals by reference and hands out the address of `pictured`, so
    // `hooks` must not outlive this call.
    SessionHooks hooks;
    if (!options.screenshotDir.empty())
        hooks.attach = [&](platform::Engine& engine,
                           HeadlessRunner& runner) -> std::shared_ptr<void> {
            std::shared_ptr<ScreenshotObserver> shots = ScreenshotObserver::Open(
                engine,
                {options.screenshotDir, options.screenshotWindow, options.screenshotQuality});
            // The moment hook holds a bare pointer to the observer. The returned shared pointer is
            // what keeps it alive, so the receiver must hold it for as long as the runner can
            // still report moments. Without an observer no hook is set and the attempt plays on
            // unpictured.
            if (shots)
                runner.SetMomentHook([s = shots.get()](HeadlessRunner::Moment m,
                                                       int attempt) { s->Capture(m, attempt); },
                                     &pictured);
            return shots;
        };
    int won = 0, gaveUp = 0;
    for (int i = 1; i <= options.attempts; ++i) {
        // A fresh record for each attempt, so nothing carries over from the one before; a null
        // pointer is passed when no recording was asked for.
        Replay replay;
        const bool record = !options.recordDir.empty();
        const AttemptReport report =
            PlaySessionAttempt(run, i, record ? &replay : nullptr, hooks).report;
        if (record) {
            std::string error;
            const std::string path =
                (std::filesystem::path(options.recordDir) / ReplayFileName(run.seed, i)).string();
            // A failed write costs only this attempt's file; the remaining attempts are still
            // played.
            if (!WriteReplay(replay, path, error)) platform::Log::Error("sim: {}", error);
        }
        won += report.won ? 1 : 0;
        gaveUp += report.timedOut ? 1 : 0;
        std::fprintf(out, "%s\n", FormatReport(report, options.report).c_str());
        // Flushed per attempt, so a reader of a long run sees each result as it comes and keeps
        // the finished ones if the process dies.
        std::fflush(out);
    }
    int errors = 0;
    for (const platform::LogLine& line : log.lines())
        if (line.level == platform::LogLevel::Error && !ExpectedRunError(line)) ++errors;
    // Left out for JSON, whose output stays at one report line per attempt. Attempts given up
    // count among the lost: 5 attempts with 2 won and 1 given up read "2 won, 3 lost (1 gave up)".
    if (options.report == ReportFormat::Text)
        std::fprintf(out, "%d attempts: %d won, %d lost%s; %d errors logged\n", options.attempts,
                     won, options.attempts - won,
                     gaveUp > 0 ? fmt::format(" ({} gave up)", gaveUp).c_str() : "", errors);
    // Giving up outranks logged errors, so a run with both returns kExitGaveUp.
    if (gaveUp > 0) return kExitGaveUp;
    return errors > 0 ? 1 : 0;
}

int RunReplay(const ReplayOptions& options, std::FILE* out) {
    platform::Log::SetPrintLevel(platform::LogLevel::Warning);
    ReplayRead read = ReadReplay(options.file);
    if (!read.replay) {
        std::fprintf(stderr, "lootwave replay: %s: %s\n", options.file.c_str(), read.error.c_str());
        return 1;
    }
    const Replay& replay = *read.replay;
    if (options.window) {
        if (!TheWindowReplayer()) {
            std::fprintf(stderr, "lootwave replay: this build has no window\n");
            return 2;
        }
        // The window player's return value becomes the exit code; the comparison below is for
        // headless playback only.
        return TheWindowReplayer()(replay, options);
    }
    const ReplayResult result = PlayReplay(replay);
    std::fprintf(out, "%s\n", FormatReport(result.report, options.report).c_str());
    // The recording holds its report as JSON, so the comparison formats as JSON again even when
    // the line printed above was text.
    const std::string line = FormatReport(result.report, ReportFormat::Json);
    bool same = line == replay.report;
    // A differing fingerprint fails the replay even when both report lines match, because the game
    // took another course on the way to the same result.
    if (result.partedAt) {
        std::fprintf(stderr,
                     "lootwave replay: the game parts from the recording at frame %zu (a build "
                     "that plays differently)\n",
                     *result.partedAt);
        same = false;
    }
    if (!same) {
        std::fprintf(stderr, "lootwave replay: the recording reported %s\n", replay.report.c_str());
        return 1;
    }
    return 0;
}

int RunHeadless(const std::vector<std::string>& args) {
    // The command name is dropped here. The empty case is split off because begin() + 1 would step
    // past the end of an empty list.
    const std::vector<std::string> rest =
        args.empty() ? std::vector<std::string>{} : std::vector(args.begin() + 1, args.end());
    if (args.empty() || args[0] == "sim") {
        SimOptionsResult parsed = ParseSimOptions(
            args.empty() ? std::vector<std::string>{"--attempts", "3", "--report", "text"} : rest);
        if (!parsed.options) {
            std::fprintf(stderr, "lootwave sim: %s\n", parsed.error.c_str());
            return 2;
        }
        return RunSim(*parsed.options, stdout);
    }
    if (args[0] == "replay") {
        ReplayOptionsResult parsed = ParseReplayOptions(rest);
        if (!parsed.options) {
            std::fprintf(stderr, "lootwave replay: %s\n", parsed.error.c_str());
            return 2;
        }
        return RunReplay(*parsed.options, stdout);
    }
    if (args[0] == "balance") {
        BalanceOptionsResult parsed = ParseBalanceOptions(rest);
        if (!parsed.options) {
            std::fprintf(stderr, "lootwave balance: %s\n", parsed.error.c_str());
            return 2;
        }
        return RunBalance(*parsed.options, stderr);
    }
    std::fprintf(stderr, "lootwave: unknown command '%s'\n", args[0].c_str());
    std::fprintf(
        stderr,
        "usage: lootwave [play ...] | lootwave sim [--attempts N] [--seed S] "
        "[--data-dir D] [--report text|json] [--screenshots DIR] [--record DIR] [--give-up S] | "
        "lootwave replay FILE [--window] [--screenshot PNG] | lootwave balance "
        "[--seeds N] [--attempts M] [--jobs J] [--out DIR] [--record-lost DIR]\n");
    return 2;
}

}  // namespace app::sim
