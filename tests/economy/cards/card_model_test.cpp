// The card record, the catalogue and the level rule.
#include "cards_fixture.h"

namespace cards_test {
namespace {

/// A scene with a bare collection controller (default copy table), for the level rule.
class CardModel : public ::testing::Test {
protected:
    // No test sets a copy table, so the level rule runs on the controller's default one.
    CardModel() { handler = &world.Create("Cards").AddComponent<CardsHandler>(); }
    // The constructor takes no level or copies, so they are put in through Load, as a saved
    // collection would do it. Levels count from 0.
    CardPtr Make(CardRarity rarity, int level, int copies, std::vector<float> damage = {5, 7, 9}) {
        auto c = std::make_shared<Card>("Card", "A card", rarity, CardStatType::damage,
                                        std::move(damage), std::vector<float>{1},
                                        std::vector<float>{}, 2.f, 3.f, Sprite());
        // Mind the order: the save unit takes the copies before the level, the reverse of this
        // helper's own parameters.
        c->Load(Card::SaveUnit(0, copies, level));
        return c;
    }
    TestWorld world;
    CardsHandler* handler = nullptr;
};

TEST_F(CardModel, PerLevelValuesClampToTheArrayAndAnEmptyArrayReadsZero) {
    // The card of level -3 is made through a load, which takes it as level 0.
    testing_support::ExpectWarning("a stored level outside 0 to 2147483647; it starts from 0");
    struct Case {
        int level;
        std::vector<float> damage;
        float want;
    };
    // With three values, level 2 reads the last one, 9, and level 7 stays on it. Level -3 is
    // loaded as 0 and reads 5. An empty array gives 0 and is not indexed.
    const Case cases[] = {
        {0, {5, 7, 9}, 5}, {2, {5, 7, 9}, 9}, {7, {5, 7, 9}, 9}, {-3, {5, 7, 9}, 5}, {4, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        EXPECT_FLOAT_EQ(Make(CardRarity::Common, c.level, 0, c.damage)->Damage(), c.want);
    }
    CardPtr card = Make(CardRarity::Common, 9, 0);
    EXPECT_FLOAT_EQ(card->Defence(), 1) << "a one-value array serves every level";
    EXPECT_FLOAT_EQ(card->Effect(), 0);
    EXPECT_FLOAT_EQ(card->Duration(), 2);
    EXPECT_FLOAT_EQ(card->CoolDown(), 3);
}

TEST_F(CardModel, LockedOnlyWhenNeverObtained) {
    struct Case {
        int level, copies;
        bool locked;
    };
    // Either number is enough to unlock. Level 1 with no copies left is a card that spent them on
    // levelling up.
    for (const Case& c :
         {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}, Case{3, 7, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", copies " << c.copies);
        EXPECT_EQ(Make(CardRarity::Rare, c.level, c.copies)->IsLocked(), c.locked);
    }
}

TEST_F(CardModel, LevelUpSpendsOneLevelsWorthAndReadyMeansExactlyThatItWouldSucceed) {
    const int rows5 = 5;  // the default table's last row is [0]: that rarity never levels
    struct Case {
        const char* what;
        int rarity, level, copies;
        int wantLevel, wantCopies;
    };
    // Level 0 costs 2 copies, so 5 leave 3 and 100 leave 98 after a single step. At level 1 the
    // cost is 4, which 4 copies meet exactly. At level 14 the row has no further cost, so even
    // 5000 copies buy nothing.
    const Case cases[] = {
        {"5 copies, 2 needed", 0, 0, 5, 1, 3},
        {"one level per call even with copies for more", 1, 0, 100, 1, 98},
        {"short of copies", 0, 2, 5, 2, 5},
        {"exactly enough", 4, 1, 4, 2, 0},
        {"maxed out at the row's length", 2, 14, 5000, 14, 5000},
        {"a row of [0] costs nothing and so cannot level", rows5, 0, 50, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardPtr card = Make(static_cast<CardRarity>(c.rarity), c.level, c.copies);
        // Has to be asked before LevelUp, which changes both the level and the copies that the
        // answer depends on.
        const bool ready = card->IsReadyToUpgrade();
        card->LevelUp();
        EXPECT_EQ(card->Level(), c.wantLevel);
        EXPECT_EQ(card->CardCount(), c.wantCopies);
        // Ties the two methods together: ready must be true exactly when the call then raised the
        // level, so neither rule can change alone.
        EXPECT_EQ(ready, card->Level() != c.level);
    }
}

TEST_F(CardModel, TheDefaultTableCostsRiseToAThousandAndStopAtLevelFourteen) {
    CardPtr card = Make(CardRarity::Epic, 0, 1);
    // Over a million copies, while all fourteen steps together cost 2449, so only the end of the
    // table can stop the loop.
    card->AddCard(1 << 20);
    std::vector<int> costs;
    // Twenty tries are more than the fourteen steps. The loop ends at the first call that spends
    // nothing, and each cost is read from the drop in copies.
    for (int i = 0; i < 20; ++i) {
        const int before = card->CardCount();
        card->LevelUp();
        if (card->CardCount() == before) break;
        costs.push_back(before - card->CardCount());
    }
    EXPECT_EQ(costs, (std::vector<int>{2, 4, 6, 8, 14, 30, 60, 80, 120, 150, 200, 275, 500, 1000}));
    EXPECT_EQ(card->Level(), 14) << "shown as 15";
    EXPECT_TRUE(handler->IsCardMaxedOut(*card));
    EXPECT_FALSE(card->IsReadyToUpgrade());
}

TEST_F(CardModel, LoadTakesLevelAndCopiesAndNoUnitResetsBoth) {
    CardPtr card = Make(CardRarity::Common, 0, 0);
    card->Load(Card::SaveUnit(99, 3, 2));
    EXPECT_EQ(card->ID(), 0) << "the saved id is not used";
    EXPECT_EQ(card->CardCount(), 3);
    EXPECT_EQ(card->Level(), 2);
    EXPECT_EQ(card->GetSaveUnit(), Card::SaveUnit(0, 3, 2));
    // Loading nothing clears the card and does not leave the earlier 3 copies and level 2 in
    // place.
    card->Load(std::nullopt);
    EXPECT_EQ(card->Level(), 0);
    EXPECT_EQ(card->CardCount(), 0);

    testing_support::ExpectWarning("a stored level outside 0 to 2147483647; it starts from 0");
    testing_support::ExpectWarning("a stored count outside 0 to 2147483647; it starts from 0");
    platform::Log::Capture log;
    // Each number is checked by itself, so the two bad ones give two warnings, and both start from
    // 0.
    card->Load(Card::SaveUnit(0, -4, -1));  // numbers no collection can have
    EXPECT_EQ(card->CardCount(), 0);
    EXPECT_EQ(card->Level(), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2);
}

TEST_F(CardModel, CopiesShareTheValueArraysAndStartUnequippedAndEqualityIsById) {
    auto db = MakeCatalogue({CardRarity::Common, CardRarity::Rare});
    CardPtr a = db->GetCard(1);
    a->IsEquipped = true;
    a->AddCard(4);
    CardPtr clone = a->Clone();
    EXPECT_NE(clone.get(), a.get());
    // The arrays are shared between the clones, so a change to the values in place would show in
    // both cards.
    EXPECT_EQ(clone->DamageValues(), a->DamageValues()) << "the same array, not a copy";
    EXPECT_FALSE(clone->IsEquipped);
    EXPECT_EQ(clone->CardCount(), 4);
    EXPECT_TRUE(SameCard(a, clone));
    EXPECT_FALSE(SameCard(a, db->GetCard(0)));
    // Two nulls count as the same card, while a null and a card differ whichever side the null is
    // on.
    EXPECT_TRUE(SameCard(nullptr, nullptr));
    EXPECT_FALSE(SameCard(a, nullptr));
    EXPECT_FALSE(SameCard(nullptr, a));

    // Built from an existing card with new values: the ID and the copies carry over, while the
    // arrays are its own. Damage reads 1, the first of the new values.
    Card revalued(*a, {1, 2}, {}, {}, 4, 5);
    EXPECT_EQ(revalued.ID(), 1);
    EXPECT_EQ(revalued.CardCount(), 4);
    EXPECT_FLOAT_EQ(revalued.Damage(), 1);
    EXPECT_NE(revalued.DamageValues(), a->DamageValues());
}

TEST_F(CardModel, TheCatalogueNumbersItsCardsByPositionAndIgnoresIdsOutsideIt) {
    auto db = MakeCatalogue({CardRarity::Common, CardRarity::Uncommon, CardRarity::Rare});
    ASSERT_EQ(db->CardCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(db->GetCard(i)->ID(), i);
    EXPECT_EQ(db->GetCard(-1), nullptr);
    EXPECT_EQ(db->GetCard(3), nullptr);
    // The clone still carries ID 0 from its source, so the check below shows that placing it at 2
    // renumbers it.
    CardPtr replacement = db->GetCard(0)->Clone();
    db->SetCard(2, replacement);
    EXPECT_EQ(db->GetCard(2), replacement);
    EXPECT_EQ(replacement->ID(), 2) << "the position stays the ID";
    // Position 3 is one past the end. Setting there neither grows the catalogue nor fails, and -1
    // is ignored in the same way.
    db->SetCard(3, db->GetCard(0)->Clone());
    db->SetCard(-1, db->GetCard(0)->Clone());
    EXPECT_EQ(db->CardCount(), 3);
    EXPECT_EQ(db->Name(), kName);
}

}  // namespace
}  // namespace cards_test
