// The window build's `lootwave replay FILE --window`: the recorded attempt played through the
// desktop front end at normal speed. The recording, not the window's events, drives the game;
// Space pauses and resumes, closing the window ends it. At the attempt's result the report
// line is printed; the last frame then stays on screen (with --screenshot it is written as a
// PNG and the window closes).
#include "app/sim/arena_view.h"
#include "app/sim/attempt_session.h"
#include "app/sim/attempt_watch.h"
#include "app/sim/level_view.h"
#include "app/sim/shop_tally.h"
#include "app/sim/window_replayer.h"
#include "app/window/frame_clock.h"
#include "app/window/front_end.h"
#include "app/window/screenshot.h"
#include "app/window/window_options.h"
#include "content/game.h"
#include "platform/core.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace app::sim {

namespace {

namespace fs = std::filesystem;

int PlayInWindow(const Replay& replay, const ReplayOptions& options) {
    std::string folder = (fs::temp_directory_path() / "lootwave-replay-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "lootwave replay: no temp folder to play in\n");
        return 1;
    }
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{folder};
    std::string error;
    if (!PrepareReplayFolder(replay, folder, error)) {
        std::fprintf(stderr, "lootwave replay: %s\n", error.c_str());
        return 1;
    }

    platform::EngineConfig config;
    config.seed = replay.engineSeed;
    config.dataPath = folder;
    config.memoryPrefs = true;
    config.headless = false;
    config.screenWidth = replay.screenWidth;
    config.screenHeight = replay.screenHeight;
    platform::Engine engine(config);
    ApplyReplayPrefs(replay, engine);
    content::RegisterGame(engine);

    int code = 0;
    {
        FrontEnd front(engine);
        WindowOptions window;
        // The recorded screen, pixel for pixel: the pointer presses land where they landed.
        window.width = replay.screenWidth;
        window.height = replay.screenHeight;
        window.devKeys = true;  // every key reaches the gate below, which keeps them
        window.title = "LootWave replay: attempt " + std::to_string(replay.attempt);
        if (!options.quality.empty()) window.quality = *ParseQuality(options.quality);
        window.frameLogPath = options.frameLog;
        if (!front.Open(window)) {
            std::fprintf(stderr, "lootwave replay: no window could be opened\n");
            return 1;
        }
        engine.input().SetScreenSize(replay.screenWidth, replay.screenHeight);
        engine.LoadSceneNow(replay.scene);

        LevelView view(engine);
        ArenaView arena(engine);
        ShopTally tally;
        AttemptWatch watch(view, tally, replay.attempt, 600);
        InputPlayback playback(replay.frames);
        CheckpointCheck check(replay);
        // The recorded input goes through an input state of its own, as the recorded engine's
        // did, and is handed over whole each frame: the window's events never reach the game.
        platform::InputState recorded;
        recorded.SetScreenSize(replay.screenWidth, replay.screenHeight);
        bool paused = false, over = false, stepped = false;
        front.SetStepGate([&](platform::InputState& input) {
            if (input.KeyDown(platform::Key::Space)) paused = !paused;
            recorded.SetCursorVisible(input.cursorVisible());
            stepped = false;
            if (!paused && !over) {
                recorded.EndFrame();
                stepped = playback.Next(recorded);
                over = !stepped;
            }
            input = recorded;
            return stepped;
        });

        platform::Log::SetPrintLevel(platform::LogLevel::Warning);
        FrameClock clock;
        bool reported = false;
        while (front.Frame(replay.frameSeconds)) {
            if (stepped) {
                ObserveShopping(tally, view, arena);
                check.AfterFrame(playback.played(), engine);
                over = over || watch.Observe();
            }
            if (over && !reported) {
                reported = true;
                const AttemptReport report = watch.Report();
                std::printf("%s\n", FormatReport(report, options.report).c_str());
                std::fflush(stdout);
                if (FormatReport(report, ReportFormat::Json) != replay.report || check.partedAt()) {
                    std::fprintf(stderr, "lootwave replay: the recording reported %s\n",
                                 replay.report.c_str());
                    code = 1;
                }
                if (!options.screenshot.empty()) {
                    front.RequestCapture();
                    front.Frame(replay.frameSeconds);
                    if (!front.lastCapture() ||
                        !WritePng(*front.lastCapture(), options.screenshot)) {
                        std::fprintf(stderr, "lootwave replay: cannot write %s\n",
                                     options.screenshot.c_str());
                        code = 1;
                    }
                    break;
                }
            }
            clock.Pace(static_cast<int>(1 / replay.frameSeconds + 0.5f));
        }
        engine.Shutdown();
    }
    return code;
}

// Registered when the executable starts: only window builds link this file.
const bool registered = [] {
    SetWindowReplayer(PlayInWindow);
    return true;
}();

}  // namespace

}  // namespace app::sim
