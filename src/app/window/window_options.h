#pragma once
// The desktop front end's command-line options.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct WindowOptions {
    /// Window size in pixels; portrait by default (a phone held upright).
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// Forwards the developer letter keys (Z, A, G, C, F, Space) to the engine.
    bool devKeys = false;
    /// The data folder; empty means the default one.
    std::string dataDir;
    /// Writes a PNG of the frame `screenshotFrame` to this path, then quits (empty: never).
    std::string screenshotPath;
    int screenshotFrame = 120;
    /// Quits after this many frames (0: runs until closed).
    int maxFrames = 0;
    std::string title = "LootWave";
};

struct WindowOptionsResult {
    std::optional<WindowOptions> options;
    std::string error;
};

/// Parses the arguments after "play": --data-dir D, --window WxH, --fullscreen, --dev-keys,
/// --screenshot PATH, --frames N. An unknown or malformed argument gives an error text.
WindowOptionsResult ParseWindowOptions(const std::vector<std::string>& args);

/// Parses "WxH" (each side 64 to 8192 pixels).
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

/// True when a display can be opened: DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
bool DisplayAvailable();

/// False when a window run with `options` would play to no one until killed: no X or Wayland
/// display (SDL then falls back to an invisible offscreen window) and no end of its own
/// (neither a frame count nor a screenshot).
bool WindowWouldBeSeen(const WindowOptions& options);

}  // namespace app
