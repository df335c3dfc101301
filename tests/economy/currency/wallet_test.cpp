// The wallet: balances, notifications, saves, and the flying-currency effects.
#include "persistence/save_load_manager.h"
#include "platform/prefs/prefs.h"
#include "support/test_world.h"
#include "support/wallet_scene.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace wallet_test;
using testing_support::TestWorld;

namespace {

// Shared ground for the wallet tests. Nothing is built in the constructor, so a test can first
// write saved balances and then call Build, which is when the wallet starts and reads them. The
// world is declared before the scene handles and is therefore destroyed after them, since members
// go in reverse order.
class Wallet : public ::testing::Test {
protected:
    // The step between building and fitting the camera lets the wallet start, so stored balances
    // are loaded by the time this returns. Passing a shorter list gives a wallet without entries
    // for the other currencies, which the missing-currency test relies on.
    void Build(std::vector<CurrencyTypes> types = {CurrencyTypes::Coins, CurrencyTypes::Gem,
                                                   CurrencyTypes::Diamond, CurrencyTypes::Cubes}) {
        w = BuildWalletScene(world.scene(), std::move(types));
        world.Step();
        FitUICamera(w);
    }
    TestWorld world;
    WalletScene w;
};

TEST_F(Wallet, AFirstStartShowsZeroEverywhereAndWritesNothing) {
    Build();
    for (CurrencyTypes t :
         {CurrencyTypes::Coins, CurrencyTypes::Gem, CurrencyTypes::Diamond, CurrencyTypes::Cubes}) {
        EXPECT_EQ(w.wallet->GetAmount(t), 0);
        EXPECT_FALSE(Prefs::HasKey("Currency_" + std::string(CurrencyTypesName(t))));
    }
    EXPECT_EQ(w.coinLabel->text, "0");
}

TEST_F(Wallet, StoredBalancesLoadAtStartAndEveryChangeIsSaved) {
    // One below the largest int64_t. Adding 1 lands exactly on the maximum without overflowing,
    // and a balance that went through a double on the way would come back rounded, so this pins
    // whole 64-bit storage in both directions.
    SaveLoadManager::SetCurrency("Coins", 9223372036854775806LL);
    Build();
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Coins), 9223372036854775806LL);
    w.wallet->UpdateCurrency(1, CurrencyTypes::Coins, false, false);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 9223372036854775807LL);
}

TEST_F(Wallet, WalletWideSubscribersSeeTheOldBalanceAndPerCurrencyOnesTheNew) {
    Build();
    w.wallet->UpdateCurrency(100, CurrencyTypes::Coins, false, false);
    std::vector<std::string> seen;
    // Both listeners read the balance at the moment they run, so the strings record when each is
    // called: this one while the balance is still 100, the per-currency one after 100 - 150 has
    // been stored as -50. Code that needs the new amount has to use the per-currency action.
    w.wallet->OnCurrencyChanged.AddListener([&] {
        seen.push_back("wallet " + std::to_string(w.wallet->GetAmount(CurrencyTypes::Coins)));
    });
    w.wallet->AddCurrencyOnChangedAction(CurrencyTypes::Coins, [&] {
        seen.push_back("coins " + std::to_string(w.wallet->GetAmount(CurrencyTypes::Coins)));
    });
    w.wallet->UpdateCurrency(-150, CurrencyTypes::Coins, false, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"wallet 100", "coins -50"}));
    EXPECT_EQ(w.coinLabel->text, "-50") << "no lower bound is enforced";
    EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), -50);
}

TEST_F(Wallet, CountersUseUnitLettersAndCanBuyComparesInSinglePrecision) {
    Build();
    struct Row {
        int64_t balance;
        const char* text;
        float price;
        bool canBuy;
    };
    for (const Row& r : {Row{100, "100", 100, true}, Row{99, "99", 100, false},
                         Row{1500, "1.5K", 1500.5f, false}, Row{1000000, "1M", 1e6f, true}}) {
        // UpdateCurrency adds to the balance and does not set it, so each row passes the
        // difference from the current amount: 100, then -1 to reach 99, then 1401 to reach 1500,
        // then 998500 to reach a million.
        w.wallet->UpdateCurrency(r.balance - w.wallet->GetAmount(CurrencyTypes::Coins),
                                 CurrencyTypes::Coins, false, false);
        EXPECT_EQ(w.coinLabel->text, r.text);
        // A price equal to the balance can be paid, as the rows with 100 and 1000000 show. The
        // 1500 row is refused for half a coin, even though its counter reads 1.5K.
        EXPECT_EQ(w.wallet->CanBuy(r.price, CurrencyTypes::Coins), r.canBuy) << r.balance;
    }
}

