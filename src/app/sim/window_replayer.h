#pragma once
// A replay played in the desktop window, at normal speed, with a pause. The window build
// registers the player at start-up; without one, `lootwave replay --window` is refused.
#include "app/sim/replay.h"
#include "app/sim/sim_options.h"

#include <functional>

namespace app::sim {

/// Plays `replay` in a window; the exit code.
using WindowReplayer = std::function<int(const Replay& replay, const ReplayOptions& options)>;

void SetWindowReplayer(WindowReplayer player);
/// The registered player; empty in a build without a window.
const WindowReplayer& TheWindowReplayer();

}  // namespace app::sim
