#pragma once
// The card and stat screens, built into a level's canvas. This is the entry point for the
// level scene's builder:
//
//     content::cards::CardScreens screens =
//         content::cards::BuildCardScreens(scene, canvas.transform(), {});
//     // show screens.openButton on the start screen (re-parent it there if wanted)
//
// It builds, under `canvasRoot`: the hub screen (hidden until `openButton` is pressed) with a
// CARDS page (shop level bar, equip slots, the scrolling collection grid, two pack buttons) and
// a STATS page (Attack, Defence and Income tiles), the purchase panel, the card detail panel
// and the information panel; and, on always-active objects, the CardsHandler, StatsHandler,
// CardPanel and InfoPanel components. `closeButton` hides the hub again (and cancels a pending
// equip choice), back to whatever screen was showing.
//
// Needs a CurrenciesHandler in the same scene (the level's wallet) with the pack currency and
// Coins (the stat upgrades' currency); the components find it on their first frame. Call it inside
// the scene build (objects stay dormant until the scene wakes them).
#include "economy/cards/card_db.h"
#include "persistence/currency_types.h"
#include "platform/core.h"
#include "stats/stats_db.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Button;
}
class InfoPanel;
namespace Vardo::Cards {
class CardPanel;
class CardsHandler;
}  // namespace Vardo::Cards
namespace Vardo::Stats {
class StatsHandler;
}

namespace content::cards {

struct CardScreensConfig {
    /// The card catalogue; none builds the authored one.
    std::shared_ptr<Vardo::Cards::CardDB> catalogue;
    /// The stat catalogue; none builds the authored one.
    std::shared_ptr<Vardo::Stats::StatsDB> stats;
    /// Per equip slot, the displayed level number from which it is unlocked (the lock label
    /// shows the same number).
    std::vector<int> slotUnlockLevels{1, 3, 5, 8};
    /// What the packs are paid in (the pack buttons show its icon).
    CurrencyTypes cardCurrency = CurrencyTypes::Gem;
    int32_t packAmount1 = 1;
    int32_t packAmount2 = 10;
    int64_t packPrice1 = 100;
    int64_t packPrice2 = 900;
    /// Spread of the random pick and its centre at the top shop level, as catalogue fractions.
    float randomRange = 0.15f;
    float maxBoughtCardPosition = 0.85f;
    /// Where the open button goes; none puts it at the lower left of `canvasRoot`.
    platform::Transform* openButtonParent = nullptr;
    /// A scene the hub's ARENA button opens (the tap-combat arena that pays diamonds); none
    /// when negative, and the top bar has no such button.
    int arenaScene = -1;
    /// Shown exactly while the screens are open: the level's strip behind its counters.
    platform::SceneObject* header = nullptr;
};

/// What the level (and a test or the bot) needs to reach.
struct CardScreens {
    platform::Ref<platform::Button> openButton;
    platform::Ref<platform::SceneObject> hub;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::Button> cardsTab;
    platform::Ref<platform::Button> statsTab;
    /// Opens the arena scene; none unless the config names one.
    platform::Ref<platform::Button> arenaButton;
    platform::Ref<platform::SceneObject> collectionPage;
    platform::Ref<platform::SceneObject> statPage;
    platform::Ref<platform::Button> packButton1;
    platform::Ref<platform::Button> packButton2;
    std::vector<platform::Ref<platform::Button>> slotButtons;
    platform::Ref<platform::Button> purchasePanelClose;
    platform::Ref<platform::Button> cancelEquipButton;
    platform::Ref<platform::Button> cardPanelEquip;
    platform::Ref<platform::Button> cardPanelUnequip;
    platform::Ref<platform::Button> cardPanelEnhance;
    platform::Ref<platform::Button> cardPanelClose;
    platform::Ref<platform::Button> infoPanelClose;
    /// Per stat tile, in StatShopTuning order: the ordinary buy button or the hold button's
    /// object.
    std::vector<platform::Ref<platform::SceneObject>> statBuyButtons;
    platform::Ref<Vardo::Cards::CardsHandler> cards;
    platform::Ref<Vardo::Stats::StatsHandler> stats;
    platform::Ref<Vardo::Cards::CardPanel> cardPanel;
    platform::Ref<InfoPanel> infoPanel;
};

CardScreens BuildCardScreens(platform::Scene& scene, platform::Transform& canvasRoot,
                             const CardScreensConfig& config = {});

}  // namespace content::cards
