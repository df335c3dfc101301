// Card tiles and the card panel.
#include "cards_fixture.h"
#include "economy/cards/card_effects.h"

namespace cards_test {
namespace {

// The order of the cards fixes the IDs used below: Blade is card 0, Wall is card 1 and Charm is
// card 2. Blade has only damage and Wall only defence, while Charm combines effect and count, so a
// stat shown for the wrong kind stands out. The vectors hold one value per level, counted from
// level 0.
std::shared_ptr<CardDB> ViewCatalogue() {
    std::vector<CardPtr> cards;
    cards.push_back(std::make_shared<Card>(
        "Blade", "Sharp.", CardRarity::Rare, CardStatType::damage, std::vector<float>{1500, 1600},
        std::vector<float>{}, std::vector<float>{}, 0, 0, Sprite()));
    cards.push_back(std::make_shared<Card>(
        "Wall", "Solid.", CardRarity::Epic, CardStatType::defence, std::vector<float>{},
        std::vector<float>{12.25f}, std::vector<float>{}, 0, 0, Sprite()));
    cards.push_back(std::make_shared<Card>(
        "Charm", "Lucky.", CardRarity::Common, CardStatType::effect | CardStatType::count,
        std::vector<float>{}, std::vector<float>{}, std::vector<float>{3}, 0, 0, Sprite()));
    return std::make_shared<CardDB>(kName, std::move(cards));
}

class Views : public ::testing::Test {
protected:
    // The seed runs before the screens are built, so the cards load these units at start-up. A
    // unit is ID, copies, level: Wall has neither copies nor a level and counts as never obtained,
    // while Charm has copies at level 0.
    Views() : c(Config(ViewCatalogue()), [] { SaveUnits({{0, 3, 1}, {1, 0, 0}, {2, 4, 0}}); }) {}
    // Returns a reference to the panel's own row, so a test can change isUsingUnitText and the
    // panel will use it. A missing row throws, which fails the test instead of passing a null on.
    CardPanel::Stat& Row(CardStatType type) {
        for (CardPanel::Stat& s : c.panel().stats)
            if (s.type == type) return s;
        throw std::logic_error("no row");
    }
    CardsWorld c;
};

TEST_F(Views, ANeverObtainedCardShowsItsLockAndOffersNothing) {
    CardBehaviour& tile = c.view(1);
    EXPECT_TRUE(tile.lockCover->activeSelf());
    EXPECT_FALSE(tile.upgradeHodler->activeSelf());
    // The rarity picks the object by index: Epic lights entry 3 here, and Rare lights entry 2 on
    // the panel in the next test.
    EXPECT_TRUE(tile.rarenesses[3]->activeSelf());
    EXPECT_FALSE(tile.rarenesses[0]->activeSelf());
    // The panel still opens for a card the player does not own; only its actions are turned off.
    c.panel().ShowPanel(c.card(1), c.cards());
    EXPECT_FALSE(c.screens.cardPanelEquip->interactable());
    EXPECT_FALSE(c.panel().upgradeHolder->activeSelf());
    EXPECT_FALSE(c.screens.cardPanelEnhance->interactable());
}

TEST_F(Views, MissingCopiesShowProgressAndKeepEnhanceOff) {
    // card 0: level 1 (shown 2), 3 copies, the next level costs 4
    CardBehaviour& tile = c.view(0);
    EXPECT_FALSE(tile.lockCover->activeSelf());
    EXPECT_EQ(tile.upgradeText->text, "3/4");
    EXPECT_FLOAT_EQ(tile.upgradeSlider->value(), 0.75f);
    EXPECT_TRUE(tile.normalUpgrade->activeSelf());
    EXPECT_FALSE(tile.readyToUpgrade->activeSelf());
    EXPECT_EQ(tile.levelText->text, "2");
    c.panel().ShowPanel(c.card(0), c.cards());
    EXPECT_FALSE(c.screens.cardPanelEnhance->interactable());
    EXPECT_TRUE(c.panel().upgradeNormalHolder->activeSelf());
    EXPECT_FALSE(c.panel().upgradeFullHolder->activeSelf());
    EXPECT_EQ(c.panel().upgradeCardCountText->text, "3/4");
    EXPECT_FLOAT_EQ(c.panel().upgradeCardSlider->value(), 0.75f);
    EXPECT_TRUE(c.screens.cardPanelEquip->interactable());
    EXPECT_EQ(c.panel().nameText->text, "Blade");
    EXPECT_EQ(c.panel().levelText->text, "2");
    EXPECT_TRUE(c.panel().iconBGs[2]->activeSelf());
    EXPECT_TRUE(c.panel().nameBGs[2]->activeSelf());
    EXPECT_FALSE(c.panel().iconBGs[0]->activeSelf());
}

TEST_F(Views, EnhancingAReadyCardSpendsItsCopiesPlaysTheEffectAndSaves) {
    CardPtr charm = c.card(2);  // level 0, 4 copies; the first level costs 2, then 4
    // Load replaces the card's state directly. At level 1 the next level costs 4, so 4 copies are
    // exactly enough.
    charm->Load(Card::SaveUnit(2, 4, 1));
    // Redraws the tiles from the changed card before the tile is read.
    c.cards().UpdateUI();
    EXPECT_TRUE(c.view(2).readyToUpgrade->activeSelf());
    c.panel().ShowPanel(charm, c.cards());
    EXPECT_TRUE(c.panel().upgradeFullHolder->activeSelf());
    EXPECT_FALSE(c.panel().upgradeNormalHolder->activeSelf());
    ASSERT_TRUE(c.screens.cardPanelEnhance->interactable());
    // Goes through the button's listeners, as a tap would, so the wiring between button and panel
    // is tested too.
    c.screens.cardPanelEnhance->onClick.Invoke();
    EXPECT_EQ(charm->CardCount(), 0);
    EXPECT_EQ(charm->Level(), 2);
    EXPECT_TRUE(c.panel().upgradeFX->isPlaying());
    // The 4 copies paid for level 2, and the following level costs 6. Panel and tile must both
    // show it without being reopened.
    EXPECT_EQ(c.panel().upgradeCardCountText->text, "0/6");
    EXPECT_EQ(c.view(2).upgradeText->text, "0/6");
    EXPECT_FALSE(c.screens.cardPanelEnhance->interactable());
    // Reads the stored list back under the key that SaveUnits writes, so the check is on what was
    // saved and not on the card in memory.
    Vardo::Helpers::SerializedList<Card::SaveUnit> saved;
    saved.Load(kName + SaveLoadManager::cardLevels);
    ASSERT_EQ(saved.Count(), 3);
    EXPECT_EQ(saved[2], Card::SaveUnit(2, 0, 2));
}

TEST_F(Views, StatRowsShowOnlyTheKindsTheCardHas) {
    // With unit text 1600 is shortened to 1.6K; without it the same value is written in full with
    // one decimal.
    Row(CardStatType::damage).isUsingUnitText = true;
    c.panel().ShowPanel(c.card(0), c.cards());
    EXPECT_TRUE(Row(CardStatType::damage).gameObject->activeSelf());
    EXPECT_EQ(Row(CardStatType::damage).valueText->text, "1.6K") << "level 1 of [1500, 1600]";
    EXPECT_FALSE(Row(CardStatType::defence).gameObject->activeSelf());
    Row(CardStatType::damage).isUsingUnitText = false;
    // Redraws the open panel for the same card, so the new format shows without another ShowPanel.
    c.panel().UpdateUI();
    EXPECT_EQ(Row(CardStatType::damage).valueText->text, "1600.0");

    c.panel().ShowPanel(c.card(1), c.cards());
    EXPECT_FALSE(Row(CardStatType::damage).gameObject->activeSelf()) << "defence only";
    // 12.25 is exact in binary, so this is a true tie. Rounding halves to even would give 12.2.
    EXPECT_EQ(Row(CardStatType::defence).valueText->text, "12.3") << "halves away from zero";

    // a count row on a card that has count: shown, with no value of its own
    CardPanel::Stat count;
    // This row is built by hand and given to Set directly, apart from the panel's own rows.
    count.type = CardStatType::count;
    SceneObject& row = c.world.Create("CountRow");
    // Starts hidden, so that the row can only become visible through Set.
    row.SetActive(false);
    count.gameObject = &row;
    count.valueText = &c.world.Create("CountValue").AddComponent<TextLabel>();
    // Old text is put in first to prove that Set clears it, as an untouched new label might be
    // empty anyway.
    count.valueText->text = "stale";
    count.Set(*c.card(2));
    EXPECT_TRUE(row.activeSelf());
    EXPECT_EQ(count.valueText->text, "");
    row.SetActive(false);
    count.Set(*c.card(0));
    EXPECT_FALSE(row.activeSelf());
}

TEST_F(Views, ThePanelSaysWhatTheCardDoesInTheLevelAtItsLevel) {
    // Each text uses the value at the card's saved level: Blade at level 1 gives 1600, Wall at
    // level 0 gives 12.25 shown as 12.3, and Charm at level 0 gives 3.
    const std::pair<int, const char*> cases[] = {
        {0, "In the level: +1600 melee damage"},
        {1, "In the level: -12.3% damage taken"},
        {2, "In the level: +3% coins per kill"},
    };
    for (const auto& [card, text] : cases) {
        c.panel().ShowPanel(c.card(card), c.cards());
        ASSERT_TRUE(c.panel().levelEffectText);
        EXPECT_EQ(c.panel().levelEffectText->text, text) << "card " << card;
    }
    // A card without damage, defence or effect says so rather than promising anything.
    auto boots = std::make_shared<Card>(
        "Boots", "Fast.", CardRarity::Common, CardStatType::duration | CardStatType::coolDown,
        std::vector<float>{}, std::vector<float>{}, std::vector<float>{}, 3, 12, Sprite());
    // LevelText needs only the card, so Boots can be checked without being in a catalogue or on a
    // panel.
    EXPECT_EQ(Vardo::Cards::CardEffects::LevelText(*boots), "In the level: no effect");
}

TEST_F(Views, ThePanelClosesOnRealTimeWhileTheGameIsPaused) {
    c.panel().ShowPanel(c.card(0), c.cards());
    EXPECT_TRUE(c.panel().frame->activeSelf());
    EXPECT_TRUE(c.panel().anim->GetBool("show"));
    // Scaled time stands still from here on, so a closing delay that counted it would never end.
    Time::SetTimeScale(0);
    c.screens.cardPanelClose->onClick.Invoke();
    // The panel counts as closed at once, although its frame stays visible until the delay is
    // over.
    EXPECT_FALSE(c.panel().IsActive());
    EXPECT_TRUE(c.panel().frame->activeSelf()) << "the hide animation plays first";
    c.world.StepSeconds(0.05f);
    EXPECT_TRUE(c.panel().frame->activeSelf());
    // The steps add up to 0.15 s, so the frame has to go somewhere between 0.05 s and 0.15 s of
    // real time.
    c.world.StepSeconds(0.1f);
    EXPECT_FALSE(c.panel().frame->activeSelf());
    // The scale is set through a static call and does not belong to this scene, so it is put back.
    Time::SetTimeScale(1);
}

TEST_F(Views, TilesInThePurchasePanelShowOnlyTheCard) {
    // 100 gems is exactly the price of the small pack, which holds one card.
    c.Gems(100);
    c.cards().Purchase(0);
    c.RevealAll();
    ASSERT_EQ(c.cards().boughtCardHolder->childCount(), 1);
    CardBehaviour* tile =
        c.cards().boughtCardHolder->GetChild(0)->sceneObject().GetComponent<CardBehaviour>();
    ASSERT_NE(tile, nullptr);
    // The pick is random and its copy is only added on closing, so this may be the unowned Wall.
    // The tile must look the same whichever card it shows.
    EXPECT_FALSE(tile->lockCover->activeSelf());
    EXPECT_FALSE(tile->upgradeHodler->activeSelf());
    EXPECT_FALSE(tile->levelText->sceneObject().activeSelf());
    EXPECT_FALSE(tile->equippedCover->activeSelf());
    for (auto& o : tile->hideObjectsWhenItsBought) EXPECT_FALSE(o->activeSelf());
}

}  // namespace
}  // namespace cards_test
