// Stats: the value formula, the stored level, and the shop tiles with their buy buttons.
#include "persistence/save_load_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/ui.h"
#include "stats/stat_ui.h"
#include "stats/stats_handler.h"
#include "support/test_world.h"
#include "support/wallet_scene.h"
#include "ui/hold_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using namespace platform;
using namespace Vardo::Stats;
using testing_support::TestWorld;

TEST(StatValue, GrowsLinearlyToTheCeilingAndStaysThere) {
    struct Case {
        float base, ceil;
        int maxLevel, level;
        float want;
    };
    // The value is base + (ceil - base) x level / maxLevel, with the level held between 0 and
    // maxLevel. For example, 1 + 1 x 3 / 10 is 1.3, and the falling stat gives 10 - 5 x 1 / 5 = 9.
    const Case cases[] = {
        {1, 2, 10, 0, 1},  {1, 2, 10, 3, 1.3f}, {1, 2, 10, 10, 2},
        {1, 2, 10, 12, 2}, {10, 5, 5, 1, 9},  // a falling stat
        {1, 2, 10, -4, 1},                    // below 0 counts as 0
        {1, 4, 0, 0, 4},                      // no levels to grow over: at the ceiling, not NaN
        {1, 4, -2, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.base << ".." << c.ceil << " over " << c.maxLevel << " at " << c.level);
        Stat s("S", "", Sprite(), c.maxLevel, c.base, c.ceil, StatTypes::Defence);
        EXPECT_FLOAT_EQ(s.ValueAt(c.level), c.want);
    }
}

TEST(StatValue, LoadsTheStoredLevelAndUpgradeStoresTheNextOne) {
    testing_support::ExpectWarning(
        "Stat 'Flat' (Income) has maxLevel 0; its value is held at the ceiling");
    TestWorld world;
    Stat attack("Attack", "", Sprite(), 10, 1, 2, StatTypes::Attack);
    attack.Init();
    EXPECT_EQ(attack.Level(), 0) << "an empty store";
    EXPECT_FLOAT_EQ(attack.GetEffect(), 1);
    SaveLoadManager::SetStat("Attack", 9);
    // Run again so that the stat takes up the level just written to the store: 1 + 9 x 0.1 is 1.9.
    attack.Init();
    EXPECT_FLOAT_EQ(attack.GetEffect(), 1.9f);
    float from = 0, to = 0;
    // The pair is the effect at the current level and at the next one, here levels 9 and 10.
    attack.GetEffectValues(from, to);
    EXPECT_FLOAT_EQ(from, 1.9f);
    EXPECT_FLOAT_EQ(to, 2);
    attack.Upgrade();
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), 10);
    EXPECT_FLOAT_EQ(attack.GetEffect(), 2);
    attack.Upgrade();
    // The level passes maxLevel 10 while the value stays at the ceiling. Stopping sales at the
    // maximum is left to the shop, as the tests below show.
    EXPECT_EQ(attack.Level(), 11) << "no upper bound here";
    EXPECT_FLOAT_EQ(attack.GetEffect(), 2);

    Stat flat("Flat", "", Sprite(), 0, 1, 4, StatTypes::Income);
    flat.Init();
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "maxLevel 0"));
    EXPECT_FLOAT_EQ(flat.GetEffect(), 4);
}

TEST(StatValue, AStoredLevelAtTheTopOfItsRangeStaysThereOnUpgrade) {
    TestWorld world;
    // One more than this would overflow a signed int, which is undefined behaviour. Both the
    // preview of the next level and the upgrade have to cope with it.
    constexpr int kTop = std::numeric_limits<int>::max();
    SaveLoadManager::SetStat("Attack", kTop);
    Stat attack("Attack", "", Sprite(), 10, 1, 2, StatTypes::Attack);
    attack.Init();
    float from = 0, to = 0;
    attack.GetEffectValues(from, to);
    EXPECT_FLOAT_EQ(to, 2);
    attack.Upgrade();
    EXPECT_EQ(attack.Level(), kTop);
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), kTop);
    EXPECT_FLOAT_EQ(attack.GetEffect(), 2);
}

