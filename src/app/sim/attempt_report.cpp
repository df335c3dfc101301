/*
 * Turns an attempt's report into one line of text or JSON, and reads the JSON form back.
 * FormatReport and ParseReportJson share their key names, so a field added to or renamed in one
 * must change in the other, or parsing rejects the line.
 */
#include "app/sim/attempt_report.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app::sim {

// The JSON is built by hand, which needs no escaping because its only string value is "won" or
// "lost". Doubled braces print as single ones. Seconds keep two decimals, so 41.237 is written as
// 41.24 and reads back that way.
std::string FormatReport(const AttemptReport& r, ReportFormat format) {
    const char* result = r.won ? "won" : "lost";
    if (format == ReportFormat::Json)
        return fmt::format(
            R"({{"attempt":{},"level":{},"result":"{}","seconds":{:.2f},"boxes":{},"kills":{},)"
            R"("waveSize":{},"coins":{},"coinsEarned":{},"diamonds":{},"meleeDamage":{},)"
            R"("evolutionLevel":{},)"
            R"("upgradesBought":{},"cardsBought":{},"statsBought":{},"cardsEquipped":{},)"
            R"("timedOut":{}}})",
            r.attempt, r.level, result, r.seconds, r.boxes, r.kills, r.waveSize, r.coins,
            r.coinsEarned, r.diamonds, r.meleeDamage, r.evolutionLevel, r.upgradesBought,
            r.cardsBought, r.statsBought, r.cardsEquipped, r.timedOut ? "true" : "false");
    // The sign is printed for gains too: 120 earned shows as (+120), and a net loss of 70 as
    // (-70).
    return fmt::format(
        "attempt {:>3}  level {:>3}  {:<4}  {:6.1f} s  boxes {:>2}  kills {:>3}/{:<3}  coins {:>6} "
        "({:+})  diamonds {:>4}  melee {:>4}  evolution {}  upgrades {}  cards {} stats {} "
        "equipped {}{}",
        r.attempt, r.level, result, r.seconds, r.boxes, r.kills, r.waveSize, r.coins, r.coinsEarned,
        r.diamonds, r.meleeDamage, r.evolutionLevel, r.upgradesBought, r.cardsBought, r.statsBought,
        r.cardsEquipped, r.timedOut ? "  (timed out)" : "");
}

std::optional<AttemptReport> ParseReportJson(std::string_view line) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so returns none.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    AttemptReport r;
    bool ok = true;
    // Converts to the type of the field it fills. A missing or non-numeric key only clears ok, and
    // the report is rejected once after all the keys are read.
    auto number = [&](const char* key, auto& out) {
        if (j.contains(key) && j[key].is_number())
            out = j[key].get<std::decay_t<decltype(out)>>();
        else
            ok = false;
    };
    number("attempt", r.attempt);
    number("level", r.level);
    number("seconds", r.seconds);
    number("boxes", r.boxes);
    number("kills", r.kills);
    number("waveSize", r.waveSize);
    number("coins", r.coins);
    number("coinsEarned", r.coinsEarned);
    number("diamonds", r.diamonds);
    number("meleeDamage", r.meleeDamage);
    number("evolutionLevel", r.evolutionLevel);
    number("upgradesBought", r.upgradesBought);
    number("cardsBought", r.cardsBought);
    number("statsBought", r.statsBought);
    number("cardsEquipped", r.cardsEquipped);
    if (!ok || !j.contains("result") || !j["result"].is_string() || !j.contains("timedOut") ||
        !j["timedOut"].is_boolean())
        return std::nullopt;
    // Any string other than "won" counts as lost; it does not reject the line.
    r.won = j["result"] == "won";
    r.timedOut = j["timedOut"].get<bool>();
    return r;
}

}  // namespace app::sim
