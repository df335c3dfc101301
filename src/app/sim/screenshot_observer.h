#pragma once
// PNG screenshots of the moments of an attempt, drawn by the desktop front end on an offscreen
// window over the same engine the bot plays. Builds without a window have none.
#include "app/sim/headless_runner.h"

#include <memory>
#include <string>

namespace platform {
class Engine;
}

namespace app::sim {

class ScreenshotObserver {
public:
    /// Opens the front end for `engine`, or gives none (logged) when it cannot.
    static std::unique_ptr<ScreenshotObserver> Open(platform::Engine& engine,
                                                    const std::string& folder);
    virtual ~ScreenshotObserver() = default;
    /// Draws the current frame and writes it as "<attempt>-<moment>.png" in the folder.
    virtual void Capture(HeadlessRunner::Moment moment, int attempt) = 0;
};

}  // namespace app::sim