// Two entries share a type here, so the order of the list decides; a type with no entry gives
// null.
TEST(StatsDBLookup, FindsTheFirstEntryOfAType) {
    auto a = std::make_shared<Stat>("A", "", Sprite(), 1, 0, 1, StatTypes::Attack);
    auto b = std::make_shared<Stat>("B", "", Sprite(), 1, 0, 1, StatTypes::Attack);
    StatsDB db({a, b});
    EXPECT_EQ(db.GetStat(StatTypes::Attack), a);
    EXPECT_EQ(db.GetStat(StatTypes::Income), nullptr);
}

/// A wallet and a stat shop of the test's own stats and tiles.
class Shop : public ::testing::Test {
protected:
    // Describes one tile: `price` is the cost of the first level and `offset` is added for each
    // level already bought. `noButton` has an effect only when `hold` is false.
    struct Unit {
        StatPtr stat;
        float price = 100, offset = 50;
        bool hold = false;
        bool noButton = false;
    };

    // Builds the wallet, the handler and one tile per unit, and wakes them only once all their
    // references are filled in. `tweak` can change each unit just before it is copied into the
    // handler, so later changes must go through `handler->stats`.
    void Build(std::vector<Unit> units,
               std::function<void(StatsHandler::StatUnit&)> tweak = nullptr) {
        w = wallet_test::BuildWalletScene(world.scene());
        Scene& s = world.scene();
        s.BeginBuild();
        SceneObject& o = s.CreateObject("Stats");
        handler = &o.AddComponent<StatsHandler>(CurrencyTypes::Coins);
        handler->statsDB = std::make_shared<StatsDB>();
        int id = 0;
        for (Unit& u : units) {
            handler->statsDB->stats.push_back(u.stat);
            SceneObject& tileObj = s.CreateUIObject("Tile", &w.canvas->transform());
            StatUI& tile = tileObj.AddComponent<StatUI>();
            auto label = [&](const char* name) {
                return Ref<TextLabel>(&CreateUIText(s, name, tileObj.transform(), vec2(100), ""));
            };
            tile.nameText = label("Name");
            tile.levelText = label("Level");
            tile.priceText = label("Price");
            tile.from = label("From");
            tile.to = label("To");
            tile.levelMaxedOut = &s.CreateUIObject("Maxed", &tileObj.transform());
            tile.onPurchaseFXs.emplace_back(
                &s.CreateUIObject("Fx", &tileObj.transform()).AddComponent<ParticleEffect>());
            if (u.hold) {
                Image& img = CreateUIImage(s, "Hold", tileObj.transform(), vec2(300, 200));
                img.sceneObject().AddComponent<EventTrigger>();
                HoldButton& hb = img.sceneObject().AddComponent<HoldButton>();
                hb.buttonValues.image = &img;
                // The listener outlives this loop pass, so it holds its own Ref by value and tests
                // it before use: a click after the tile is gone does nothing.
                Ref<StatUI> t(&tile);
                hb.onClick.AddListener([t] {
                    if (t) t->Buy();
                });
                tile.holdButton = &hb;
            } else if (!u.noButton) {
                Button& b = CreateUIButton(s, "Buy", tileObj.transform(), vec2(300, 200), "Buy");
                Ref<StatUI> t(&tile);
                b.onClick.AddListener([t] {
                    if (t) t->Buy();
                });
                tile.buyButton = &b;
            }
            tiles.push_back(&tile);
            StatsHandler::StatUnit unit;
            unit.id = id++;
            unit.statType = u.stat->statType;
            unit.price = u.price;
            unit.offset = u.offset;
            unit.statUI = &tile;
            if (tweak) tweak(unit);
            handler->stats.push_back(unit);
        }
        s.EndBuild();
        // The handler wakes before the tiles.
        s.Wake(o);
        for (StatUI* t : tiles) s.Wake(t->sceneObject());
        world.Step();
        wallet_test::FitUICamera(w);
    }
    int64_t Coins() { return w.wallet->GetAmount(CurrencyTypes::Coins); }
    /// A change of the balance, then one more notice: the tiles follow the wallet-wide notice,
    /// which comes before a change takes effect.
    void Pay(int64_t amount) {
        w.wallet->UpdateCurrency(amount, CurrencyTypes::Coins, false, false);
        w.wallet->UpdateCurrency(0, CurrencyTypes::Coins, false, false);
    }
    // Needs a tile with one of the two buttons; on one built with `noButton`, both are null.
    bool Interactable(int i) {
        StatUI& t = *tiles[static_cast<size_t>(i)];
        return t.buyButton ? t.buyButton->interactable() : t.holdButton->interactable();
    }

