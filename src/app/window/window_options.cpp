/*
 * Turns the arguments of the play command into a WindowOptions, and decides from the environment
 * whether a window can open or be seen. ParseWindowOptions walks the list once and stops at the
 * first bad argument with a message for the player; the small parsers under it return nothing for
 * text they don't accept in full. On failure the result carries no options at all, so a
 * half-filled set can't be used by mistake.
 */
#include "app/window/window_options.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace app {

namespace {

// The whole text has to be a number within lo and hi. Empty text and overflow set an error code,
// and "12px" stops short of the end; a leading space or plus sign is refused as well.
std::optional<int> ParseInt(const std::string& text, int lo, int hi) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Phrased as "not within the range" because "nan" parses as a number and every comparison with
    // it is false; this way it is refused, as "inf" is by the upper bound.
    if (ec != std::errc() || ptr != end || !(value >= 0 && value <= 1e6)) return std::nullopt;
    return value;
}

bool NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as not set.
    return v && *v;
}

}  // namespace

const char* const kPlayUsage =
    "usage: lootwave play [--data-dir D] [--window WxH] [--fullscreen] [--dev-keys] "
    "[--quality auto|low|high] [--show-fps] [--frame-log FILE] [--input-script FILE] "
    "[--screenshot PATH] [--frames N] [--screenshot-at SECONDS]";

std::optional<Quality> ParseQuality(const std::string& text) {
    if (text == "auto") return Quality::Auto;
    if (text == "low") return Quality::Low;
    if (text == "high") return Quality::High;
    return std::nullopt;
}

// The reverse of ParseQuality: the names have to match the words accepted there.
const char* QualityName(Quality q) {
    switch (q) {
        case Quality::Low:
            return "low";
        case Quality::High:
            return "high";
        default:
            return "auto";
    }
}

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // Splits at the first x: "540x960" gives 540 and 960, while "x960" and "540x960x2" fail in
    // ParseInt.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseInt(text.substr(0, x), 64, 8192);
    auto h = ParseInt(text.substr(x + 1), 64, 8192);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

WindowOptionsResult ParseWindowOptions(const std::vector<std::string>& args) {
    WindowOptions o;
    auto fail = [](std::string why) { return WindowOptionsResult{std::nullopt, std::move(why)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop past it, or gives null at the end of the
        // list. The value is taken as it stands, so "--data-dir --fullscreen" names a folder
        // "--fullscreen". The name in a stays valid, as it refers to the element and not to i.
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--dev-keys") {
            o.devKeys = true;
        } else if (a == "--window") {
            const std::string* v = value();
            auto size = v ? ParseWindowSize(*v) : std::nullopt;
            if (!size) return fail("--window needs WxH, for example 540x960");
            o.width = size->first;
            o.height = size->second;
            o.sizeGiven = true;
        } else if (a == "--quality") {
            const std::string* v = value();
            auto q = v ? ParseQuality(*v) : std::nullopt;
            if (!q) return fail("--quality needs auto, low or high");
            o.quality = *q;
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--frame-log") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--frame-log needs a file name");
            o.frameLogPath = *v;
        } else if (a == "--input-script") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--input-script needs a file name");
            o.inputScriptPath = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("--screenshot needs a file name");
            o.screenshotPath = *v;
        } else if (a == "--frames") {
            const std::string* v = value();
            auto n = v ? ParseInt(*v, 1, 1000000) : std::nullopt;
            if (!n) return fail("--frames needs a positive number");
            // One number sets both the length of the run and the frame of the picture, so with
            // --frames 120 a screenshot shows frame 120, the last one.
            o.maxFrames = *n;
            o.screenshotFrame = *n;
        } else if (a == "--screenshot-at") {
            const std::string* v = value();
            auto t = v ? ParseSeconds(*v) : std::nullopt;
            if (!t) return fail("--screenshot-at needs a number of seconds");
            o.screenshotSeconds = *t;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return {o, {}};
}

// Any video driver named for SDL is enough here, even one that shows nothing; WindowWouldBeSeen is
// the stricter question.
bool DisplayAvailable() {
    return NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY") ||
           NonEmptyEnv("SDL_VIDEODRIVER");
}

bool WindowWouldBeSeen(const WindowOptions& options) {
    // A bounded run (a screenshot, a number of frames) ends by itself, seen or not.
    if (options.maxFrames > 0 || !options.screenshotPath.empty()) return true;
    if (NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY")) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || !*driver) return false;
    const std::string d = driver;
    // These SDL drivers put no window on a desktop; another name, such as "x11", counts as
    // visible.
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

}  // namespace app
