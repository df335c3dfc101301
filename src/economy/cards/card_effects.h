#pragma once
// What the equipped cards do in a level. Every card in an unlocked equip slot acts at its
// level, through each stat kind it shows:
//   Damage  — added to each melee blow of the character (before the Attack stat scales it);
//   Defence — each blow the character takes is cut by that percent (cards multiply; a card
//             blocks at most kMaxDefence percent);
//   Effect  — that percent more coins for every kill.
// Duration and cool-down have no effect in the level. Read at the moment of the blow or the
// payment, so a card equipped before the tap counts at once. With no collection in the scene
// every bonus is nothing.
#include "economy/cards/card.h"

#include <string>

namespace Vardo::Cards {

class CardEffects {
public:
    static constexpr float kMaxDefence = 90;

    /// Melee damage added by the equipped cards.
    static float MeleeBonus();
    /// Factor on each blow the character takes (1 with no defence card).
    static float DamageTakenFactor();
    /// Factor on the coins a kill pays (1 with no effect card).
    static float CoinFactor();
    /// "In the level: +5.0 melee damage, -4% damage taken": what `card` does at its level;
    /// "In the level: no effect" for a card without damage, defence or effect.
    static std::string LevelText(const Card& card);
};

}  // namespace Vardo::Cards
