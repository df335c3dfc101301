/*
 * Opens a run's screenshot drawer through a maker held in one process-wide slot, and gives each
 * moment its name. SetMaker has to run before Open, which otherwise refuses with a logged error
 * and a null result.
 */
#include "app/sim/screenshot_observer.h"

#include "platform/log.h"

#include <filesystem>
#include <system_error>

namespace app::sim {

namespace {
ScreenshotObserver::Maker& TheMaker() {
    // Built at the first call, so a maker can be registered during static initialisation in
    // whatever order the units start.
    static ScreenshotObserver::Maker maker;
    return maker;
}
}  // namespace

void ScreenshotObserver::SetMaker(Maker maker) {
    TheMaker() = std::move(maker);
}

std::unique_ptr<ScreenshotObserver> ScreenshotObserver::Open(platform::Engine& engine,
                                                             const ScreenshotSettings& settings) {
    const std::string& folder = settings.folder;
    // Asked before the folder is made, so a refused request leaves no empty folder behind.
    if (!TheMaker()) {
        platform::Log::Error("sim: this build has no window; --screenshots is ignored");
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists leaves `ec` clear.
    if (ec) {
        platform::Log::Error("sim: screenshot folder {}: {}", folder, ec.message());
        return nullptr;
    }
    return TheMaker()(engine, settings);
}

const char* ScreenshotObserver::MomentName(HeadlessRunner::Moment m) {
    switch (m) {
        case HeadlessRunner::Moment::TapToStart:
            return "tap-to-start";
        case HeadlessRunner::Moment::Cards:
            return "cards";
        case HeadlessRunner::Moment::Stats:
            return "stats";
        case HeadlessRunner::Moment::Loot:
            return "loot";
        case HeadlessRunner::Moment::Pause:
            return "pause";
        case HeadlessRunner::Moment::Combat:
            return "combat";
        case HeadlessRunner::Moment::Complete:
            return "complete";
        case HeadlessRunner::Moment::Fail:
            return "fail";
    }
    return "moment";
}

}  // namespace app::sim
