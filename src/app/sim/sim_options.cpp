/*
 * Turns argument lists into option structs for the three headless commands. Each parser walks its
 * list once, stepping over an option's value as it takes it, and stops at the first problem with
 * no options and a one-line reason. On success the reason is empty. An option given twice keeps
 * its last value. Rules that span several options are checked after the walk, so the order of the
 * arguments does not matter to them.
 */
#include "app/sim/sim_options.h"

#include "platform/files/files.h"

#include <charconv>
#include <system_error>

namespace app::sim {

namespace {

// The window's quality names; the window front end turns them into its setting.
bool IsQualityName(const std::string& text) {
    return text == "auto" || text == "low" || text == "high";
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // The whole text has to be the number: "12x" stops at the x and fails, as do an empty text, a
    // leading space or plus sign, and a value too large for T.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so the loop's own step then
        // passes it. At the end of the list it returns false and leaves `out` alone. `a` still
        // refers to the option's name afterwards.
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
            // Written as "not above 0" rather than "at most 0" so that a NaN, which compares false
            // with everything, would be refused too.
            if (!value(v) || !ParseNumber(v, o.giveUpSeconds) || !(o.giveUpSeconds > 0))
                return {std::nullopt, "--give-up needs a number of seconds above 0"};
        } else if (a == "--screenshots") {
            if (!value(o.screenshotDir) || o.screenshotDir.empty())
                return {std::nullopt, "--screenshots needs a folder"};
        } else if (a == "--record") {
            if (!value(o.recordDir) || o.recordDir.empty())
                return {std::nullopt, "--record needs a folder"};
        } else if (a == "--screenshot-window") {
            // The shape is checked by the window front end that draws the screenshots.
            if (!value(o.screenshotWindow) || o.screenshotWindow.empty())
                return {std::nullopt, "--screenshot-window needs WxH"};
        } else if (a == "--screenshot-quality") {
            if (!value(o.screenshotQuality) || !IsQualityName(o.screenshotQuality))
                return {std::nullopt, "--screenshot-quality needs auto, low or high"};
        } else {
            return {std::nullopt, "unknown argument '" + a + "'"};
        }
    }
    return {o, {}};
}

ReplayOptionsResult ParseReplayOptions(const std::vector<std::string>& args) {
    ReplayOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--window") {
            o.window = true;
        } else if (a == "--screenshot") {
            // An empty name is refused here because an empty string means "not given" to the
            // checks after the loop.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return {std::nullopt, "--screenshot needs a file"};
            o.screenshot = args[++i];
        } else if (a == "--quality") {
            // A missing value becomes an empty string, which is no quality name, so one test
            // covers both mistakes.
            const std::string v = i + 1 < args.size() ? args[++i] : "";
            if (!IsQualityName(v)) return {std::nullopt, "--quality needs auto, low or high"};
            o.quality = v;
        } else if (a == "--frame-log") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return {std::nullopt, "--frame-log needs a file"};
            o.frameLog = args[++i];
        } else if (a == "--report") {
            const std::string v = i + 1 < args.size() ? args[++i] : "";
            if (v == "text")
                o.report = ReportFormat::Text;
            else if (v == "json")
                o.report = ReportFormat::Json;
            else
                return {std::nullopt, "--report is text or json"};
        } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
            // Reached by an option not known here and by a second file name: with "a b", `a` is
            // taken as the file and `b` is refused.
            return {std::nullopt, "unknown argument '" + a + "'"};
        } else {
            o.file = a;
        }
    }
    if (o.file.empty()) return {std::nullopt, "which replay file?"};
    // Tested once everything is read, so "--screenshot p.png --window" is accepted just like the
    // reverse order.
    if (!o.screenshot.empty() && !o.window) return {std::nullopt, "--screenshot needs --window"};
    if ((!o.quality.empty() || !o.frameLog.empty()) && !o.window)
        return {std::nullopt, "--quality and --frame-log need --window"};
    return {o, {}};
}

BalanceOptionsResult ParseBalanceOptions(const std::vector<std::string>& args) {
    BalanceOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The value is only looked at here, without moving `i`; the branches that use it step over
        // it themselves.
        const bool hasValue = i + 1 < args.size();
        const std::string v = hasValue ? args[i + 1] : "";
        // Returns an empty string on success, otherwise the message. `out` may already hold a
        // number below `min` by then, which does no harm because the options are dropped with the
        // error.
        auto count = [&](int& out, int min, const char* what) -> std::string {
            ++i;
            if (!hasValue || !ParseNumber(v, out) || out < min) return a + " needs " + what;
            return {};
        };
        std::string error;
        if (a == "--seeds") {
            error = count(o.seeds, 1, "a whole number of at least 1");
        } else if (a == "--attempts") {
            error = count(o.attempts, 1, "a whole number of at least 1");
        } else if (a == "--jobs") {
            error = count(o.jobs, 1, "a whole number of at least 1");
        } else if (a == "--out" || a == "--record-lost") {
            ++i;
            // Something that starts with "--" is not taken as a folder, so "--out --jobs 4"
            // reports the missing folder instead of writing into one named "--jobs".
            if (!hasValue || v.empty() || v.rfind("--", 0) == 0) {
                error = a + " needs a folder";
            } else {
                (a == "--out" ? o.outDir : o.recordLostDir) = v;
            }
        } else {
            error = "unknown argument '" + a + "'";
        }
        // The single exit for every failed branch, reached before the loop can go on with `i` past
        // the end.
        if (!error.empty()) return {std::nullopt, error};
    }
    return {o, {}};
}

std::string ResolveDataFolder(const std::string& fromArgs) {
    // A folder named on the command line wins and is returned as given, without a look at whether
    // it exists. Empty stands for "option absent", since ParseSimOptions refuses an empty
    // --data-dir.
    if (!fromArgs.empty()) return fromArgs;
    return platform::Files::DefaultDataFolder().string();
}

}  // namespace app::sim
