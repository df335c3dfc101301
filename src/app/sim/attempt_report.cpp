#include "app/sim/attempt_report.h"

#include <fmt/format.h>

namespace app::sim {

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
    return fmt::format(
        "attempt {:>3}  level {:>3}  {:<4}  {:6.1f} s  boxes {:>2}  kills {:>3}/{:<3}  coins {:>6} "
        "({:+})  diamonds {:>4}  melee {:>4}  evolution {}  upgrades {}  cards {} stats {} "
        "equipped {}{}",
        r.attempt, r.level, result, r.seconds, r.boxes, r.kills, r.waveSize, r.coins, r.coinsEarned,
        r.diamonds, r.meleeDamage, r.evolutionLevel, r.upgradesBought, r.cardsBought, r.statsBought,
        r.cardsEquipped, r.timedOut ? "  (timed out)" : "");
}

}  // namespace app::sim
