// Equip slots: locks by the displayed level, the two-step equip interaction, unequip, the
// equipped list and the reminder rules.
#include "cards_fixture.h"

namespace cards_test {
namespace {

/// Six commons, the first four owned; three slots unlocking at displayed levels 1, 1 and 5.
class Equip : public ::testing::Test {
protected:
    // Static, because it is called to construct c, before the fixture's own members are ready.
    static CardScreensConfig ThreeSlots() {
        CardScreensConfig c = Config(Commons(6));
        c.slotUnlockLevels = {1, 1, 5};
        return c;
    }
    // Cards 4 and 5 have no entry and stay unowned. Card 2 is at stored level 1, which the screens
    // show as 2.
    Equip() : c(ThreeSlots(), [] { SaveUnits({{0, 1, 0}, {1, 1, 0}, {2, 3, 1}, {3, 1, 0}}); }) {
        // Added after the world is built, so notifications from loading are not counted.
        c.cards().OnCardChanged.AddListener([this] { ++notifications; });
        c.screens.openButton->onClick.Invoke();  // the player is on the collection screen
        c.world.Step();
    }
    /// The full interaction: equip button, then a tap on slot `i`.
    void EquipInto(int card, int i) {
        c.cards().EquipItem(c.card(card));
        // The button and the tap come in separate frames, as they would from a player.
        c.world.Step();
        c.cards().EquippedItemSlot(i);
        // Lets the interaction run to its end, so callers can check slots and saved data straight
        // away.
        c.world.Step(2);
    }
    CardsWorld c;
    int notifications = 0;
};

TEST_F(Equip, SlotsLockByTheDisplayedLevelAndTheLabelShowsTheSameNumber) {
    EXPECT_FALSE(c.slot(0).IsLocked());
    EXPECT_TRUE(c.slot(2).IsLocked());
    EXPECT_TRUE(c.slot(2).lockCover->activeSelf());
    EXPECT_FALSE(c.slot(0).lockCover->activeSelf());
    EXPECT_EQ(c.slot(2).lockedText->text, "Unlocks at 5");
    // The displayed level starts at 1, so four increases reach the 5 that slot 2 asks for.
    for (int i = 0; i < 4; ++i) SaveLoadManager::IncreaseFakeLevel();  // shown level 5
    // Makes the slots compare themselves with the new level.
    c.cards().CheckUnlockedSlots();
    EXPECT_FALSE(c.slot(2).IsLocked());
    EXPECT_FALSE(c.slot(2).lockCover->activeSelf());
}

TEST_F(Equip, WithAnUnlockedSlotThereIsSpace) {
    EXPECT_TRUE(c.cards().IsThereSpace());
}

TEST_F(Equip, TheTwoStepsShakeTheUnlockedSlotsOutOfStepAndEquipIntoTheTappedSlot) {
    CardsHandler& h = c.cards();
    // The first step only marks the card as pending and switches the screen over; nothing is
    // equipped until a slot is tapped.
    h.EquipItem(c.card(2));
    EXPECT_TRUE(CardsHandler::IsEquipping);
    EXPECT_FALSE(h.spawnedCardHolderOnUI->sceneObject().activeSelf()) << "the grid is hidden";
    EXPECT_TRUE(h.equippingCardHolder->activeSelf());
    EXPECT_EQ(h.equippingCardImage->sprite, c.card(2)->Icon());
    EXPECT_TRUE(c.slot(0).IsShaking());
    EXPECT_TRUE(c.slot(1).IsShaking());
    EXPECT_FALSE(c.slot(2).IsShaking()) << "a locked slot ignores the shake";
    // Each animator is switched off first and comes back after its delay, which is what sets the
    // slots out of step.
    EXPECT_FALSE(c.slot(0).anim->enabled());
    EXPECT_FALSE(c.slot(1).anim->enabled());
    // each animator comes back after its own random delay of at most 0.1 s of real time
    Time::SetTimeScale(0);
    // Holds the first frame in which each animator was seen enabled; -1 means not yet.
    int back[2] = {-1, -1};
    for (int frame = 1; frame <= 12; ++frame) {
        // Twelve frames of 1/120 s cover the whole 0.1 s, and frames this short can tell two
        // different delays apart.
        c.world.Step(1, 1.f / 120);
        for (int i = 0; i < 2; ++i)
            if (back[i] < 0 && c.slot(i).anim->enabled()) back[i] = frame;
    }
    Time::SetTimeScale(1);
    EXPECT_GT(back[0], 0);
    EXPECT_GT(back[1], 0);
    EXPECT_NE(back[0], back[1]) << "the slots start shaking out of step";
    EXPECT_EQ(c.slot(0).anim->currentStateName(), "Shake");

    c.panel().ShowPanel(c.card(1), h);
    EXPECT_FALSE(c.panel().IsActive()) << "no card panel while a slot is being chosen";

    h.EquippedItemSlot(2);  // locked
    c.world.Step(3);
    EXPECT_TRUE(CardsHandler::IsEquipping) << "a locked slot leaves the choice pending";
    EXPECT_TRUE(c.slot(2).IsEmpty());

    h.EquippedItemSlot(1);
    c.world.Step(2);
    EXPECT_FALSE(CardsHandler::IsEquipping);
    EXPECT_EQ(c.slot(1).CardID(), 2);
    EXPECT_TRUE(c.card(2)->IsEquipped);
    EXPECT_FALSE(c.slot(1).IsShaking());
    EXPECT_TRUE(h.spawnedCardHolderOnUI->sceneObject().activeSelf());
    EXPECT_FALSE(h.equippingCardHolder->activeSelf());
    // An icon is shown and hidden through its alpha: 1 while the slot is filled, 0 once it is
    // emptied.
    EXPECT_FLOAT_EQ(c.slot(1).icon->color.a, 1);
    EXPECT_EQ(c.slot(1).icon->sprite, c.card(2)->Icon());
    EXPECT_TRUE(c.slot(1).bgs[0]->activeSelf());
    EXPECT_EQ(c.slot(1).levelText->text, "Level 2");
    // The label's parent is what gets switched, so the label goes together with whatever surrounds
    // it.
    EXPECT_TRUE(c.slot(1).levelText->transform().parent()->sceneObject().activeSelf());
    EXPECT_TRUE(c.view(2).equippedCover->activeSelf());
    // Entries are in slot order with -1 for an empty slot, so card 2 stands second.
    EXPECT_EQ(SavedEquipped(), (std::vector<int>{-1, 2, -1}));
}

TEST_F(Equip, ReplacingACardUnequipsItAndNotifiesThreeTimes) {
    EquipInto(0, 0);
    // Drops the notifications of the first equip, leaving only those of the replacement.
    notifications = 0;
    EquipInto(1, 0);
    EXPECT_EQ(notifications, 3) << "the unequip, the equip and the end of the interaction";
    EXPECT_FALSE(c.card(0)->IsEquipped);
    EXPECT_TRUE(c.card(1)->IsEquipped);
    EXPECT_EQ(c.slot(0).CardID(), 1);
    EXPECT_EQ(SavedEquipped(), (std::vector<int>{1, -1, -1}));
}

TEST_F(Equip, InterruptingEquipsNothingAndTheScreenComesBack) {
    c.cards().EquipItem(c.card(0));
    c.world.Step();
    // Reset after EquipItem, so the one notification expected below belongs to the interruption.
    notifications = 0;
    c.cards().InterruptEquipping();
    c.world.Step(2);
    EXPECT_FALSE(CardsHandler::IsEquipping);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.slot(i).IsEmpty());
    EXPECT_FALSE(c.card(0)->IsEquipped);
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(c.cards().spawnedCardHolderOnUI->sceneObject().activeSelf());
    EXPECT_FALSE(c.slot(0).IsShaking());
}

TEST_F(Equip, UnequipEmptiesTheCardsSlotAndIgnoresACardNoSlotHolds) {
    EquipInto(3, 1);
    notifications = 0;
    // Card 0 is owned but in no slot, so the call must change nothing and notify nobody.
    c.cards().UnquipItem(c.card(0));
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(c.slot(1).CardID(), 3);
    // The clone is a different object with the same ID. The slot has to be found by ID, and the
    // flag cleared on the catalogue's own card and not just on the copy.
    c.cards().UnquipItem(c.card(3)->Clone());  // equality by ID
    EXPECT_TRUE(c.slot(1).IsEmpty());
    EXPECT_FALSE(c.card(3)->IsEquipped);
    EXPECT_FLOAT_EQ(c.slot(1).icon->color.a, 0);
    EXPECT_FALSE(c.slot(1).levelText->transform().parent()->sceneObject().activeSelf());
    EXPECT_EQ(notifications, 2) << "the slot's own and the unequip's";
    EXPECT_EQ(SavedEquipped(), (std::vector<int>{-1, -1, -1}));
}

TEST_F(Equip, EquippedCardsListNoneForAnEmptySlot) {
    EquipInto(0, 0);
    // Slot 2 has to be unlocked first, because a tap on a locked slot equips nothing.
    for (int i = 0; i < 4; ++i) SaveLoadManager::IncreaseFakeLevel();
    c.cards().CheckUnlockedSlots();
    EquipInto(2, 2);
    std::vector<CardPtr> equipped = c.cards().GetEquippedCards();
    // The list has one entry per slot and not per card, so positions match the slots and callers
    // have to expect null.
    ASSERT_EQ(equipped.size(), 3u);
    EXPECT_EQ(equipped[0], c.card(0));
    EXPECT_EQ(equipped[1], nullptr);
    EXPECT_EQ(equipped[2], c.card(2));
    EXPECT_TRUE(c.cards().IsEquippedSlotFull(0));
    EXPECT_FALSE(c.cards().IsEquippedSlotFull(1));
}

TEST_F(Equip, ATapOnAFilledSlotOpensItsCardAndAnEmptyOneOpensNothing) {
    EquipInto(2, 0);
    // Outside the equip interaction the same tap handler opens the slot's card instead of filling
    // the slot.
    c.cards().EquippedItemSlot(1);
    EXPECT_FALSE(c.panel().IsActive());
    c.cards().EquippedItemSlot(0);
    EXPECT_TRUE(c.panel().IsActive());
    EXPECT_EQ(c.panel().card(), c.card(2));
    // For an equipped card the panel swaps its equip button for the unequip one.
    EXPECT_FALSE(c.screens.cardPanelEquip->sceneObject().activeSelf());
    EXPECT_TRUE(c.screens.cardPanelUnequip->sceneObject().activeSelf());
}

TEST_F(Equip, RemindersNeedAnEmptyUnlockedSlotAndAnOwnedUnequippedCard) {
    CardsHandler& h = c.cards();
    EXPECT_TRUE(h.IsRemindable());
    EquipInto(0, 0);
    EquipInto(1, 1);
    // Cards 2 and 3 are still owned and free here, so the missing slot alone stops the reminder.
    EXPECT_FALSE(h.IsRemindable()) << "no unlocked slot is empty (the empty one is locked)";
    c.cards().UnquipItem(c.card(1));
    EXPECT_TRUE(h.IsRemindable());
    EquipInto(2, 1);
    c.cards().UnquipItem(c.card(0));
    EquipInto(3, 0);
    // Slot 0 is empty again and slot 1 holds card 2, so both conditions are met.
    c.cards().UnquipItem(c.card(3));
    // owned: 0, 1, 2, 3; equipped: 2; so 0, 1 and 3 are still free
    EXPECT_TRUE(h.IsRemindable());
}

TEST(EquipLocked, WithEverySlotLockedThereIsNoSpaceAndThePanelsEquipButtonIsOff) {
    CardScreensConfig config = Config(Commons(2));
    config.slotUnlockLevels = {2, 3};
    // Card 0 is owned, so the equip button can only be off because both slots open above the
    // displayed level 1.
    CardsWorld locked(config, [] { SaveUnits({{0, 1, 0}}); });
    EXPECT_FALSE(locked.cards().IsThereSpace());
    locked.panel().ShowPanel(locked.card(0), locked.cards());
    ASSERT_TRUE(locked.panel().IsActive());
    EXPECT_FALSE(locked.screens.cardPanelEquip->interactable());
}

TEST(EquipReminder, NotWhenEveryOwnedCardIsEquippedAndItGoesToTheFirstEmptySlot) {
    CardScreensConfig config = Config(Commons(2));
    config.slotUnlockLevels = {1, 1};
    CardsWorld all(config, [] {
        // Card 1 has no copies and no level, so it is not owned and does not count as free to
        // equip.
        SaveUnits({{0, 1, 0}, {1, 0, 0}});
        SaveEquipped({0, -1});
    });
    // Slot 1 is empty and unlocked, which leaves the lack of a free card as the only reason.
    EXPECT_FALSE(all.cards().IsRemindable()) << "every owned card is equipped";
    // The trigger does not depend on IsRemindable: it marks the slot even though that has just
    // returned false.
    all.cards().TriggerSlotRemind();
    EXPECT_TRUE(all.slot(1).anim->GetBool("reminder")) << "the first empty slot";
    EXPECT_FALSE(all.slot(0).anim->GetBool("reminder"));
}

}  // namespace
}  // namespace cards_test
