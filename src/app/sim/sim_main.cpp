#include "app/sim/sim_main.h"

#include "app/sim/data_folder.h"
#include "app/sim/headless_runner.h"
#include "app/sim/screenshot_observer.h"
#include "content/game.h"
#include "platform/core.h"

#include <memory>

namespace app::sim {

namespace {

/// Error lines that are part of the game's normal flow, not faults: a level opened with no
/// game-data file (every new level after continue, and the very first start) says so.
bool ExpectedError(const platform::LogLine& line) {
    return line.text.find("No data was found") != std::string::npos;
}

}  // namespace

int RunSim(const SimOptions& options, std::FILE* out) {
    // Game notes stay out of the report; warnings and errors still reach stderr.
    platform::Log::SetPrintLevel(platform::LogLevel::Warning);
    platform::Log::Capture log;

    const std::string dataPath = ResolveDataFolder(options.dataDir);
    DataFolder folder = OpenDataFolder(dataPath);
    if (!folder.ok()) {
        std::fprintf(stderr, "lootwave: %s\n", folder.error.c_str());
        return kExitRefused;
    }
    platform::EngineConfig config;
    config.seed = options.seed;
    config.dataPath = dataPath;
    config.prefStore = folder.prefs;
    config.headless = true;
    int errors = 0, won = 0, gaveUp = 0;
    {
        platform::Engine engine(config);
        content::RegisterGame(engine);
        HeadlessRunner::Options runnerOptions;
        runnerOptions.attemptTimeout = options.giveUpSeconds;
        HeadlessRunner runner(engine, runnerOptions);
        std::unique_ptr<ScreenshotObserver> screenshots;
        if (!options.screenshotDir.empty()) {
            screenshots = ScreenshotObserver::Open(
                engine,
                {options.screenshotDir, options.screenshotWindow, options.screenshotQuality});
            if (screenshots)
                runner.SetMomentHook([&](HeadlessRunner::Moment m, int attempt) {
                    screenshots->Capture(m, attempt);
                });
        }
        runner.LoadLevel();
        for (int i = 1; i <= options.attempts; ++i) {
            AttemptReport report = runner.PlayAttempt(i);
            won += report.won ? 1 : 0;
            gaveUp += report.timedOut ? 1 : 0;
            std::fprintf(out, "%s\n", FormatReport(report, options.report).c_str());
            std::fflush(out);
        }
        engine.Shutdown();
    }
    for (const platform::LogLine& line : log.lines())
        if (line.level == platform::LogLevel::Error && !ExpectedError(line)) ++errors;
    if (options.report == ReportFormat::Text)
        std::fprintf(out, "%d attempts: %d won, %d lost%s; %d errors logged\n", options.attempts,
                     won, options.attempts - won,
                     gaveUp > 0 ? fmt::format(" ({} gave up)", gaveUp).c_str() : "", errors);
    if (gaveUp > 0) return kExitGaveUp;
    return errors > 0 ? 1 : 0;
}

int RunHeadless(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    if (args.empty()) {
        rest = {"--attempts", "3", "--report", "text"};
    } else if (args[0] == "sim") {
        rest.assign(args.begin() + 1, args.end());
    } else {
        std::fprintf(stderr, "lootwave: unknown command '%s'\n", args[0].c_str());
        std::fprintf(stderr,
                     "usage: lootwave [play ...] | lootwave sim [--attempts N] [--seed S] "
                     "[--data-dir D] [--report text|json] [--screenshots DIR] [--give-up S]\n");
        return 2;
    }
    SimOptionsResult parsed = ParseSimOptions(rest);
    if (!parsed.options) {
        std::fprintf(stderr, "lootwave sim: %s\n", parsed.error.c_str());
        return 2;
    }
    return RunSim(*parsed.options, stdout);
}

}  // namespace app::sim
