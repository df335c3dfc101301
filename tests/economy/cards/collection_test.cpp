// Collection start-up, packs and the shop level, and what survives a restart.
#include "cards_fixture.h"
#include "support/log_guard.h"

#include <limits>

#include <filesystem>

namespace cards_test {
namespace {

TEST(Collection, AFirstStartWithNoDataHasNothingOwnedAndEverySlotEmpty) {
    CardsWorld c(Config(Commons(6)));
    CardsHandler& h = c.cards();
    // Asserted, because view(i) indexes this list without a check of its own.
    ASSERT_EQ(h.spawnedCards.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Compares the pointers, so the tile must hold the very card object that the handler
        // returns.
        EXPECT_EQ(c.view(i).card(), c.card(i)) << "view i shows card i";
        EXPECT_EQ(c.card(i)->Level(), 0);
        EXPECT_EQ(c.card(i)->CardCount(), 0);
    }
    EXPECT_EQ(h.boughtCardCounter, 0);
    EXPECT_EQ(h.boughtCardLevel, 0);
    for (auto& slot : h.equipSlots) EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(h.levelText->text, "Level 1");
    EXPECT_EQ(h.boughtCardCounterText->text, "0/50");
    // Building the screens must only read the store, not write defaults into it.
    EXPECT_FALSE(Prefs::HasKey(kName + SaveLoadManager::cardLevels)) << "nothing saved yet";
}

TEST(Collection, PacksAreSoldOnlyWhenAffordableAndTheCoversFollowTheBalance) {
    CardsWorld c;
    CardsHandler& h = c.cards();
    EXPECT_EQ(h.priceText1->text, "100");
    EXPECT_EQ(h.priceText2->text, "900");
    EXPECT_FALSE(h.purchaseButton1->interactable());
    EXPECT_TRUE(h.purchaseCover1->activeSelf());
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse a
    // purchase the balance cannot pay for.
    h.Purchase(0);
    c.world.Step();
    EXPECT_FALSE(h.boughtCardPanel->activeSelf());
    EXPECT_EQ(h.boughtCardCounter, 0);

    // No step follows before the checks, so buttons and covers have to react to the balance change
    // itself.
    c.Gems(100);
    EXPECT_TRUE(h.purchaseButton1->interactable()) << "exactly the price";
    EXPECT_FALSE(h.purchaseCover1->activeSelf());
    EXPECT_FALSE(h.purchaseButton2->interactable());
    EXPECT_TRUE(h.purchaseCover2->activeSelf());
    h.Purchase(0);
    EXPECT_EQ(c.w.wallet->GetAmount(CurrencyTypes::Gem), 0);
    // Read from the store and not from the wallet, since the wallet alone would not show that the
    // payment was written.
    EXPECT_EQ(SaveLoadManager::GetCurrency("Gem"), 0) << "the payment is saved at once";
    EXPECT_EQ(h.boughtCardCounter, 1);
    EXPECT_TRUE(h.boughtCardPanel->activeSelf());
    EXPECT_FALSE(h.purchaseButton1->interactable());
}

TEST(Collection, TheShopLevelExampleFromCounter45) {
    CardsWorld c(Config(Commons(8)), [] {
        // Seeds 45 cards bought at stored shop level 0, five short of the 50 that the first level
        // needs.
        SaveLoadManager::SetCardCounter(kName + SaveLoadManager::boughtCards, 45, 0);
    });
    CardsHandler& h = c.cards();
    EXPECT_EQ(h.boughtCardCounterText->text, "45/50");
    c.Gems(900);
    h.Purchase(1);

    std::vector<std::string> texts;
    bool fxPlayed = false;
    // The condition also serves as a probe: each time it runs it notes a changed text and whether
    // the effect is playing, then ends the wait once the button appears.
    c.world.StepUntil(
        [&] {
            const std::string& t = h.boughtCardPanelText->text;
            // A text is added only when it differs from the last one, so a text that stays up for
            // many frames is listed once.
            if (texts.empty() || texts.back() != t) texts.push_back(t);
            fxPlayed = fxPlayed || h.boughtCardPanelLevelUpFx->isPlaying();
            return h.boughtCardButton->activeSelf();
        },
        10);
    // Asserted, because the range below starts at the second entry.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), "45/50") << "copied from the collection screen";
    std::vector<std::string> revealed(texts.begin() + 1, texts.end());
    std::vector<std::string> want;
    // The ten cards count from 46 to 55, and the total stays at 50 even beyond it because the
    // level is not raised until the panel closes.
    for (int n = 46; n <= 55; ++n) want.push_back(std::to_string(n) + " / 50");
    EXPECT_EQ(revealed, want);
    EXPECT_FLOAT_EQ(h.boughtCardPanelSlider->value(), 1) << "the bar fills";
    EXPECT_TRUE(fxPlayed);
    EXPECT_EQ(h.boughtCardHolder->childCount(), 10);
    EXPECT_EQ(h.boughtCardCounter, 55) << "counted at once, levelled on closing";
    EXPECT_FALSE(InfoPanel::GetInstance()->panel->activeSelf());

    c.ClosePurchase();
    // 55 less the 50 paid for the level leaves 5, and the next level needs 100.
    EXPECT_EQ(h.boughtCardCounter, 5);
    EXPECT_EQ(h.boughtCardLevel, 1);
    EXPECT_EQ(h.levelText->text, "Level 2");
    EXPECT_EQ(h.boughtCardCounterText->text, "5/100");
    InfoPanel& info = *InfoPanel::GetInstance();
    EXPECT_TRUE(info.panel->activeSelf());
    EXPECT_EQ(info.levelFromText->text, "Level 1");
    EXPECT_EQ(info.levelToText->text, "Level 2");
    EXPECT_FALSE(h.boughtCardPanel->activeSelf());
    // The stored pair is the counter first, then the shop level.
    EXPECT_EQ(SaveLoadManager::GetCardCounter(kName + SaveLoadManager::boughtCards),
              std::make_pair(5, 1));
    // Which cards come up is random, so only the sum is fixed: all eight start at 0 copies and the
    // pack adds 10.
    int copies = 0;
    for (int i = 0; i < 8; ++i) copies += c.card(i)->CardCount();
    EXPECT_EQ(copies, 10) << "the picked cards are added on closing";
}

TEST(Collection, StoredCountersAtTheTopOfTheirRangeStayThereOnAPurchase) {
    constexpr int kTop = std::numeric_limits<int>::max();
    // With a single card in the catalogue every pick lands on card 0, whose copies are already at
    // the top of int.
    CardsWorld c(Config(Commons(1)), [] {
        SaveUnits({{0, kTop, 0}});
        SaveLoadManager::SetCardCounter(kName + SaveLoadManager::boughtCards, kTop, 0);
    });
    CardsHandler& h = c.cards();
    // Read before the purchase, because the amount grows once the shop level goes up.
    const int needed = h.GetNeededCardCount();
    c.Gems(100);
    h.Purchase(0);
    EXPECT_EQ(h.boughtCardCounter, kTop) << "held at the top, not wrapped below zero";
    c.RevealAll();
    c.ClosePurchase();
    // The copy count is held at its top as well; one more copy must not wrap it to a negative
    // number.
    EXPECT_EQ(c.card(0)->CardCount(), kTop);
    EXPECT_EQ(h.boughtCardCounter, kTop - needed) << "the shop level was paid from the counter";
    EXPECT_EQ(h.boughtCardLevel, 1);
}

TEST(Collection, APurchaseWorthTwoShopLevelsRaisesOnlyOne) {
    CardScreensConfig config = Config(Commons(4));
    // 160 cards less 50 leave 110, which would also cover the 100 of the next level. One closing
    // still raises a single level and keeps the 110 in the counter.
    config.packAmount2 = 160;  // 50 for level 1 and 100 for level 2
    CardsWorld c(config);
    c.Gems(900);
    c.cards().Purchase(1);
    c.RevealAll();
    c.ClosePurchase();
    EXPECT_EQ(c.cards().boughtCardLevel, 1);
    EXPECT_EQ(c.cards().boughtCardCounter, 110);
}

TEST(Collection, ThePickFollowsTheCurveAndStaysInsideTheCatalogue) {
    CardsWorld c(Config(Commons(10)));
    CardsHandler& h = c.cards();
    struct Case {
        const char* what;
        float position, offset, range;
        int want;
    };
    // The wanted numbers match (position + offset * range) * 10, cut to a whole number and held
    // within 0 to 9. For example 0.35 + 0.5 * 0.3 is 0.5 and picks 5, while 0.9 + 1 * 0.5 is 1.4
    // and is held at 9.
    const Case cases[] = {
        {"a negative offset at position 0 picks the first card", 0, -0.5f, 0.3f, 0},
        {"centre 0.35 of 10 cards", 0.35f, 0, 0.3f, 3},
        {"offset moves the pick", 0.35f, 0.5f, 0.3f, 5},
        {"past the end picks the last card", 0.9f, 1, 0.5f, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        h.boughtCardPosition = k.position;
        // A constant curve gives the same offset for any random input, so all twenty draws have to
        // agree.
        h.randomCurve = AnimationCurve::Constant(-1, 1, k.offset);
        h.randomRange = k.range;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(h.GetRandomCardIndex(), k.want);
    }
    h.boughtCardPosition = 0.5f;
    // The offset now runs from -1 to 1 and, with range 0.5 around centre 0.5, spans the whole
    // catalogue. Both end cards must therefore turn up in 2000 draws.
    h.randomCurve = AnimationCurve::Linear(-1, -1, 1, 1);
    h.randomRange = 0.5f;
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 2000; ++i) ++seen[static_cast<size_t>(h.GetRandomCardIndex())];
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[9], 0);
}

TEST(Collection, AtTheTopShopLevelTheScreenShowsMaxAndThePanelKeepsWhatItCopied) {
    CardsWorld c(Config(Commons(4)), [] {
        // Stored level 11 is treated as the top, and the 7 in the counter is then not shown at
        // all.
        SaveLoadManager::SetCardCounter(kName + SaveLoadManager::boughtCards, 7, 11);
    });
    CardsHandler& h = c.cards();
    EXPECT_TRUE(h.IsShopLevelMaxedOut());
    EXPECT_EQ(h.levelText->text, "Level MAX");
    EXPECT_EQ(h.boughtCardCounterText->text, "");
    EXPECT_FLOAT_EQ(h.boughtCardCounterSlider->value(), 1);
    EXPECT_FLOAT_EQ(h.boughtCardPosition, h.maxBoughtCardPosition);
    c.Gems(900);
    h.Purchase(1);
    c.RevealAll();
    // The panel copied the empty text from the collection screen, and revealing cards must not
    // replace it with a count when there is no next level.
    EXPECT_EQ(h.boughtCardPanelText->text, "");
    EXPECT_FLOAT_EQ(h.boughtCardPanelSlider->value(), 1);
    EXPECT_EQ(h.boughtCardLevelText->text, "Level MAX");
}

TEST(Collection, SavedDataBeyondTheCatalogueOrTheSlotsIsIgnoredWithAWarning) {
    // Both warnings are announced before the world is built, because the saved data is loaded
    // while CardsWorld is constructed.
    testing_support::ExpectWarning(
        "CardsHandler: 5 saved card entries for a catalogue of 3; the last 2 are ignored");
    testing_support::ExpectWarning(
        "CardsHandler: equip slot 1 was saved with card 7, which the catalogue of 3 cards lacks");
    CardScreensConfig config = Config(Commons(3));
    // All four slots are open from the displayed level 1, so an empty slot here comes from the
    // saved data and not from a lock.
    config.slotUnlockLevels = {1, 1, 1, 1};
    CardsWorld c(config, [] {
        SaveUnits({{0, 2, 1}, {1, 0, 3}, {2, 5, 0}, {3, 9, 9}, {4, 9, 9}});
        SaveEquipped({2, 7});  // card 7 does not exist; slots 2 and 3 were never saved
    });
    EXPECT_TRUE(c.world.log().Contains(LogLevel::Warning, "5 saved card entries"));
    EXPECT_TRUE(c.world.log().Contains(LogLevel::Warning, "card 7"));
    EXPECT_EQ(c.card(0)->GetSaveUnit(), Card::SaveUnit(0, 2, 1));
    EXPECT_EQ(c.card(1)->GetSaveUnit(), Card::SaveUnit(1, 0, 3));
    EXPECT_EQ(c.card(2)->GetSaveUnit(), Card::SaveUnit(2, 5, 0));
    EXPECT_EQ(c.slot(0).CardID(), 2);
    EXPECT_TRUE(c.card(2)->IsEquipped);
    for (int j = 1; j < 4; ++j) EXPECT_TRUE(c.slot(j).IsEmpty()) << "slot " << j;
    c.cards().Save();
    // Save writes one entry for each slot, with -1 for an empty one. The unknown card 7 is gone
    // from the store and the two slots that had no entry now have one.
    EXPECT_EQ(SavedEquipped(), (std::vector<int>{2, -1, -1, -1}));
}

TEST(Collection, ACardSavedInTwoSlotsComesBackInTheFirstOnly) {
    testing_support::ExpectWarning(
        "CardsHandler: equip slot 2 was saved with card 1, which an earlier slot holds");
    CardScreensConfig config = Config(Commons(3));
    config.slotUnlockLevels = {1, 1, 1};
    CardsWorld c(config, [] {
        SaveUnits({{0, 1, 0}, {1, 1, 0}, {2, 0, 0}});
        SaveEquipped({1, 0, 1});
    });
    EXPECT_TRUE(c.world.log().Contains(LogLevel::Warning, "earlier slot holds"));
    EXPECT_EQ(c.slot(0).CardID(), 1);
    EXPECT_EQ(c.slot(1).CardID(), 0);
    // The first slot to name a card keeps it, so a card is never held by two slots after loading.
    EXPECT_TRUE(c.slot(2).IsEmpty());
    // Unequipping the card empties its one slot and nothing shows it any more.
    c.cards().UnquipItem(c.card(1));
    EXPECT_FALSE(c.card(1)->IsEquipped);
    for (int j : {0, 2}) EXPECT_TRUE(c.slot(j).IsEmpty()) << "slot " << j;
    EXPECT_EQ(SavedEquipped(), (std::vector<int>{-1, 0, -1}));
}

TEST(Collection, ACardSavedInASlotLockedOnThisStartStaysUnderItsCover) {
    CardScreensConfig config = Config(Commons(3));
    config.slotUnlockLevels = {1, 9};
    CardsWorld c(config, [] {
        SaveUnits({{0, 1, 0}, {1, 1, 0}, {2, 0, 0}});
        SaveEquipped({0, 1});
    });
    // The displayed level is 1 and the slot opens at 9. Locking covers the slot but does not drop
    // its saved card.
    EXPECT_TRUE(c.slot(1).IsLocked());
    EXPECT_EQ(c.slot(1).CardID(), 1);
    EXPECT_TRUE(c.slot(1).lockCover->activeSelf());
}

TEST(Collection, PurchasesAndEquipsSurviveARestartOfTheEngine) {
    // The process ID keeps test processes that run at the same time out of each other's data.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lootwave-cards-restart-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same ID may have left, which would otherwise load as
    // a previous run.
    std::filesystem::remove_all(dir);
    EngineConfig engine;
    engine.dataPath = dir.string();
    CardScreensConfig config = Config(Commons(5));
    config.slotUnlockLevels = {1, 1};
    // Declared outside both blocks, so the card states outlive the first world and can be compared
    // in the second.
    std::vector<Card::SaveUnit> before;
    {
        CardsWorld c(config, nullptr, engine);
        c.Gems(1000);
        c.cards().Purchase(1);
        c.RevealAll();
        c.ClosePurchase();
        CardPtr owned;
        // The picks are random, so the test takes the first card that the pack made owned.
        for (int i = 0; i < 5 && !owned; ++i)
            if (c.card(i)->IsOwned()) owned = c.card(i);
        ASSERT_TRUE(owned);
        c.cards().EquipItem(owned);
        // Slot 1 is chosen over slot 0, so the restart has to bring back the position as well as
        // the card.
        c.cards().EquippedItemSlot(1);
        c.world.Step(2);
        ASSERT_EQ(c.slot(1).CardID(), owned->ID());
        for (int i = 0; i < 5; ++i) before.push_back(c.card(i)->GetSaveUnit());
    }
    {
        // The first world is destroyed by now; this one shares only the data directory with it.
        CardsWorld c(config, nullptr, engine);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.card(i)->GetSaveUnit(), before[static_cast<size_t>(i)]);
        // Ten cards are below the 50 needed for a level, so the counter comes back whole.
        EXPECT_EQ(c.cards().boughtCardCounter, 10);
        EXPECT_TRUE(c.slot(0).IsEmpty());
        ASSERT_FALSE(c.slot(1).IsEmpty());
        EXPECT_TRUE(c.slot(1).card()->IsEquipped);
        // 1000 gems less the 900 paid for the large pack.
        EXPECT_EQ(c.w.wallet->GetAmount(CurrencyTypes::Gem), 100);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cards_test