TEST_F(Wallet, ANewerWalletReplacesTheOldOne) {
    Build();
    // A Ref turns false when its object is destroyed, which a raw pointer cannot show. The newer
    // wallet takes the slot as soon as it is added, but the old one is checked after a step, so
    // w.wallet must not be used past that step.
    Ref<CurrenciesHandler> first(w.wallet);
    EXPECT_EQ(CurrenciesHandler::GetInstance(), w.wallet);
    SceneObject& second = world.scene().CreateObject("Wallet 2");
    auto& newer = second.AddComponent<CurrenciesHandler>();
    EXPECT_EQ(CurrenciesHandler::GetInstance(), &newer);
    world.Step();
    EXPECT_FALSE(first);
}

TEST_F(Wallet, GetInstanceFindsTheSceneWalletWhenTheSlotIsEmpty) {
    Build();
    // Empties the static slot while the wallet itself stays in the scene, so the next lookup has
    // to search the scene to find it.
    CurrenciesHandler::Instance.Reset();
    EXPECT_EQ(CurrenciesHandler::GetInstance(), w.wallet);
}

TEST_F(Wallet, AnOperationForAMissingCurrencyLogsAndDoesNothing) {
    testing_support::ExpectError("Wallet: no currency entry for Gem (1)");
    Build({CurrencyTypes::Coins});
    int notified = 0;
    w.wallet->OnCurrencyChanged.AddListener([&] { ++notified; });
    // Cleared after the build so that the error found at the end comes from the calls below and
    // not from the start-up.
    world.log().Clear();
    w.wallet->UpdateCurrency(5, CurrencyTypes::Gem, false, false);
    w.wallet->Spawn3DCurrency(5, CurrencyTypes::Gem, vec3(0), false);
    w.wallet->Spawn2DCurrency(5, CurrencyTypes::Gem, vec3(0), true, false);
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Gem), 0);
    // A missing entry reports an amount of 0, which would cover a price of 0. The refusal shows
    // that CanBuy treats a missing currency as its own case and not as an empty balance.
    EXPECT_FALSE(w.wallet->CanBuy(0, CurrencyTypes::Gem));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Gem"));
    EXPECT_FALSE(Prefs::HasKey("Currency_Gem"));
}

// One launch and its expected outcome. The pieces field serves twice, as the number of coins
// launched and as the number of landings reported; credited is the final balance, not a share per
// piece.
struct SpawnRow {
    bool flat;
    int64_t amount;
    bool fake;
    int pieces;  // coins (3D) or icons (flat) launched
    int64_t credited;
};

class Spawns : public Wallet, public ::testing::WithParamInterface<SpawnRow> {};

TEST_P(Spawns, LaunchThePiecesAndCreditTheirShares) {
    const SpawnRow& r = GetParam();
    Build();
    int arrivals = 0;
    // The action runs once for each piece that lands, whether or not the balance moves. For a flat
    // launch of 3 it runs six times although one icon carries the whole amount, and for a fake
    // launch it runs while the balance stays at 0.
    w.wallet->AddCurrencyOnChangedAction(CurrencyTypes::Coins, [&] { ++arrivals; });
    if (r.flat)
        w.wallet->Spawn2DCurrency(r.amount, CurrencyTypes::Coins, vec3(0), true, r.fake);
    else
        w.wallet->Spawn3DCurrency(r.amount, CurrencyTypes::Coins, vec3(0, 1, 0), r.fake);
    // Coins are physics bodies, so they can be counted right after the launch. The name check
    // keeps other bodies in the scene out of the count; flat launches make no coins and are
    // checked through their landings alone.
    if (!r.flat) {
        int coins = 0;
        for (RigidBody* b : world.scene().FindObjectsOfType<RigidBody>())
            coins += b->name() == "Coin";
        EXPECT_EQ(coins, r.pieces);
    }
    EXPECT_EQ(arrivals, 0) << "nothing is credited before the pieces land";
    world.StepSeconds(3.f);
    EXPECT_EQ(arrivals, r.pieces);
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Coins), r.credited);
}

