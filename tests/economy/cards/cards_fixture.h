#pragma once
// A level-like scene with the wallet and the card and stat screens built into its canvas, on
// a catalogue the test chooses. Cards of the test catalogue get per-level damage 10, 11, 12...
#include "content/cards/card_screens.h"
#include "economy/cards/card_behaviour.h"
#include "economy/cards/card_panel.h"
#include "economy/cards/cards_handler.h"
#include "persistence/save_load_manager.h"
#include "persistence/serialized_list.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "support/wallet_scene.h"
#include "ui/info_panel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cards_test {

using namespace platform;
using namespace Vardo::Cards;
using content::cards::CardScreens;
using content::cards::CardScreensConfig;
using testing_support::TestWorld;

inline const std::string kName = "TestCards";

/// `rarities.size()` cards named "C0", "C1"...
inline std::shared_ptr<CardDB> MakeCatalogue(std::vector<CardRarity> rarities) {
    std::vector<CardPtr> cards;
    for (size_t i = 0; i < rarities.size(); ++i)
        cards.push_back(std::make_shared<Card>(fmt::format("C{}", i), "", rarities[i],
                                               CardStatType::damage, std::vector<float>{10, 11, 12},
                                               std::vector<float>{}, std::vector<float>{}, 0, 0,
                                               Sprite()));
    return std::make_shared<CardDB>(kName, std::move(cards));
}

inline std::shared_ptr<CardDB> Commons(int n) {
    return MakeCatalogue(std::vector<CardRarity>(static_cast<size_t>(n), CardRarity::Common));
}

inline CardScreensConfig Config(std::shared_ptr<CardDB> catalogue) {
    CardScreensConfig c;
    c.catalogue = std::move(catalogue);
    return c;
}

class CardsWorld {
public:
    /// `seed` runs once the preference store is there and before anything is built: what an
    /// earlier run would have stored.
    explicit CardsWorld(CardScreensConfig config = Config(Commons(6)),
                        std::function<void()> seed = nullptr, EngineConfig engine = {})
        : world(engine) {
        if (seed) seed();
        w = wallet_test::BuildWalletScene(world.scene());
        Scene& s = world.scene();
        s.BeginBuild();
        screens = content::cards::BuildCardScreens(s, w.canvas->transform(), config);
        s.EndBuild();
        // the wallet scene's canvas is awake already: wake what was built under it
        const std::vector<Transform*> built = w.canvas->transform().children();
        for (Transform* t : built) s.Wake(t->sceneObject());
        world.Step();
        wallet_test::FitUICamera(w);
    }

    CardsHandler& cards() { return *screens.cards; }
    CardPanel& panel() { return *screens.cardPanel; }
    CardPtr card(int i) { return cards().GetCard(i); }
    CardBehaviour& view(int i) { return *cards().spawnedCards[static_cast<size_t>(i)]; }
    CardsHandler::EquipSlot& slot(int i) { return cards().equipSlots[static_cast<size_t>(i)]; }
    void Gems(int64_t amount) {
        w.wallet->UpdateCurrency(amount, CurrencyTypes::Gem, false, false);
    }

    /// Lets the purchase sequence reveal its cards (real time) and stop at the close button.
    void RevealAll() {
        world.StepUntil([&] { return screens.purchasePanelClose->sceneObject().activeSelf(); }, 30);
    }
    /// Closes the purchase panel and runs the sequence to its end.
    void ClosePurchase() {
        cards().CloseBoughtCardPanel();
        world.StepSeconds(0.4f);
    }

    TestWorld world;
    wallet_test::WalletScene w;
    CardScreens screens;
};

inline void SaveUnits(std::vector<Card::SaveUnit> units) {
    Vardo::Helpers::SerializedList<Card::SaveUnit>(std::move(units))
        .Save(kName + SaveLoadManager::cardLevels);
}
inline void SaveEquipped(std::vector<int> ids) {
    Vardo::Helpers::SerializedList<int>(std::move(ids))
        .Save(kName + SaveLoadManager::equippedCards);
}
inline std::vector<int> SavedEquipped() {
    Vardo::Helpers::SerializedList<int> l;
    l.Load(kName + SaveLoadManager::equippedCards);
    return l.list;
}

}  // namespace cards_test
