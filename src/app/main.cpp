// lootwave: the desktop game when a display is present, otherwise the headless bot.
//   lootwave                      the window when a display is present, else the headless flow
//   lootwave play [--data-dir D] [--window WxH] [--fullscreen] [--dev-keys]
//                 [--screenshot PATH] [--frames N]
//   lootwave <anything else>      handed to the headless runner (sim, ...)
#include "app/sim/sim_main.h"
#include "content/game.h"
#include "platform/core.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if LOOTWAVE_HAS_WINDOW
#include "app/window/front_end.h"
#include "app/window/window_options.h"
#endif

namespace {

// The headless flow: the bot playing attempts, `sim` and its reports.
int RunHeadless(const std::vector<std::string>& args) {
    return app::sim::RunHeadless(args);
}

// --data-dir, else $LOOTWAVE_DATA_DIR, else $XDG_DATA_HOME/lootwave, else
// ~/.local/share/lootwave. The folder is created when missing; a failure is logged and the
// game goes on without persistent data rather than stopping.
[[maybe_unused]] std::string ResolveDataDir(const std::string& fromArgs) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!fromArgs.empty()) {
        dir = fromArgs;
    } else if (const char* env = std::getenv("LOOTWAVE_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "lootwave";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "lootwave";
    } else {
        dir = fs::temp_directory_path() / "lootwave";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) platform::Log::Error("data folder {}: {}", dir.string(), ec.message());
    return dir.string();
}

#if LOOTWAVE_HAS_WINDOW
int Play(const std::vector<std::string>& args) {
    app::WindowOptionsResult parsed = app::ParseWindowOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "lootwave play: %s\n", parsed.error.c_str());
        std::fprintf(stderr,
                     "usage: lootwave play [--data-dir D] [--window WxH] [--fullscreen] "
                     "[--dev-keys] [--screenshot PATH] [--frames N]\n");
        return 2;
    }
    const app::WindowOptions& options = *parsed.options;
    return app::RunWindow(options, ResolveDataDir(options.dataDir),
                          [](platform::Engine& engine, app::FrontEnd&) {
                              content::RegisterGame(engine);
                              engine.LoadSceneNow(content::kLevelSceneIndex);
                          });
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
