#pragma once
// The desktop front end's command-line options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// How much the renderer spends on a frame. Low: no multisampling, a small shadow map read
/// with one filtered tap, fog worked out per vertex; High: 4x multisampling, a large shadow
/// map with soft edges, fog per pixel. Auto picks Low on a software rasteriser.
enum class Quality : uint8_t { Auto, Low, High };

struct WindowOptions {
    /// Window size in pixels; portrait by default (a phone held upright).
    int width = 540;
    int height = 960;
    /// True when --window gave the size (the remembered size of the last run is not used).
    bool sizeGiven = false;
    /// Where to put the window on the desktop (centred when unset).
    std::optional<int> x, y;
    bool fullscreen = false;
    Quality quality = Quality::Auto;
    /// Draws frame time, frames per second and the engine's step time in a corner (F3
    /// toggles it).
    bool showFps = false;
    /// Appends one line per frame (frame, engine step and draw times in ms) to this file.
    std::string frameLogPath;
    /// Timed input events played into the window (see InputScript).
    std::string inputScriptPath;
    /// Forwards the developer letter keys (Z, A, G, C, F, Space) to the engine.
    bool devKeys = false;
    /// The data folder; empty means the default one.
    std::string dataDir;
    /// Writes a PNG of the frame `screenshotFrame` to this path, then quits (empty: never).
    std::string screenshotPath;
    int screenshotFrame = 120;
    /// With a screenshot path: the PNG is of the first frame at or after this many seconds of
    /// the game clock the input script runs on (a moment of play, whatever the frame rate),
    /// instead of a frame number; negative when unset.
    double screenshotSeconds = -1;
    /// Quits after this many frames (0: runs until closed).
    int maxFrames = 0;
    std::string title = "LootWave";
    /// Stores the window's size and place in the data folder when the window closes.
    bool rememberPlace = false;
};

struct WindowOptionsResult {
    std::optional<WindowOptions> options;
    std::string error;
};

/// Parses the arguments after "play": --data-dir D, --window WxH, --fullscreen, --dev-keys,
/// --quality auto|low|high, --show-fps, --frame-log FILE, --input-script FILE,
/// --screenshot PATH, --frames N, --screenshot-at SECONDS. An unknown or malformed argument gives
/// an error text.
WindowOptionsResult ParseWindowOptions(const std::vector<std::string>& args);

/// The usage line of `lootwave play`.
extern const char* const kPlayUsage;

/// "auto", "low" or "high".
std::optional<Quality> ParseQuality(const std::string& text);
const char* QualityName(Quality q);

/// Parses "WxH" (each side 64 to 8192 pixels).
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

/// True when a display can be opened: DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER is set.
bool DisplayAvailable();

/// False when a window run with `options` would play to no one until killed: no X or Wayland
/// display (SDL then falls back to an invisible offscreen window) and no end of its own
/// (neither a frame count nor a screenshot).
bool WindowWouldBeSeen(const WindowOptions& options);

}  // namespace app
