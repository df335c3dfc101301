#pragma once
// The authored card catalogue and the look that goes with rarity: frame colours and the
// procedural icons. Later entries are rarer, so a rising shop level (which moves the random
// pick along the catalogue) makes rare cards likelier.
#include "economy/cards/card_db.h"
#include "platform/math.h"
#include "platform/ui/sprite.h"

#include <memory>
#include <string_view>

namespace content::cards {

/// Prefix of every preference key of the collection.
inline constexpr std::string_view kCatalogueName = "MainCards";

/// Common grey, uncommon green, rare blue, epic purple, legendary gold.
platform::Color RarityColor(Vardo::Cards::CardRarity rarity);
/// A darker shade of the rarity colour, for frames and name plates.
platform::Color RarityShade(Vardo::Cards::CardRarity rarity);

/// A fresh catalogue (new card records each call: every scene load owns its own).
std::shared_ptr<Vardo::Cards::CardDB> BuildCardCatalogue();

}  // namespace content::cards
