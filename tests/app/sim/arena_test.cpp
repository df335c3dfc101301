// The tap-combat arena: reached from the level's card screens, left by its BACK button or by
// Escape, and paying the diamonds its own card packs cost.
#include "app/sim/bot_finger.h"
#include "content/tuning.h"
#include "economy/cards/cards_handler.h"
#include "scenario_world.h"

namespace scenario {
namespace {

using app::sim::ArenaView;
using app::sim::BotFinger;

// Each test starts three frames into a freshly loaded level, with a finger that acts on that same
// world.
class Arena : public ::testing::Test {
protected:
    Arena() : finger(sim.world.engine()) {
        sim.runner.LoadLevel();
        sim.world.Step(3);
    }

    /// The finger lets go and comes back.
    void FreeFinger() {
        // Ticking alone would move only the finger; stepping the world as well lets the game see
        // the release.
        while (finger.busy()) {
            finger.Tick();
            sim.world.Step();
        }
    }
    /// A player's click: the press, a frame, the release, a frame.
    void Click(Component* widget) {
        // A finger still busy with an earlier press is released first. A failed assertion returns
        // from this helper only, so the calling test carries on to its own checks.
        FreeFinger();
        ASSERT_TRUE(finger.TryPress(widget)) << "not shown, covered or greyed";
        sim.world.Step();
        finger.Tick();
        sim.world.Step();
        // These ticks run without world steps, so the finger recovers while no game time passes.
        for (int i = 0; i < 10; ++i) finger.Tick();  // the thumb comes back
    }
    // The key is held for one frame and released for another, so two calls in a row count as two
    // separate presses.
    void Escape() {
        sim.world.input().PressKey(Key::Escape);
        sim.world.Step();
        sim.world.input().ReleaseKey(Key::Escape);
        sim.world.Step();
    }
    /// Opens the level's card screens and presses ARENA.
    void EnterArena() {
        LevelView& level = sim.runner.view();
        ASSERT_TRUE(level.Refresh());
        Click(level.cardScreens().openButton());
        ASSERT_TRUE(level.cardScreens().hubShown());
        Click(level.cardScreens().arenaButton());
        // One more frame is given to the scene change before the build index is read.
        sim.world.Step();
        ASSERT_EQ(sim.world.scene().buildIndex(), content::kTapCombatSceneIndex);
        ASSERT_TRUE(arena().Refresh());
    }
    // Not a pure query: it advances one frame first. Refresh stands before the view's flags in the
    // condition, so they are read only after the view has been brought up to date.
    bool OnTheStartScreen() {
        sim.world.Step();
        LevelView& level = sim.runner.view();
        return sim.world.scene().buildIndex() == content::kLevelSceneIndex && level.Refresh() &&
               level.tapToStartShown() && !level.cardScreens().hubShown();
    }
    ArenaView& arena() { return sim.runner.arena(); }
    // Without a wallet the result is -1, which cannot be mistaken for an empty balance.
    int64_t Diamonds() {
        CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
        return wallet ? wallet->GetAmount(CurrencyTypes::Diamond) : -1;
    }

    // Must stay declared before the finger, which takes this world's engine in its constructor;
    // members are initialised in declaration order.
    ScenarioWorld sim;
    BotFinger finger;
};

TEST_F(Arena, TheCardScreensOpenItAndBackReturnsToTheStartScreen) {
    EnterArena();
    Click(arena().backButton());
    sim.world.Step();
    EXPECT_TRUE(OnTheStartScreen());
}

TEST_F(Arena, EscapeFirstClosesTheArenasCardScreensThenLeaves) {
    EnterArena();
    Click(arena().cardScreens().openButton());
    ASSERT_TRUE(arena().cardScreens().hubShown());
    // The first Escape is used up by the open card screens, so the scene must not change until the
    // second.
    Escape();
    EXPECT_FALSE(arena().cardScreens().hubShown());
    EXPECT_EQ(sim.world.scene().buildIndex(), content::kTapCombatSceneIndex) << "still there";
    Escape();
    sim.world.Step();
    EXPECT_TRUE(OnTheStartScreen());
}

TEST_F(Arena, TappingTheEnemyEarnsDiamondsThatBuyTheArenasPack) {
    namespace arenaTuning = content::tuning::arena;
    EnterArena();
    const int64_t price = arenaTuning::kSmallPackPrice;
    ASSERT_TRUE(sim.world.StepUntil(
        [&] {
            finger.Tick();
            // The result is ignored on purpose: if the press is refused, the next step tries again
            // at the enemy's new position.
            if (std::optional<vec2> enemy = arena().EnemyOnScreen()) finger.TryPressAt(*enemy);
            return Diamonds() >= price;
        },
        60))
        << "taps earned " << Diamonds() << " diamonds";
    FreeFinger();
    sim.world.StepSeconds(2);  // the pieces still in flight land
    // Read only once the finger is free and the pieces have landed, because the balance after the
    // purchase is compared with exactly this amount less the price.
    const int64_t earned = Diamonds();
    EXPECT_EQ(earned % 10, 0) << "ten a kill";

    Click(arena().cardScreens().openButton());
    sim.world.StepSeconds(1.5f);
    std::vector<Button*> packs = arena().cardScreens().PackButtons();
    // Guards the indexing below: the first button is the big pack, the second the small one whose
    // price was saved up for.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_FALSE(finger.CanPress(packs[0])) << "the big pack is beyond " << earned;
    Click(packs[1]);
    EXPECT_EQ(Diamonds(), earned - price) << "paid in diamonds";
    EXPECT_TRUE(arena().cardScreens().purchaseShown());
    sim.world.StepSeconds(1);  // the card turns face up; closing the panel adds it
    Click(arena().cardScreens().purchaseClose());
    sim.world.StepSeconds(0.5f);
    int owned = 0;
    // The collection's size is not asked for; the first index without a card ends the count, so
    // indices must run from 0 without gaps.
    for (int i = 0;; ++i) {
        Vardo::Cards::CardPtr card = Vardo::Cards::CardsHandler::GetInstance()->GetCard(i);
        if (!card) break;
        owned += card->IsLocked() ? 0 : 1;
    }
    EXPECT_EQ(owned, 1) << "the arena's pack adds to the one collection";
}

TEST(ArenaVisit, TheBotGoesTapsBuysAndComesBackToPlayTheLevel) {
    LevelBot::Settings bot;
    bot.arenaEvery = 1;
    ScenarioWorld sim(bot, 3);
    sim.runner.LoadLevel();
    bool visited = false;
    // The visit is over by the time PlayToResult returns, so the hook looks at the scene on every
    // step and keeps the flag once it is set.
    sim.runner.SetStepHook([&] {
        visited = visited || sim.world.scene().buildIndex() == content::kTapCombatSceneIndex;
    });
    AttemptReport report = sim.runner.PlayToResult(1);
    EXPECT_TRUE(visited);
    EXPECT_GT(report.diamonds, 0) << "diamonds earned and kept";
    EXPECT_GE(report.cardsBought, 1) << "the arena's pack";
    EXPECT_GT(report.boxes, 0) << "then the level was played";
    EXPECT_FALSE(report.timedOut);
}

}  // namespace
}  // namespace scenario
