#pragma once
// What the permanent stats do in a level. Each factor is read from the number the stat's tile
// shows (its value with the tile's multiplier and offset), so the tile's description can state
// the rule in the player's own numbers:
//   Attack A  — the character's melee and gun damage × A / 100 (Attack 105.0 hits × 1.05);
//   Defence D — each blow the character takes × (100 − D) / 100 (Defence 20.0% takes × 0.8);
//   Income I  — the coins a kill pays, and the level prize shown, × I / 100.
// Read at the moment of the hit or the payment, so a stat bought before the tap counts at once.
// Without a stat shop in the scene, or without a tile for the stat, a factor is 1.
#include "stats/stat_types.h"

namespace Vardo::Stats {

class StatEffects {
public:
    /// Defence shown at or above this blocks no more: a blow always takes a tenth.
    static constexpr float kMaxDefence = 90;

    static float DamageFactor();
    static float DamageTakenFactor();
    static float IncomeFactor();
};

}  // namespace Vardo::Stats
