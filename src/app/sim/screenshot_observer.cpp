#include "app/sim/screenshot_observer.h"

#include "platform/core.h"

#include <cstdio>
#include <filesystem>

#if LOOTWAVE_SIM_SCREENSHOTS
#include "app/window/front_end.h"
#include "app/window/screenshot.h"
#include "app/window/window_options.h"
#endif

namespace app::sim {

namespace {

const char* MomentName(HeadlessRunner::Moment m) {
    switch (m) {
        case HeadlessRunner::Moment::TapToStart:
            return "tap-to-start";
        case HeadlessRunner::Moment::Loot:
            return "loot";
        case HeadlessRunner::Moment::Combat:
            return "combat";
        case HeadlessRunner::Moment::Result:
            return "result";
    }
    return "moment";
}

#if LOOTWAVE_SIM_SCREENSHOTS
class WindowScreenshots final : public ScreenshotObserver {
public:
    WindowScreenshots(platform::Engine& engine, std::string folder)
        : engine_(engine), front_(engine), folder_(std::move(folder)) {}

    bool Open() {
        WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.title = "LootWave sim";
        if (!front_.Open(options)) return false;
        // The bot plays at the window's size, so what it presses is what the window shows.
        return true;
    }

    void Capture(HeadlessRunner::Moment moment, int attempt) override {
        front_.RequestCapture();
        // One drawn frame of a stopped clock: the picture is the moment the bot is at.
        const float scale = platform::Time::timeScale();
        platform::Time::SetTimeScale(0);
        front_.Frame(0);
        platform::Time::SetTimeScale(scale);
        const std::string path =
            (std::filesystem::path(folder_) / (std::to_string(attempt) + "-" + MomentName(moment) + ".png"))
                .string();
        if (front_.lastCapture() && WritePng(*front_.lastCapture(), path))
            std::fprintf(stderr, "sim: screenshot %s\n", path.c_str());
    }

private:
    platform::Engine& engine_;
    FrontEnd front_;
    std::string folder_;
};
#endif

}  // namespace

std::unique_ptr<ScreenshotObserver> ScreenshotObserver::Open(platform::Engine& engine,
                                                             const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
#if LOOTWAVE_SIM_SCREENSHOTS
    auto shots = std::make_unique<WindowScreenshots>(engine, folder);
    if (shots->Open()) return shots;
    platform::Log::Error("sim: no window for screenshots (is SDL_VIDEODRIVER=offscreen set?)");
    return nullptr;
#else
    (void)engine;
    (void)MomentName;
    platform::Log::Error("sim: this build has no window; --screenshots is ignored");
    return nullptr;
#endif
}

}  // namespace app::sim
