#pragma once
// The headless entry points of the executable.
#include "app/sim/sim_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app::sim {

/// `lootwave sim ...`: plays the attempts and writes one report line per attempt to `out`.
/// The exit code: 0, 1 when errors were logged, 2 for bad arguments.
int RunSim(const SimOptions& options, std::FILE* out);

/// The executable's headless path: "sim" with its options, or nothing at all (a machine with no
/// display), which plays three attempts with a text report.
int RunHeadless(const std::vector<std::string>& args);

}  // namespace app::sim
