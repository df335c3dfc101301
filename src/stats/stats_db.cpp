/*
 * Finds a stat by linear search, skipping empty entries in the catalogue.
 */
#include "stats/stats_db.h"

namespace Vardo::Stats {

StatPtr StatsDB::GetStat(StatTypes statType) const {
    for (const StatPtr& s : stats)
        if (s && s->statType == statType) return s;
    return nullptr;
}

}  // namespace Vardo::Stats
