// The window build's screenshots for `lootwave sim --screenshots DIR`: an offscreen window of
// the desktop front end over the engine the bot plays, drawn only at the moments captured.
#include "app/sim/screenshot_observer.h"
#include "app/window/front_end.h"
#include "app/window/screenshot.h"
#include "app/window/window_options.h"
#include "platform/core.h"

#include <cstdio>
#include <filesystem>

namespace app::sim {

namespace {

class WindowScreenshots final : public ScreenshotObserver {
public:
    WindowScreenshots(platform::Engine& engine, const ScreenshotSettings& settings)
        : front_(engine), settings_(settings) {}

    bool Open() {
        WindowOptions options;
        // A phone held upright unless the settings give another shape.
        options.width = 540;
        options.height = 960;
        if (!settings_.window.empty()) {
            std::optional<std::pair<int, int>> size = ParseWindowSize(settings_.window);
            if (!size) {
                platform::Log::Error("sim: --screenshot-window needs WxH, not '{}'",
                                     settings_.window);
                return false;
            }
            options.width = size->first;
            options.height = size->second;
        }
        if (!settings_.quality.empty())
            options.quality = ParseQuality(settings_.quality).value_or(Quality::Auto);
        options.title = "LootWave sim";
        return front_.Open(options);
    }

    void Capture(HeadlessRunner::Moment moment, int attempt) override {
        front_.RequestCapture();
        // One drawn frame on a stopped clock: the picture is the moment the bot is at.
        const float scale = platform::Time::timeScale();
        platform::Time::SetTimeScale(0);
        front_.Frame(0);
        platform::Time::SetTimeScale(scale);
        const std::string name = std::to_string(attempt) + "-" + MomentName(moment) + ".png";
        const std::string path = (std::filesystem::path(settings_.folder) / name).string();
        if (front_.lastCapture() && WritePng(*front_.lastCapture(), path))
            std::fprintf(stderr, "sim: screenshot %s\n", path.c_str());
    }

private:
    FrontEnd front_;
    ScreenshotSettings settings_;
};

// Registered when the executable starts: only window builds link this file.
const bool registered = [] {
    ScreenshotObserver::SetMaker(
        [](platform::Engine& engine,
           const ScreenshotSettings& settings) -> std::unique_ptr<ScreenshotObserver> {
            auto shots = std::make_unique<WindowScreenshots>(engine, settings);
            if (shots->Open()) return shots;
            platform::Log::Error("sim: no window for screenshots (try SDL_VIDEODRIVER=offscreen)");
            return nullptr;
        });
    return true;
}();

}  // namespace

}  // namespace app::sim
