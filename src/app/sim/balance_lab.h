#pragma once
// The balance lab: `lootwave balance` plays N runs (seeds 1 to N) of M attempts each with the
// bot, each run in a process of its own on a fresh data folder, J runs at a time, and writes
// what came of them: attempts.csv (one row per attempt), levels.csv (one row per level),
// balance.svg (win rate and median seconds by level, with the goal bands) and goals.txt (the
// difficulty goals, met or not). The same arguments give byte-identical CSV files.
#include "app/sim/sim_options.h"

#include <cstdio>

namespace app::sim {

/// Runs the lab; progress goes to `progress` (a bar when it is a terminal, else a line every
/// tenth). The exit code: 0, or 1 when a run failed or logged an error it should not have.
int RunBalance(const BalanceOptions& options, std::FILE* progress);

}  // namespace app::sim