    TestWorld world;
    wallet_test::WalletScene w;
    StatsHandler* handler = nullptr;
    // Plain pointers into the current scene. A test that loads another scene must clear them
    // before it builds again, or index 0 would still mean the old tile.
    std::vector<StatUI*> tiles;
};

// The stat is named after its type, and that name is also its key in the store. This is why the
// tests can look up levels under "Attack" or "Income".
StatPtr MakeStat(StatTypes type, int maxLevel, float base = 1, float ceil = 2) {
    return std::make_shared<Stat>(std::string(StatTypesName(type)), "desc", Sprite(), maxLevel,
                                  base, ceil, type);
}

TEST_F(Shop, PricesRiseByTheOffsetAndTheTileStopsAtTheMaximum) {
    Build({{MakeStat(StatTypes::Attack, 3), 100, 50}});
    Pay(1000);
    StatUI& tile = *tiles[0];
    EXPECT_EQ(tile.priceText->text, "100");
    std::vector<int64_t> paid;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Interactable(0)) << "purchase " << i;
        const int64_t before = Coins();
        tile.buyButton->onClick.Invoke();
        paid.push_back(before - Coins());
    }
    // The price before each purchase is 100 + 50 x the levels already owned, so three purchases
    // take 450 of the 1000.
    EXPECT_EQ(paid, (std::vector<int64_t>{100, 150, 200}));
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), 3);
    EXPECT_FALSE(Interactable(0));
    EXPECT_TRUE(tile.levelMaxedOut->activeSelf());
    EXPECT_EQ(tile.levelText->text, "Level 3");
    // The label still moves on to 100 + 3 x 50 after the last level, although that level is not
    // for sale.
    EXPECT_EQ(tile.priceText->text, "250");
    EXPECT_TRUE(tile.onPurchaseFXs[0]->isPlaying());

    tile.Buy();  // refused: only the tile is refreshed
    EXPECT_EQ(Coins(), 550);
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), 3);
    EXPECT_FALSE(Interactable(0));
}

TEST_F(Shop, FromAndToTextsApplyTheMultiplierOffsetPrefixAndSuffix) {
    Build({{MakeStat(StatTypes::Defence, 4, 0.1f, 0.5f), 100, 0}}, [](StatsHandler::StatUnit& u) {
        u.UITextMultiplier = 100;
        u.prefix = '+';
        u.suffix = '%';
    });
    SaveLoadManager::SetStat("Defence", 1);
    // The tile was built with level 0, so the stat and its texts are refreshed by hand after the
    // store changes. Level 1 of 4 between 0.1 and 0.5 is 0.2, shown as 20.0, and the next level is
    // 0.3.
    handler->stats[0].stat->Init();
    handler->stats[0].SetText(*handler->stats[0].stat);
    EXPECT_EQ(tiles[0]->from->text, "+20.0%");
    EXPECT_EQ(tiles[0]->to->text, "+30.0%");
    // The multiplier affects only the text; the game reads the plain 0.2.
    EXPECT_FLOAT_EQ(handler->GetStatValue(StatTypes::Defence), 0.2f);
    handler->stats[0].isUsingUnitText = true;
    handler->stats[0].UITextMultiplier = 10000;
    // 0.2 x 10000 is 2000, which the unit text shortens to 2K.
    handler->stats[0].SetText(*handler->stats[0].stat);
    EXPECT_EQ(tiles[0]->from->text, "+2K%");
}

TEST_F(Shop, ATileIsBuyableAtExactlyItsPriceAndTheOtherTilesFollowTheWallet) {
    // The prices sit on either side of a balance of 100, so a comparison that is off by one fails
    // on one of the two tiles.
    Build({{MakeStat(StatTypes::Attack, 5), 100, 50}, {MakeStat(StatTypes::Income, 5), 101, 10}});
    EXPECT_FALSE(Interactable(0));
    w.wallet->UpdateCurrency(100, CurrencyTypes::Coins, false, false);
    EXPECT_FALSE(Interactable(0)) << "the wallet-wide notice comes before the balance changes";
    w.wallet->UpdateCurrency(0, CurrencyTypes::Coins, false, false);
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(Interactable(1)) << "one more than the balance";
    tiles[0]->buyButton->onClick.Invoke();
    EXPECT_EQ(Coins(), 0);
    // The balance is now 0 and the next level costs 150.
    EXPECT_FALSE(Interactable(0)) << "its own tile refreshes after the purchase";
}

