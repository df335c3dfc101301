#pragma once
// PNG screenshots of the moments of a run. The desktop front end provides them in window
// builds (it registers a maker at start-up); without one, asking for screenshots is refused.
#include "app/sim/headless_runner.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Engine;
}

namespace app::sim {

/// Where and how the screenshots are drawn.
struct ScreenshotSettings {
    std::string folder;
    /// "WxH"; empty for the default phone window.
    std::string window;
    /// "auto", "low" or "high"; empty for auto.
    std::string quality;
};

class ScreenshotObserver {
public:
    using Maker = std::function<std::unique_ptr<ScreenshotObserver>(
        platform::Engine&, const ScreenshotSettings& settings)>;

    /// Installs the maker of the window build (one per process).
    static void SetMaker(Maker maker);
    /// An observer drawing `engine` into PNGs in the settings' folder, or none (logged) when
    /// the build has no window or none opens.
    static std::unique_ptr<ScreenshotObserver> Open(platform::Engine& engine,
                                                    const ScreenshotSettings& settings);

    virtual ~ScreenshotObserver() = default;
    /// Draws the current frame and writes it as "<attempt>-<moment>.png".
    virtual void Capture(HeadlessRunner::Moment moment, int attempt) = 0;

    /// "tap-to-start", "cards", "stats", "loot", "pause", "combat", "complete", "fail".
    static const char* MomentName(HeadlessRunner::Moment moment);
};

}  // namespace app::sim
