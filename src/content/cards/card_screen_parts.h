#pragma once
// The pieces BuildCardScreens puts together (internal to the card content).
#include "content/cards/card_screens.h"

namespace Vardo::Cards {
class CardsHandler;
}

namespace content::cards {

/// The template of every card tile (collection grid and purchase panel).
platform::Prefab CardViewPrefab();

/// The CARDS page: shop level, equip slots, grid, pack buttons; wires the handler's fields.
void BuildCollectionPage(platform::Scene& s, platform::Transform& page,
                         Vardo::Cards::CardsHandler& handler, const CardScreensConfig& config,
                         CardScreens& out);
/// The purchase panel over everything; wires the handler's panel fields.
void BuildPurchasePanel(platform::Scene& s, platform::Transform& overlay,
                        Vardo::Cards::CardsHandler& handler, CardScreens& out);
/// The card detail panel (its component on `host`, which stays active).
void BuildCardPanel(platform::Scene& s, platform::SceneObject& host, CardScreens& out);
/// The information panel (its component on `host`, which stays active).
void BuildInfoPanel(platform::Scene& s, platform::SceneObject& host, CardScreens& out);
/// The STATS page: one tile per StatShopTuning entry; the handler gets the units.
void BuildStatPage(platform::Scene& s, platform::Transform& page,
                   Vardo::Stats::StatsHandler& handler, CardScreens& out);

}  // namespace content::cards
