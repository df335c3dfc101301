// The tap-combat prototype scene: taps through the camera hit the enemy with the Attack stat,
// and each kill pays diamonds through the flying pieces.
#include "content/cards/tap_combat_scene.h"
#include "economy/cards/cards_handler.h"
#include "economy/currency/currencies_handler.h"
#include "enemies/enemy_behaviour.h"
#include "enemies/player_behaviour.h"
#include "persistence/save_load_manager.h"
#include "persistence/serialized_list.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "player/hand_controller.h"
#include "stats/stats_handler.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using testing_support::TestWorld;

// Each test calls Build itself rather than relying on a SetUp, so a test can write saved data
// first, before the scene reads it. The pointers in the scene member are filled by Build and must
// not be used before it.
class TapCombat : public ::testing::Test {
protected:
    // Loads the tap-combat scene, keeps the handles its builder returns, then runs one frame so
    // that the components are past their first update when a test begins.
    void Build() {
        world.LoadScene(1, "TapCombat",
                        [this](Scene& s) { scene = content::cards::BuildTapCombat(s); });
        world.Step();
    }
    EnemyBehaviour& enemy() { return *scene.enemy; }
    int64_t Diamonds() { return scene.wallet->GetAmount(CurrencyTypes::Diamond); }
    // Projects the world point through the scene's camera and taps the resulting pixel, so camera,
    // screen and hit test all take part. The press and the release each get a frame of their own,
    // which makes one tap last two frames.
    void TapAt(vec3 world3) {
        const vec3 p = scene.camera->WorldToScreenPoint(world3);
        world.input().SetPointerPosition(vec2(p.x, p.y));
        world.input().PressPointer(0);
        world.Step();
        world.input().ReleasePointer(0);
        world.Step();
    }
    void TapEnemy() { TapAt(enemy().transform().position()); }

    TestWorld world;
    content::cards::TapCombatScene scene;
};

// With Attack at 2 each tap takes 10, so the health goes 30, 20, 10, and the third tap kills. The
// kill refills the health within that same tap, which is why the test reads 30 and not 0
// afterwards.
TEST_F(TapCombat, ThreeTapsKillTheEnemyAndItsTenDiamondsArriveByFlight) {
    Build();
    // An Attack stat of value 2, whatever level of the authored catalogue gives it.
    Vardo::Stats::StatsHandler::GetInstance()
        ->GetStat(Vardo::Stats::StatTypes::Attack)
        ->effectMagnitude = 2;
    EXPECT_FLOAT_EQ(enemy().hp, 30);
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 20);
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "10"));
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 10);
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 30) << "whole again at once";
    EXPECT_EQ(Diamonds(), 0) << "credited on arrival, not at the kill";
    // Collects each new balance once. More than two entries means at least three successive
    // values, such as 0, 5, 10; a single lump credit would leave only 0 and 10 and fail the check.
    std::vector<int64_t> seen;
    world.StepUntil(
        [&] {
            if (seen.empty() || seen.back() != Diamonds()) seen.push_back(Diamonds());
            return Diamonds() >= 10;
        },
        5);
    EXPECT_EQ(Diamonds(), 10);
    EXPECT_GT(seen.size(), 2u) << "the balance rises in steps as the pieces land";
    EXPECT_EQ(SaveLoadManager::GetCurrency("Diamond"), 10);
}

// A tap of 5 on 3 remaining health would leave -2. The enemy comes back with the full 30 and not
// 28, so the surplus isn't carried into its next life. The second tap, 4 units to the side, goes
// past the enemy and changes nothing.
TEST_F(TapCombat, DamagePastZeroIsLostAndMissesDoNothing) {
    Build();  // Attack 1: 5 a tap
    enemy().hp = 3;
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 30);
    TapAt(enemy().transform().position() + vec3(4, 0, 0));
    EXPECT_FLOAT_EQ(enemy().hp, 30);
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 25);
}

TEST_F(TapCombat, AnEnemyBeyondAHundredUnitsIsOutOfReach) {
    Build();
    const vec3 at = enemy().transform().position();
    Transform& cam = scene.camera->transform();
    const vec3 dir = glm::normalize(at - cam.position());
    // The camera only slides along its own line to the enemy, so the view direction stays the same
    // and distance is the one thing that differs: 101 units gives no hit, 99 units takes the usual
    // 5.
    cam.SetPosition(at - dir * 101.f);
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 30);
    cam.SetPosition(at - dir * 99.f);
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 25);
}

