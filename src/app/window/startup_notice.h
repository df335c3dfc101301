#pragma once
// A window that only says why the game cannot start, for starts refused before any scene.
#include "app/window/window_options.h"

#include <string>

namespace app {

/// Shows `text` in the game window until the player closes it or presses a key or button
/// (or options.maxFrames frames have passed; options.screenshotPath gets a picture of frame
/// options.screenshotFrame, or of the last frame when that comes first). Returns `exitCode`,
/// also when no window could be opened (the text has gone to stderr by then).
int ShowStartupNotice(const WindowOptions& options, const std::string& text, int exitCode);

}  // namespace app
