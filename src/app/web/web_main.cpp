// lootwave in the browser: the same front end as the desktop window, on the page's canvas
// (WebGL 2, Web Audio), with the engine's frame run from the browser's animation callback.
// Nothing here blocks: the page's script has loaded the data folder from persistent storage
// and taken the single-instance lock before main runs, and it writes every change back after
// the frame that made it (web/storage.js).
#include "app/sim/data_folder.h"
#include "app/web/page_status.h"
#include "app/window/frame_clock.h"
#include "app/window/front_end.h"
#include "app/window/window_options.h"
#include "content/game.h"
#include "platform/core.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The data folder: an IndexedDB-backed folder the page's script mounts and fills.
constexpr const char* kDataFolder = "/data";

struct Page {
    Page(app::DataFolder opened, const platform::EngineConfig& config)
        : folder(std::move(opened)), engine(config), front(engine), status(engine) {}
    // Declared first, so it is released last: the store closes after the engine.
    app::DataFolder folder;
    platform::Engine engine;
    app::FrontEnd front;
    app::web::PageStatus status;
    double lastStep = 0;
    std::string statusText;
};

std::unique_ptr<Page> page;

// One animation callback. A display faster than the game's target rate (120 Hz against 60)
// skips callbacks so the game runs at its target; one a little faster (90 Hz) is followed.
void AnimationFrame() {
    const double now = emscripten_get_now();
    const int fps = platform::Application::targetFrameRate();
    if (fps > 0 && page->lastStep > 0 && now - page->lastStep < 600.0 / fps) return;
    const float dt =
        page->lastStep > 0 ? app::FrameClock::Clamp((now - page->lastStep) / 1000.0) : 1 / 60.f;
    page->lastStep = now;
    page->front.Frame(dt);
    if (page->front.frameCount() == 1)
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
}

}  // namespace

extern "C" {

/// The page's status line (PageStatus); valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lootwave_status() {
    if (!page) return "{}";
    app::GameWindow& w = page->front.window();
    page->statusText = page->status.Json(page->front.frameCount(), w.width(), w.height());
    return page->statusText.c_str();
}
}

int main(int argc, char** argv) {
    // The canvas's size on the page, in CSS pixels; SDL multiplies it by the device's pixel
    // ratio and follows the page's layout from then on.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    // The page turns its address's parameters into the window's options (?dev: --dev-keys,
    // ?quality=high: --quality high).
    app::WindowOptionsResult parsed = app::ParseWindowOptions({argv + 1, argv + argc});
    if (!parsed.options)
        platform::Log::Warning("page: {}; playing with the defaults", parsed.error);
    app::WindowOptions options = parsed.options.value_or(app::WindowOptions{});
    // Low quality is the browser's default: a phone's GPU and a software rasteriser alike.
    if (std::find(argv + 1, argv + argc, std::string("--quality")) == argv + argc)
        options.quality = app::Quality::Low;
    if (cssWidth >= 64 && cssHeight >= 64) {
        options.width = static_cast<int>(std::lround(cssWidth));
        options.height = static_cast<int>(std::lround(cssHeight));
    }
    // The folder is checked and its store opened as on the desktop; the page's tab lock stands
    // in for the folder lock. A game that could not save refuses to start rather than play on
    // progress it would lose.
    app::DataFolder folder = app::OpenDataFolder(kDataFolder, app::FolderHolder::Page);
    if (!folder.ok()) {
        platform::Log::Error("page: {}", folder.error);
        const std::string text = "The game cannot start: " + folder.error + ".";
        EM_ASM(
            {
                if (Module.onFailure) Module.onFailure(UTF8ToString($0));
            },
            text.c_str());
        return 2;
    }
    const double ratio = emscripten_get_device_pixel_ratio();
    platform::EngineConfig config;
    config.headless = false;
    config.dataPath = kDataFolder;
    config.prefStore = folder.prefs;
    config.screenWidth = static_cast<int>(std::lround(options.width * ratio));
    config.screenHeight = static_cast<int>(std::lround(options.height * ratio));
    config.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0);
    page = std::make_unique<Page>(std::move(folder), config);
    if (!page->front.Open(options)) {
        EM_ASM({
            if (Module.onFailure) Module.onFailure("This browser gives no WebGL 2.");
        });
        return 1;
    }
    content::RegisterGame(page->engine);
    page->engine.LoadSceneNow(content::kLevelSceneIndex);
    // The runtime stays alive after main returns; the page owns the loop from here.
    emscripten_set_main_loop(AnimationFrame, 0, false);
    return 0;
}