TEST_F(TapCombat, ThePlayerListsItsEquippedCardsOnItsFirstFrame) {
    // Both lists are saved before Build, because the scene picks up its saved cards while it
    // starts. Saving them afterwards would leave the player without an equipped card to list.
    Vardo::Helpers::SerializedList<Vardo::Cards::Card::SaveUnit>(
        std::vector<Vardo::Cards::Card::SaveUnit>{{0, 1, 2}})
        .Save("MainCardsCardLevels");
    Vardo::Helpers::SerializedList<int>(std::vector<int>{0, -1}).Save("MainCardsEquippedCards");
    Build();
    world.Step();
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "Rusty Blade"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "6.5")) << "its damage at level 2";
}

TEST_F(TapCombat, TheHandFollowsThePointer) {
    Build();
    ASSERT_TRUE(scene.hand);
    const vec2 pixel(270, 1500);
    world.input().SetPointerPosition(pixel);
    world.Step();
    // The expected place comes from the canvas's own conversion, as the hand is positioned in
    // canvas space and not in pixels. The tolerance of 1 absorbs rounding between the two.
    const vec2 want = scene.canvas->ScreenToCanvasPoint(pixel);
    EXPECT_NEAR(scene.hand->transform().position().x, want.x, 1);
    EXPECT_NEAR(scene.hand->transform().position().y, want.y, 1);
}

// The opening is done with a real pointer press at the button's centre, which proves that the
// button can be reached. The later steps invoke onClick directly and check reachability
// separately.
TEST_F(TapCombat, TheCardScreensOpenFromTheirButtonAndCloseBackToPlay) {
    Build();
    ASSERT_TRUE(scene.screens.openButton);
    // The centre is an optional result, so it is asserted before it is dereferenced for the
    // pointer position.
    auto at = world.engine().ui().ScreenCenter(*scene.screens.openButton);
    ASSERT_TRUE(at);
    EXPECT_TRUE(world.engine().ui().IsReachable(*scene.screens.openButton));
    world.input().SetPointerPosition(*at);
    world.input().PressPointer(0);
    world.Step();
    world.input().ReleasePointer(0);
    world.Step();
    EXPECT_TRUE(scene.screens.hub->activeSelf());
    EXPECT_TRUE(scene.screens.collectionPage->activeSelf());
    EXPECT_EQ(scene.screens.cards->spawnedCards.size(), 23u);
    EXPECT_TRUE(world.engine().ui().IsReachable(*scene.screens.packButton2));
    EXPECT_TRUE(world.engine().ui().IsReachable(*scene.screens.statsTab));
    scene.wallet->UpdateCurrency(10000, CurrencyTypes::Coins, false, false);
    scene.wallet->UpdateCurrency(0, CurrencyTypes::Coins, false, false);
    scene.screens.statsTab->onClick.Invoke();
    EXPECT_TRUE(scene.screens.statPage->activeSelf());
    EXPECT_FALSE(scene.screens.collectionPage->activeSelf());
    world.Step();  // the page's column is laid out in the frame
    EXPECT_TRUE(
        world.engine().ui().IsReachable(*scene.screens.statBuyButtons[0]->GetComponent<Image>()))
        << "an affordable hold button";
    scene.screens.closeButton->onClick.Invoke();
    EXPECT_FALSE(scene.screens.hub->activeSelf());
}

TEST_F(TapCombat, ATapThatAWidgetTakesDoesNotReachTheEnemy) {
    Build();
    scene.screens.openButton->onClick.Invoke();
    world.Step();
    const vec3 p = scene.camera->WorldToScreenPoint(enemy().transform().position());
    // Without this precondition the test could pass for the wrong reason: if no widget covered the
    // enemy's pixel, the taps below would say nothing about blocking.
    ASSERT_TRUE(world.engine().ui().IsPointerOverUI(vec2(p.x, p.y)))
        << "the card screens lie over the enemy";
    // Six taps at 5 each are exactly the enemy's 30 health. If they got through, the enemy would
    // die and be whole again, so the health check alone can't tell the two outcomes apart.
    for (int i = 0; i < 6; ++i) TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 30);
    // Leaves time for a kill's flying diamonds to arrive, so a balance of 0 afterwards shows that
    // there was no kill at all.
    world.StepSeconds(3);
    EXPECT_EQ(Diamonds(), 0);

    scene.screens.closeButton->onClick.Invoke();
    world.Step();
    TapEnemy();
    EXPECT_FLOAT_EQ(enemy().hp, 25) << "with the screens closed the tap lands";
}

}  // namespace
