// The in-run upgrade buttons: prices, payment, affordability, the three upgrade steps and
// what the game-data file keeps of them.
#include "level/level_rig.h"
#include "persistence/stored_range.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform;
using namespace level_tests;
using testing_support::TestWorld;

namespace {

class Upgrades : public ::testing::Test {
protected:
    TestWorld world;
    LevelRig rig;

    // The amount has to be in the options before LoadRig runs, because that is where it is paid
    // out.
    void Load(int64_t coins) {
        rig.options.startCoins = coins;
        LoadRig(world, rig);
        world.Step();
    }
    // These look the button up on each call, so they follow the rig after a reload. A reference
    // kept from before a reload would point at an old button.
    IncrementalButton& FireRate() { return *rig.buttons[0]; }
    IncrementalButton& Damage() { return *rig.buttons[1]; }
    IncrementalButton& Income() { return *rig.buttons[2]; }
    int64_t Coins() { return rig.wallet->GetAmount(CurrencyTypes::Coins); }
};

TEST_F(Upgrades, LoadedButtonsShowTheFileDefaults) {
    Load(0);
    EXPECT_EQ(FireRate().levelText->text, "Level 1");
    EXPECT_EQ(FireRate().costText->text, "10");
    EXPECT_EQ(Damage().costText->text, "50");
    EXPECT_EQ(Income().costText->text, "10");
    EXPECT_EQ(Income().level, 1);
}

TEST_F(Upgrades, EachPurchaseAddsTheCeilingOfTwentyPercentToThePrice) {
    Load(1000);
    std::vector<float> prices{FireRate().cost};
    for (int i = 0; i < 5; ++i) {
        FireRate().IncreaseAll();
        prices.push_back(FireRate().cost);
    }
    // Each step adds a fifth of the price, rounded up: 12 gains 2.4, rounded to 3, giving 15, and
    // 18 gains 3.6, rounded to 4, giving 22. The last entry, 27, is the next price and has not
    // been paid, so the total spent is 77.
    EXPECT_EQ(prices, (std::vector<float>{10, 12, 15, 18, 22, 27}));
    EXPECT_EQ(Coins(), 1000 - (10 + 12 + 15 + 18 + 22));
    EXPECT_EQ(FireRate().level, 6);
    EXPECT_EQ(FireRate().levelText->text, "Level 1") << "a purchase does not rewrite the labels";
}

TEST_F(Upgrades, ExactBalanceBuysAndTheNextPriceIsRefusedWithoutPaying) {
    Load(10);
    FireRate().IncreaseAll();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(FireRate().level, 2);
    EXPECT_FLOAT_EQ(FireRate().cost, 12);
    // One purchase takes 0.05 off the attack rate.
    EXPECT_NEAR(rig.character->attackRate, 0.95f, 1e-6f);

    world.Step();  // the per-frame display now shows the price out of reach
    EXPECT_TRUE(FireRate().coverImage->activeSelf());
    EXPECT_EQ(FireRate().buttonImage->sprite, FireRate().disable);
    EXPECT_FALSE(FireRate().GetComponent<Button>()->interactable());

    // Clears what the first, successful press left behind, so the check below can only see the
    // refused one.
    FireRate().anim->ResetTrigger("pop");
    FireRate().IncreaseAll();
    EXPECT_TRUE(FireRate().anim->GetBool("pop")) << "the press still pops";
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(FireRate().level, 2);
    EXPECT_FLOAT_EQ(FireRate().cost, 12);
    EXPECT_NEAR(rig.character->attackRate, 0.95f, 1e-6f);

    // Brings the balance to exactly the price, which must count as affordable.
    rig.wallet->UpdateCurrency(12, CurrencyTypes::Coins, false, false);
    world.Step();
    EXPECT_FALSE(FireRate().coverImage->activeSelf());
    EXPECT_EQ(FireRate().buttonImage->sprite, FireRate().avaliable);
    EXPECT_TRUE(FireRate().GetComponent<Button>()->interactable());
}

TEST_F(Upgrades, FireRateStopsAfterTwelveStepsButTheThirteenthIsStillPaid) {
    // Far more than thirteen prices add up to, which is a little over 500, so no purchase in this
    // test fails for lack of coins.
    Load(100000);
    for (int i = 0; i < 12; ++i) FireRate().IncreaseAll();
    // Twelve steps of 0.05 bring the rate from 1 to 0.4. The checks accept a result slightly below
    // that, since repeated float subtraction is not exact.
    const float floor = rig.character->attackRate;
    EXPECT_LE(floor, 0.4f);
    EXPECT_GT(floor, 0.399f);
    const float exp = rig.evolve->currentExperience;
    const int64_t before = Coins();
    // Read before the purchase, because buying raises the price. The level ends at 14: it starts
    // at 1 and counts all thirteen payments, including the one that no longer changes the attack
    // rate.
    const float price = FireRate().cost;
    FireRate().IncreaseAll();
    EXPECT_EQ(Coins(), before - static_cast<int64_t>(price));
    EXPECT_EQ(FireRate().level, 14);
    EXPECT_FLOAT_EQ(rig.character->attackRate, floor);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, exp) << "no experience for an empty step";
    EXPECT_EQ(rig.game->tempFireRateIncremental, 0) << "bought steps are not temporary";
}

