// lootwave: the desktop game when a display is present, otherwise the headless bot.
//   lootwave                      the window when a display is present, else the headless flow
//   lootwave play [--data-dir D] [--window WxH] [--fullscreen] [--dev-keys]
//                 [--quality auto|low|high] [--show-fps] [--frame-log FILE]
//                 [--input-script FILE] [--screenshot PATH] [--frames N]
//   lootwave <anything else>      handed to the headless runner (sim, ...)
#include "app/sim/data_folder.h"
#include "app/sim/sim_main.h"
#include "app/sim/sim_options.h"
#include "content/game.h"
#include "platform/core.h"

#include <cstdio>
#include <string>
#include <vector>

#if LOOTWAVE_HAS_WINDOW
#include "app/window/front_end.h"
#include "app/window/startup_notice.h"
#include "app/window/window_options.h"
#endif

namespace {

// The headless flow: the bot playing attempts, `sim` and its reports.
int RunHeadless(const std::vector<std::string>& args) {
    return app::sim::RunHeadless(args);
}

#if LOOTWAVE_HAS_WINDOW
int Play(const std::vector<std::string>& args) {
    app::WindowOptionsResult parsed = app::ParseWindowOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "lootwave play: %s\n", parsed.error.c_str());
        std::fprintf(stderr, "%s\n", app::kPlayUsage);
        return 2;
    }
    const app::WindowOptions& options = *parsed.options;
    if (!app::WindowWouldBeSeen(options)) {
        std::fprintf(stderr,
                     "lootwave play: there is no display to show the window on (DISPLAY and "
                     "WAYLAND_DISPLAY are unset); use 'lootwave sim' to play headless\n");
        return app::kExitRefused;
    }
    const std::string dataPath = app::sim::ResolveDataFolder(options.dataDir);
    app::DataFolder folder = app::OpenDataFolder(dataPath);
    if (!folder.ok()) {
        std::fprintf(stderr, "lootwave: %s\n", folder.error.c_str());
        return app::ShowStartupNotice(options, folder.error, app::kExitRefused);
    }
    return app::RunWindow(
        options, dataPath,
        [](platform::Engine& engine, app::FrontEnd&) {
            content::RegisterGame(engine);
            engine.LoadSceneNow(content::kLevelSceneIndex);
        },
        folder.prefs);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool play = !args.empty() && args[0] == "play";
#if LOOTWAVE_HAS_WINDOW
    if (play) return Play({args.begin() + 1, args.end()});
    if (args.empty() && app::DisplayAvailable()) return Play({});
#else
    if (play) {
        std::fprintf(stderr,
                     "lootwave play: this build has no window (SDL2, GL or ImGui missing)\n");
        return 2;
    }
#endif
    return RunHeadless(args);
}
