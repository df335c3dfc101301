#include "app/sim/sim_options.h"

#include "platform/log.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app::sim {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--attempts") {
            if (!value(v) || !ParseNumber(v, o.attempts) || o.attempts < 1)
                return {std::nullopt, "--attempts needs a whole number of at least 1"};
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return {std::nullopt, "--seed needs a whole number"};
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty())
                return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--report") {
            if (!value(v)) return {std::nullopt, "--report needs text or json"};
            if (v == "text")
                o.report = ReportFormat::Text;
            else if (v == "json")
                o.report = ReportFormat::Json;
            else
                return {std::nullopt, "--report is text or json, not '" + v + "'"};
        } else if (a == "--screenshots") {
            if (!value(o.screenshotDir) || o.screenshotDir.empty())
                return {std::nullopt, "--screenshots needs a folder"};
        } else if (a == "--screenshot-window") {
            // The shape is checked by the window front end that draws the screenshots.
            if (!value(o.screenshotWindow) || o.screenshotWindow.empty())
                return {std::nullopt, "--screenshot-window needs WxH"};
        } else if (a == "--screenshot-quality") {
            if (!value(o.screenshotQuality) ||
                (o.screenshotQuality != "auto" && o.screenshotQuality != "low" &&
                 o.screenshotQuality != "high"))
                return {std::nullopt, "--screenshot-quality needs auto, low or high"};
        } else {
            return {std::nullopt, "unknown argument '" + a + "'"};
        }
    }
    return {o, {}};
}

std::string ResolveDataFolder(const std::string& fromArgs) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!fromArgs.empty()) {
        dir = fromArgs;
    } else if (const char* env = std::getenv("LOOTWAVE_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "lootwave";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "lootwave";
    } else {
        dir = fs::temp_directory_path() / "lootwave";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) platform::Log::Error("data folder {}: {}", dir.string(), ec.message());
    return dir.string();
}

}  // namespace app::sim
