/*
 * Converts a window place to and from a small JSON text, and wraps that in file access which never
 * stops the game: trouble is logged and the caller gets no place. Load hands the file's text to
 * Parse and Save writes what Format makes, so the two text functions have to agree on the keys and
 * on when a position is present.
 */
#include "app/window/window_memory.h"

#include "platform/files/files.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

namespace app {

using Json = nlohmann::json;

namespace {

// A number written as 540.0 is refused too, as JSON reads it as floating point.
std::optional<int> IntIn(const Json& j, const char* key, int lo, int hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Read wider than int, so 5000000000 fails the range check instead of being cut down to some
    // other number.
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

std::optional<WindowPlace> WindowMemory::Parse(const std::string& text, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<WindowPlace> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    WindowPlace p;
    std::optional<int> w = IntIn(j, "width", 64, 8192), h = IntIn(j, "height", 64, 8192);
    if (!w || !h) return fail("width and height must be whole numbers from 64 to 8192");
    p.width = *w;
    p.height = *h;
    // The position is optional only as a pair: an x without a y refuses the file, size included.
    if (j.contains("x") || j.contains("y")) {
        p.x = IntIn(j, "x", -100000, 100000);
        p.y = IntIn(j, "y", -100000, 100000);
        if (!p.x || !p.y) return fail("x and y must be whole numbers within 100000");
    }
    return p;
}

std::string WindowMemory::Format(const WindowPlace& p) {
    Json j = {{"width", p.width}, {"height", p.height}};
    // Half a position is left out, because Parse would refuse it.
    if (p.x && p.y) {
        j["x"] = *p.x;
        j["y"] = *p.y;
    }
    return j.dump(2) + "\n";
}

std::optional<WindowPlace> WindowMemory::Load(const std::filesystem::path& folder) {
    if (folder.empty()) return std::nullopt;
    const auto path = folder / kFileName;
    // Checked first so that a first run logs no warning.
    if (!platform::Files::Exists(path)) return std::nullopt;
    platform::FileText file = platform::Files::Read(path, 4096);
    if (!file.text) {
        platform::Log::Warning("window: cannot read {}: {}; the default size is used",
                               path.string(), file.error);
        return std::nullopt;
    }
    std::string why;
    std::optional<WindowPlace> place = Parse(*file.text, &why);
    if (!place)
        platform::Log::Warning("window: {} is damaged ({}); the default size is used",
                               path.string(), why);
    return place;
}

void WindowMemory::Save(const std::filesystem::path& folder, const WindowPlace& place) {
    if (folder.empty()) return;
    platform::FileStatus s = platform::Files::WriteAtomic(folder / kFileName, Format(place));
    if (!s) platform::Log::Warning("window: the window's size was not remembered: {}", s.error);
}

}  // namespace app
