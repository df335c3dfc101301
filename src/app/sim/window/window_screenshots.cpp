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
    WindowScreenshots(platform::Engine& engine, std::string folder)
        : front_(engine), folder_(std::move(folder)) {}

    bool Open() {
        WindowOptions options;
        // A phone held upright, at the aspect the bot plays at.
        options.width = 540;
        options.height = 960;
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
        const std::string path = (std::filesystem::path(folder_) / name).string();
        if (front_.lastCapture() && WritePng(*front_.lastCapture(), path))
            std::fprintf(stderr, "sim: screenshot %s\n", path.c_str());
    }

private:
    FrontEnd front_;
    std::string folder_;
};

// Registered when the executable starts: only window builds link this file.
const bool registered = [] {
    ScreenshotObserver::SetMaker(
        [](platform::Engine& engine,
           const std::string& folder) -> std::unique_ptr<ScreenshotObserver> {
            auto shots = std::make_unique<WindowScreenshots>(engine, folder);
            if (shots->Open()) return shots;
            platform::Log::Error("sim: no window for screenshots (try SDL_VIDEODRIVER=offscreen)");
            return nullptr;
        });
    return true;
}();

}  // namespace

}  // namespace app::sim
