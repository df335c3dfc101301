#pragma once
// The stat catalogue: one shared Stat per stat type.
#include "stats/stat.h"

#include <vector>

namespace Vardo::Stats {

class StatsDB {
public:
    std::vector<StatPtr> stats;

    StatsDB() = default;
    explicit StatsDB(std::vector<StatPtr> entries) : stats(std::move(entries)) {}

    /// The first entry of that type; none when the catalogue lacks it.
    StatPtr GetStat(StatTypes statType) const;
};

}  // namespace Vardo::Stats
