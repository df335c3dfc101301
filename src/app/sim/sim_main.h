#pragma once
// The headless entry points of the executable.
#include "app/sim/sim_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app::sim {

/// The exit code of a sim in which an attempt reached the give-up time without a result.
inline constexpr int kExitGaveUp = 3;

/// `lootwave sim ...`: plays the attempts and writes one report line per attempt to `out`.
/// The exit code: 0; 1 when errors were logged; 2 for bad arguments or a data folder the game
/// cannot start on (one line on stderr says why); kExitGaveUp when an attempt was given up.
int RunSim(const SimOptions& options, std::FILE* out);

/// `lootwave replay FILE ...`: plays a recorded attempt, headless or in the window, and writes
/// its report line to `out`. The exit code: 0 when it played as recorded, 1 when it did not
/// or the file is no replay (an error line says which), 2 for bad arguments.
int RunReplay(const ReplayOptions& options, std::FILE* out);

/// The executable's headless path: "sim", "replay" or "balance" with their options, or
/// nothing at all (a machine with no display), which plays three attempts with a text report.
int RunHeadless(const std::vector<std::string>& args);

}  // namespace app::sim