TEST_F(Shop, UpgradesStoreTheLevelWithNoListenersAndRaiseTheEventWithThem) {
    Build({{MakeStat(StatTypes::Income, 5), 12.7f, 0}});
    Pay(100);
    tiles[0]->Buy();
    EXPECT_EQ(Coins(), 88) << "a price of 12.7 takes 12";
    EXPECT_EQ(SaveLoadManager::GetStat("Income"), 1);
    int raised = 0;
    handler->OnStatChanged.AddListener([&] { ++raised; });
    // The offset is 0, so this level also takes 12, and the remaining 88 covers it.
    tiles[0]->Buy();
    handler->UpdateStats();
    // One from the second purchase and one from the direct call; the first purchase came before
    // the listener was added.
    EXPECT_EQ(raised, 2);
}

TEST_F(Shop, ATileWithoutAButtonLogsAndStillSells) {
    // Announced before the build, because the error is logged while the tile is being set up.
    testing_support::ExpectError("No button found.");
    Build({{MakeStat(StatTypes::Attack, 5), 10, 0, false, true}});
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "No button found."));
    Pay(10);
    // Called directly, as there is no button to press: selling must not depend on having one.
    tiles[0]->Buy();
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), 1);
}

TEST_F(Shop, HoldingTheBuyButtonRepeatsUntilTheWalletRunsOut) {
    // With an offset of 0 each level costs 100, and the maximum of 20 is far off, so only the
    // wallet can end the repeats.
    Build({{MakeStat(StatTypes::Attack, 20), 100, 0, true}});
    Pay(350);
    ASSERT_TRUE(Interactable(0));
    // The press goes through the pointer and the UI camera instead of invoking the listener,
    // because the repeat depends on the button being held.
    auto centre = world.engine().ui().ScreenCenter(*tiles[0]->holdButton);
    ASSERT_TRUE(centre);
    world.input().SetPointerPosition(*centre);
    world.input().PressPointer(0);
    world.StepSeconds(2.f);
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), 3) << "100 each from 350";
    EXPECT_EQ(Coins(), 50);
    EXPECT_FALSE(Interactable(0));
    world.input().ReleasePointer(0);
    world.Step();
    // The button lost its interactable state during the hold, and letting go must still clear the
    // press.
    EXPECT_FALSE(tiles[0]->holdButton->buttonValues.isPressed);
}

TEST_F(Shop, AfterAReloadThePriceAndTheBuyGateFollowTheStoredLevel) {
    // Replaces the scene with an empty one and builds the shop anew with a fresh Stat. The
    // wallet's balance and the stored levels must carry over, so the new tile can learn its level
    // only from the store.
    auto reload = [&](int maxLevel) {
        world.LoadScene(1, "Again", [](Scene&) {});
        tiles.clear();
        Build({{MakeStat(StatTypes::Attack, maxLevel), 100, 50}});
    };
    Build({{MakeStat(StatTypes::Attack, 3), 100, 50}});
    Pay(1000);
    tiles[0]->Buy();
    tiles[0]->Buy();
    // The first two levels cost 100 and 150.
    EXPECT_EQ(Coins(), 750);

    reload(3);
    EXPECT_EQ(handler->GetStat(StatTypes::Attack)->Level(), 2);
    EXPECT_EQ(handler->stats[0].level, 2);
    EXPECT_EQ(tiles[0]->priceText->text, "200") << "the third level costs 100 + 2 x 50";
    EXPECT_TRUE(Interactable(0));
    tiles[0]->Buy();
    EXPECT_EQ(Coins(), 550);

    // At the top after the reload: the badge and the gate agree, and a press buys nothing.
    reload(3);
    EXPECT_TRUE(tiles[0]->levelMaxedOut->activeSelf());
    EXPECT_FALSE(Interactable(0));
    // Bypasses the disabled button, so the refusal has to come from the purchase itself.
    tiles[0]->Buy();
    EXPECT_EQ(Coins(), 550);
    EXPECT_EQ(SaveLoadManager::GetStat("Attack"), 3);
}

}  // namespace