TEST_F(Upgrades, MeleeDamagePurchaseAddsOnePointAndOneExperience) {
    // Exactly the default damage price, so the purchase empties the wallet.
    Load(50);
    const float damage = rig.character->meleeDamage;
    const float exp = rig.evolve->currentExperience;
    Damage().IncreaseAll();
    EXPECT_FLOAT_EQ(rig.character->meleeDamage, damage + 1);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, exp + 1);
    EXPECT_FLOAT_EQ(Damage().cost, 60);
    EXPECT_EQ(rig.game->tempFirePowerIncremental, 0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(Upgrades, IncomePurchaseBeforeTheTapShowsTheLongerCountdownAtOnce) {
    Load(10);
    Income().IncreaseAll();
    // Checked before any frame runs, so the purchase itself must rewrite the label. The second
    // check, after a step, shows that the per-frame display agrees. One purchase adds a second to
    // the default 25.
    EXPECT_EQ(rig.timeText->text, "0:26");
    EXPECT_FLOAT_EQ(rig.game->lootTime, 26);
    world.Step();
    EXPECT_EQ(rig.timeText->text, "0:26");
}

TEST_F(Upgrades, APurchasePopsTheCharacterAndPlacesTheEffectThere) {
    Load(10);
    rig.character->transform().SetPosition(vec3(3, 0, -2));
    FireRate().IncreaseAll();
    SceneObject* fx = world.scene().Find("UpgradeFX");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().position(), vec3(3, 0, -2));
    EXPECT_NEAR(fx->transform().eulerAngles().z, 45, 1e-3f) << "the effect's own rotation";
    // The character swells to about 1.5 times its size after 0.2 s and is back to normal by 0.45
    // s. The first tolerance is wide because a frame need not land exactly on the peak.
    StepGameSeconds(world, 0.2f);
    EXPECT_NEAR(rig.character->transform().localScale().x, 1.5f, 0.05f);
    StepGameSeconds(world, 0.25f);
    EXPECT_NEAR(rig.character->transform().localScale().x, 1.f, 1e-4f);
}

TEST_F(Upgrades, PricesLevelsAndUpgradedValuesSurviveASaveAndLoad) {
    Load(1000);
    FireRate().IncreaseAll();
    Damage().IncreaseAll();
    Income().IncreaseAll();
    rig.inGameUI->StartLevel();  // the tap-to-start save

    // A copy, so the later changes and the reload cannot alter the values being checked.
    gameData saved = *rig.data->gameData;
    EXPECT_FLOAT_EQ(saved.fireRateCost, 12);
    EXPECT_EQ(saved.fireRateLevel, 2);
    EXPECT_FLOAT_EQ(saved.firePowerCost, 60);
    EXPECT_EQ(saved.firePowerLevel, 2);
    EXPECT_FLOAT_EQ(saved.incomeCost, 12);
    EXPECT_EQ(saved.incomeLevel, 2);
    EXPECT_EQ(saved.lootTime, 26);

    // Wiping the live values means the 12 and 2 below can only have come from the file.
    FireRate().cost = 0;
    FireRate().level = 0;
    rig.data->LoadGame();
    EXPECT_FLOAT_EQ(FireRate().cost, 12);
    EXPECT_EQ(FireRate().level, 2);
    EXPECT_EQ(FireRate().levelText->text, "Level 2") << "loading fills the labels";
}

TEST_F(Upgrades, StoredValuesTheGameCannotUseTakeTheirDefaults) {
    // A negative price was always affordable and paid the buyer; a loot time of 0 skipped the
    // loot phase, one of two billion seconds never ended; a level below 1 gave the largest
    // wave with no boxes.
    {
        // The surrounding braces close the stream, so the text is on disk before Load reads it. As
        // the file now exists, LoadRig expects no new-game error.
        std::ofstream file(world.dataDir() / DataPersistanceManager::kDefaultFileName);
        file << R"({"fireRateCost": -100, "firePowerCost": -1e30, "lootTime": 2147483647})";
    }
    Prefs::SetInt("GameLevel", -5);
    // Expectations are declared before Load, since the messages appear while the stored values are
    // read.
    testing_support::ExpectError("\"fireRateCost\" holds a number outside 0 to 1000000000000000");
    testing_support::ExpectError("\"firePowerCost\" holds a number outside 0 to 1000000000000000");
    testing_support::ExpectError("\"lootTime\" holds a number outside 1 to 300");
    testing_support::ExpectWarning("\"GameLevel\" holds a number outside 1 to 1000000; reading 1");
    // Five coins are fewer than the default price of 10 but would be enough for any price of zero
    // or below, so the refused purchase further down also proves that the default was used.
    Load(5);
    EXPECT_EQ(rig.game->level, 1);
    EXPECT_FLOAT_EQ(FireRate().cost, 10);
    EXPECT_FLOAT_EQ(Damage().cost, 50);
    EXPECT_FLOAT_EQ(rig.game->lootTime, 25);
    FireRate().IncreaseAll();
    EXPECT_EQ(Coins(), 5) << "10 is more than the balance: nothing is paid, nothing gained";
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "\"GameLevel\" holds a number outside"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "\"fireRateCost\" holds a number outside"));
}

TEST_F(Upgrades, TheLootTimeStopsGrowingAtItsLongestAndIsSavedWithinIt) {
    Load(0);
    // Starts at the limit, so one more income step has to leave the time unchanged.
    rig.game->lootTime = static_cast<float>(StoredRanges::kMaxLootTime);
    rig.game->IncomeIncremental();
    EXPECT_FLOAT_EQ(rig.game->lootTime, static_cast<float>(StoredRanges::kMaxLootTime));
    // As a float this rounds up to 2147483648, one more than a 32-bit int can hold, so the value
    // has to be limited before it is converted. It is saved into a separate record, leaving the
    // data manager's own untouched.
    rig.game->lootTime = 2147483647.f;  // whatever a bug might leave there
    gameData d;
    rig.game->SaveData(d);
    EXPECT_EQ(d.lootTime, StoredRanges::kMaxLootTime) << "never the wrapped -2147483648";
}

}  // namespace
