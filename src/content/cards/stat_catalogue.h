#pragma once
// The authored stat catalogue and the stat shop's tuning (prices, price steps, how the values
// read on the tiles).
#include "stats/stats_db.h"

#include <memory>
#include <string>
#include <vector>

namespace content::cards {

/// One tile of the stat shop.
struct StatShopEntry {
    Vardo::Stats::StatTypes type;
    float price;
    /// Added to the price after each purchase; it is the unit's offset, so it is added to
    /// the shown values too.
    float priceStep;
    std::string prefix;
    std::string suffix;
    float textMultiplier;
    /// Press-and-hold buy button instead of an ordinary one.
    bool holdToBuy;
};

/// A fresh catalogue: Attack, Defence and Income.
std::shared_ptr<Vardo::Stats::StatsDB> BuildStatCatalogue();
/// The shop's tiles in display order.
const std::vector<StatShopEntry>& StatShopTuning();

}  // namespace content::cards
