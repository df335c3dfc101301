#pragma once
// One line of the runner's report: how an attempt went.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app::sim {

struct AttemptReport {
    int attempt = 0;
    /// The level number shown on screen when the attempt began.
    int level = 0;
    bool won = false;
    /// Game seconds from the tap to start to the result panel.
    float seconds = 0;
    int boxes = 0;
    int kills = 0;
    int waveSize = 0;
    /// The coin balance when the result panel showed, and what the attempt earned.
    int64_t coins = 0;
    int64_t coinsEarned = 0;
    /// The diamond balance when the result panel showed (diamonds are earned in the arena).
    int64_t diamonds = 0;
    float meleeDamage = 0;
    /// The highest evolution level reached during the attempt.
    int evolutionLevel = 0;
    int upgradesBought = 0;
    /// On the card and stat screens before the tap: cards from the packs bought, stat
    /// upgrades bought and cards put into equip slots.
    int cardsBought = 0;
    int statsBought = 0;
    int cardsEquipped = 0;
    /// The attempt ran out of time without a result (it counts as lost).
    bool timedOut = false;
};

enum class ReportFormat { Text, Json };

/// The attempt as one line (no line break).
std::string FormatReport(const AttemptReport& report, ReportFormat format);
/// The JSON line back into a report; none when it is not one.
std::optional<AttemptReport> ParseReportJson(std::string_view line);

}  // namespace app::sim
