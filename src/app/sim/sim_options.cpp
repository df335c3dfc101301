#include "app/sim/sim_options.h"

#include "platform/files/files.h"

#include <charconv>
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
        } else if (a == "--give-up") {
            if (!value(v) || !ParseNumber(v, o.giveUpSeconds) || !(o.giveUpSeconds > 0))
                return {std::nullopt, "--give-up needs a number of seconds above 0"};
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
    if (!fromArgs.empty()) return fromArgs;
    return platform::Files::DefaultDataFolder().string();
}

}  // namespace app::sim