// An amount of zero differs by kind: a flat launch still flies six icons and reports six landings,
// while the 3D launch makes no coin and so reports none.
INSTANTIATE_TEST_SUITE_P(
    Table, Spawns,
    ::testing::Values(SpawnRow{true, 100, false, 21, 100},   // 20 × 5 and one carrying 0
                      SpawnRow{true, 3, false, 6, 3},        // 5 × 0 and one carrying 3
                      SpawnRow{true, 0, false, 6, 0},        // six empty arrivals
                      SpawnRow{true, 57, true, 21, 0},       // fake: the same show, no credit
                      SpawnRow{false, 10, false, 10, 10},    // one each
                      SpawnRow{false, 5, true, 5, 0},        // fake coins
                      SpawnRow{false, 0, false, 0, 0},       // nothing at all
                      SpawnRow{false, 47, false, 20, 47}));  // the last coin carries the rest

TEST_F(Wallet, FlightsGoOnWhileTheGameIsPaused) {
    Build();
    // With the game's time scale at 0, the three seconds below are real time alone, so a flight
    // timed by game time would not land. Each launch kind uses its own currency, so the two
    // credits can be told apart.
    Time::SetTimeScale(0);
    w.wallet->Spawn3DCurrency(10, CurrencyTypes::Diamond, vec3(0, 1, 0), false);
    w.wallet->Spawn2DCurrency(7, CurrencyTypes::Gem, vec3(0), true, false);
    world.StepSeconds(3.f);
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Diamond), 10);
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Gem), 7);
}

TEST_F(Wallet, TheBalanceRisesInStepsAsIconsLandAtTheCounter) {
    Build();
    std::vector<int64_t> balances;
    vec3 counter = w.coinLabel->transform().position();
    std::vector<float> misses;
    // Runs at each landing and takes two samples: the balance, and how far the nearest hidden icon
    // is from the counter. Ten coins of one each must therefore give 1, 2, 3 and so on up to 10,
    // with no jump to the total.
    w.wallet->AddCurrencyOnChangedAction(CurrencyTypes::Coins, [&] {
        balances.push_back(w.wallet->GetAmount(CurrencyTypes::Coins));
        // the icon that just landed was hidden at the counter
        float best = 1e9f;
        // The argument true includes inactive objects, which is needed because the landed icon is
        // already switched off when the action runs. If no hidden icon is found, the distance
        // stays at 1e9 and the check at the end fails.
        for (Image* img : world.scene().FindObjectsOfType<Image>(true))
            if (img->name() == "FloatingIcon" && !img->sceneObject().activeSelf())
                best = std::min(best, glm::length(img->transform().position() - counter));
        misses.push_back(best);
    });
    w.wallet->Spawn3DCurrency(10, CurrencyTypes::Coins, vec3(2, 1, 3), false);
    world.StepSeconds(3.f);
    ASSERT_EQ(balances.size(), 10u);
    for (size_t i = 0; i < balances.size(); ++i)
        EXPECT_EQ(balances[i], static_cast<int64_t>(i + 1));
    for (float m : misses) EXPECT_LT(m, 1.f);
}

TEST_F(Wallet, IconsAndCoinsComeBackFromTheirPools) {
    Build();
    w.wallet->Spawn3DCurrency(20, CurrencyTypes::Coins, vec3(0, 1, 0), false);
    world.StepSeconds(4.f);
    // Counted after the first burst has finished, when its coins and icons are back in their
    // pools. A second burst of the same size then has enough spares and must leave the object
    // count unchanged.
    size_t objects = world.scene().objectCount();
    w.wallet->Spawn3DCurrency(20, CurrencyTypes::Coins, vec3(0, 1, 0), false);
    world.StepSeconds(4.f);
    EXPECT_EQ(world.scene().objectCount(), objects) << "a second burst reuses the first's objects";
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Coins), 40);
}

