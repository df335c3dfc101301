/*
 * Holds the player in a function-local static, so registering it during static initialisation
 * finds it already constructed.
 */
#include "app/sim/window_replayer.h"

namespace app::sim {

namespace {
WindowReplayer& Slot() {
    static WindowReplayer player;
    return player;
}
}  // namespace

void SetWindowReplayer(WindowReplayer player) {
    Slot() = std::move(player);
}

const WindowReplayer& TheWindowReplayer() {
    return Slot();
}

}  // namespace app::sim