// At the fast game speed the flights still take their real time: a burst that follows another
// gets pieces of its own and leaves the first burst's coins and icons to finish their flights.
TEST_F(Wallet, AtThreeTimesTheSpeedABurstNeverTakesPiecesStillInFlight) {
    Build();
    Time::SetTimeScale(3);
    // Counts the distinct active objects of one name. Pieces resting in a pool are inactive and
    // left out, so the result is the number of pieces in flight at this moment.
    auto inUse = [&](const char* name) {
        std::set<const SceneObject*> shown;
        for (Transform* t : world.scene().FindObjectsOfType<Transform>())
            if (t->name() == name && t->sceneObject().activeSelf()) shown.insert(&t->sceneObject());
        return shown.size();
    };
    // Icons: 21 per flat burst, each busy for about 1.3 s of real time.
    w.wallet->Spawn2DCurrency(100, CurrencyTypes::Gem, vec3(0), true, false);
    // At this speed 0.6 s of real time is 1.8 s of game time. An icon released by game time would
    // already be free after 1.3, yet by real time it is still flying, so the next burst must not
    // receive it.
    world.StepSeconds(0.6f);
    ASSERT_EQ(inUse("FloatingIcon"), 21u);
    w.wallet->Spawn2DCurrency(100, CurrencyTypes::Gem, vec3(0), true, false);
    world.Step();
    EXPECT_EQ(inUse("FloatingIcon"), 42u) << "the second burst flies icons of its own";

    // Coins: each waits up to 1.6 s of real time before it turns into an icon.
    w.wallet->Spawn3DCurrency(20, CurrencyTypes::Coins, vec3(0, 1, 0), false);
    // The same trap for coins: 1.05 s of real time is 3.15 s of game time, past the 1.6 s wait if
    // it were counted in game time, but short of it in real time.
    world.StepSeconds(1.05f);
    ASSERT_EQ(inUse("Coin"), 20u);
    w.wallet->Spawn3DCurrency(20, CurrencyTypes::Coins, vec3(0, 1, 0), false);
    world.Step();
    EXPECT_EQ(inUse("Coin"), 40u) << "the second burst bursts coins of its own";

    // Once everything has landed, both bursts of each currency must be credited in full, 2 × 100
    // and 2 × 20. A piece taken over in mid-flight would lose its first share.
    world.StepSeconds(3.f);
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Gem), 200);
    EXPECT_EQ(w.wallet->GetAmount(CurrencyTypes::Coins), 40);
}

// A coin the pool cannot give (here: a currency with no coin template) is credited at once,
// the last coin's remainder included.
TEST(WalletWithoutCoins, ACoinThePoolCannotGiveIsCreditedAtOnce) {
    testing_support::ExpectError("Wallet: no coin for Diamond; its share is credited at once");
    TestWorld world;
    Scene& s = world.scene();
    s.BeginBuild();
    SceneObject& o = s.CreateObject("Wallet");
    CurrenciesHandler& wallet = o.AddComponent<CurrenciesHandler>();
    CurrenciesHandler::Currency diamonds;
    diamonds.type = CurrencyTypes::Diamond;
    diamonds.name = "Diamond";
    // The entry is added before the wallet is woken, so the wallet starts with its currency list
    // filled. The entry is given a type and a name but no coin template, which is what makes the
    // pool come up empty.
    wallet.currencies.push_back(std::move(diamonds));
    s.EndBuild();
    s.Wake(o);
    // No step runs between the launch and the check, so the credit has to happen inside the call
    // itself. 10 gives each coin one, and 47 leaves a remainder for the last coin; together they
    // save 57.
    for (int64_t amount : {10, 47}) {
        const int64_t before = wallet.GetAmount(CurrencyTypes::Diamond);
        wallet.Spawn3DCurrency(amount, CurrencyTypes::Diamond, vec3(0), false);
        EXPECT_EQ(wallet.GetAmount(CurrencyTypes::Diamond) - before, amount) << amount;
    }
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "credited at once"));
    EXPECT_EQ(SaveLoadManager::GetCurrency("Diamond"), 57);
}

}  // namespace
