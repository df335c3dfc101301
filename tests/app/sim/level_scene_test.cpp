// The level scene as authored: it builds and wakes cleanly, and what the game classes rely on
// from it holds (layers, spawn points, box sets, evolution levels, the play camera's view).
#include "content/arena_layout.h"
#include "content/layers.h"
#include "content/tuning.h"
#include "enemies/box.h"
#include "level/game_manager.h"
#include "platform/navigation/nav_world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scenario_world.h"
#include "ui/in_game_ui.h"
#include "weapons/evolve_manager.h"

#include <algorithm>
#include <set>

namespace scenario {
namespace {

// The fixture loads the level and runs two frames before each test body, so the scene's objects
// have woken and the static instances can be read. Every test that uses it gets its own
// ScenarioWorld, so nothing one test presses or changes reaches the next. Most tests compare the
// live scene with the content constants; the later ones drive pointer and key input a frame at a
// time. The last test does without the fixture and loads another scene into a plain TestWorld.
class LevelScene : public ::testing::Test {
protected:
    LevelScene() {
        sim.runner.LoadLevel();
        sim.world.Step(2);
    }
    ScenarioWorld sim;
};

TEST_F(LevelScene, BuildsAndWakesWithoutErrors) {
    sim.world.StepSeconds(3);
    for (const LogLine& line : sim.world.log().lines()) {
        // A first start has no game-data file; the data manager says so at error level.
        if (line.text.find("No data was found") != std::string::npos) continue;
        // Two separate checks, so that lines of any other level pass and a failure prints the text
        // of the offending line.
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
    }
    EXPECT_TRUE(sim.world.engine().navigation().hasNavMesh()) << "the Env geometry bakes";
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_EQ(GameManager::instance->level, 1);
}

TEST_F(LevelScene, TheDeadStopTouchingTheLivingAndTheCharacter) {
    using namespace content::layers;
    EXPECT_EQ(kDead, 20);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), kPlayer);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), kEnemy);
    // True means the pair passes through each other. The false pairs below matter as much: living
    // enemies must still meet the character, and projectiles must still meet enemies.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDead, kEnemy));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDead, kPlayer));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDead, kDefault)) << "bodies rest on the ground";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kEnemy, kPlayer));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kProjectile, kEnemy));
}

TEST_F(LevelScene, TheWaveComesFromTheFarEndOfTheArena) {
    GameManager& game = *GameManager::instance;
    ASSERT_GE(game.enemySpawnPoints.size(), 3u);
    // Despite its name, the call is expected to return the spawn point farthest from the
    // character's start: the loop lets no other point lie farther out, with 1e-3 of slack for
    // rounding.
    Transform* chosen = game.GetClosestEnemySpawnpoint(game.enemySpawnPoints);
    ASSERT_NE(chosen, nullptr);
    const vec3 character = content::layout::kCharacterStart;
    for (const Ref<Transform>& p : game.enemySpawnPoints)
        EXPECT_LE(Distance(p->position(), character),
                  Distance(chosen->position(), character) + 1e-3f);
    EXPECT_LT(chosen->position().x, 0.f) << "across the arena from the start";
}

TEST_F(LevelScene, BoxSetsUnlockAtTheirLevelsAndStandClearOfEachOther) {
    GameManager& game = *GameManager::instance;
    std::vector<int> levels;
    // Positions are gathered across all the sets, so the spacing check below also covers boxes
    // that unlock at different levels.
    std::vector<vec3> all;
    std::set<std::string> kinds;
    for (const Boxes& set : game.unlockableBoxes) {
        levels.push_back(set.unlockedLevel);
        EXPECT_TRUE(static_cast<bool>(set.icon));
        for (const Ref<SceneObject>& box : set.levelBoxObjects) {
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->activeSelf()) << box->name << " waits for its set";
            EXPECT_TRUE(box->CompareTag("Box"));
            Box* b = box->GetComponent<Box>();
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(b->spawnable.empty()) << box->name << " releases something";
            EXPECT_EQ(b->shatters.size() >= 4, true) << box->name << " bursts into pieces";
            // Cuts the name at its last space to drop a trailing number: "Emerald Box 2" gives
            // "Emerald Box". A name with no space is kept whole, but an unnumbered "Emerald Box"
            // would shrink to "Emerald" and fail the comparison below.
            kinds.insert(box->name.substr(0, box->name.find_last_of(' ')));
            all.push_back(box->transform().position());
        }
    }
    // Compared as a vector, so the order and the number of the sets count too: adding a set or
    // changing its unlock level means changing this list.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(kinds, (std::set<std::string>{"Crate", "MetalBox", "Emerald Box"}));
    namespace L = content::layout;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_LT(std::abs(all[i].x), L::kHalfLength - 1.f);
        EXPECT_LT(std::abs(all[i].z), L::kHalfWidth - 1.f);
        // Starting at i + 1 visits each pair once and never measures a box against itself.
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(Distance(all[i], all[j]), 2.f) << i << " and " << j << " overlap";
        for (const L::Obstacle& ob : L::kObstacles) {
            const vec3 d = glm::abs(all[i] - ob.position);
            // Being clear on one ground axis is enough, and height is ignored. For an obstacle 4
            // long in x, the limit is 2 + 0.9 = 2.9, so a box whose centre is 3 away in x passes
            // whatever its z.
            EXPECT_TRUE(d.x > ob.size.x * 0.5f + 0.9f || d.z > ob.size.z * 0.5f + 0.9f)
                << "box " << i << " stands in an obstacle";
        }
    }
}

TEST_F(LevelScene, EveryReachableEvolutionLevelHasAWeaponAndAThreshold) {
    EvolveManager& evolve = *EvolveManager::instance;
    // The two lists are parallel, one threshold for each weapon at the same index, so a level
    // added to one needs an entry in the other.
    ASSERT_EQ(evolve.weaponsByLevel.size(), evolve.requireExperiencedByLevel.size());
    EXPECT_TRUE(std::is_sorted(evolve.requireExperiencedByLevel.begin(),
                               evolve.requireExperiencedByLevel.end()));
    // The file default threshold is the first level's, and the last one is never reached:
    // a level's whole loot and every upgrade a wallet can buy stay far below it.
    EXPECT_EQ(evolve.requireExperiencedByLevel.front(), gameData{}.requiredExperience);
    EXPECT_GT(evolve.requireExperiencedByLevel.back(), 10000.f);
    // A set drops repeats, so the size comparison at the end fails if one weapon object is listed
    // for two levels.
    std::set<SceneObject*> distinct;
    for (const Ref<SceneObject>& w : evolve.weaponsByLevel) {
        ASSERT_TRUE(w);
        distinct.insert(w.get());
        // Holds in both directions: the current weapon must be active and every other one
        // inactive.
        EXPECT_EQ(w->activeSelf(), w == evolve.currentWeapon) << w->name;
    }
    EXPECT_EQ(distinct.size(), evolve.weaponsByLevel.size());
}

TEST_F(LevelScene, ThePlayCameraLooksTowardMinusXWithPlusZToTheRight) {
    VirtualCamera* play = GameManager::instance->inGameCamera.get();
    ASSERT_NE(play, nullptr);
    const quat r = play->transform().rotation();
    const vec3 forward = Forward(r), right = Right(r);
    // A camera pitched down 50 degrees and facing straight along minus x has forward.x = -cos 50,
    // about -0.64, so the bound leaves some room.
    EXPECT_LT(forward.x, -0.5f);
    // Forward has unit length, so the arcsine of its downward part is the pitch: y = -0.766 gives
    // 50 degrees, and 47 to 53 passes.
    EXPECT_NEAR(std::asin(-forward.y) * kRad2Deg, 50.f, 3.f) << "pitched down about 50 degrees";
    EXPECT_GT(right.z, 0.99f);
    ASSERT_TRUE(play->follow);
    EXPECT_EQ(play->follow->name(), "Character");
    ASSERT_NE(play->noise(), nullptr) << "the shaker needs a noise stage";
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

TEST_F(LevelScene, TheStartScreenOpensTheCardScreens) {
    SceneObject* open =
        sim.world.scene().Find("Canvas/TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    ASSERT_NE(open, nullptr);
    UISystem& ui = sim.world.engine().ui();
    ASSERT_TRUE(ui.IsReachable(*open->GetComponent<Button>())) << "not under another widget";
    InputState& input = sim.world.input();
    input.SetPointerPosition(*ui.ScreenCenter(*open->GetComponent<Button>()));
    // Press and release fall in separate frames, so the UI sees the button held for one frame
    // before it is let go.
    input.PressPointer();
    sim.world.Step();
    input.ReleasePointer();
    sim.world.Step();
    SceneObject* hub = sim.world.scene().Find("Canvas/CardsAndStats");
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->activeInHierarchy()) << "the press opened the card hub";
    EXPECT_TRUE(
        sim.world.scene().FindObjectOfType<InGameUI>()->tapToStartPanel->activeInHierarchy())
        << "opening the cards does not start the level";
    EXPECT_FALSE(GameManager::instance->lootPhaseStarted);
}

TEST_F(LevelScene, EscapeClosesTheCardScreensThenPausesAndResumes) {
    InputState& input = sim.world.input();
    // Each call ends with the key up and a frame run, so the next call counts as a new press and
    // not as a key still held.
    auto escape = [&] {
        input.PressKey(Key::Escape);
        sim.world.Step();
        input.ReleaseKey(Key::Escape);
        sim.world.Step();
    };
    LevelView& view = sim.runner.view();
    ASSERT_TRUE(view.Refresh());
    Button* open = view.cardScreens().openButton();
    ASSERT_NE(open, nullptr);
    UISystem& ui = sim.world.engine().ui();
    input.SetPointerPosition(*ui.ScreenCenter(*open));
    input.PressPointer();
    sim.world.Step();
    input.ReleasePointer();
    sim.world.Step();
    // Must hold before the first escape: with the hub closed there would be nothing to back out
    // of, and the checks on the later presses would no longer match their steps.
    ASSERT_TRUE(view.cardScreens().hubShown());

    escape();
    EXPECT_FALSE(view.cardScreens().hubShown()) << "back from the card screens";
    EXPECT_FALSE(view.pauseShown()) << "and nothing else";
    EXPECT_EQ(Time::timeScale(), 1.f);

    escape();
    EXPECT_TRUE(view.pauseShown());
    EXPECT_EQ(Time::timeScale(), 0.f);
    escape();
    // The time scale is back within the two frames of the press, while the panel is given another
    // half second to close.
    EXPECT_EQ(Time::timeScale(), 1.f) << "resumed";
    sim.world.StepSeconds(0.5f);
    EXPECT_FALSE(view.pauseShown()) << "the panel closes a moment after the resume";
}

TEST(GameScenes, TheTapCombatPrototypeHasItsOwnIndexAndLoadsCleanly) {
    testing_support::TestWorld world;
    content::RegisterGame(world.engine());
    // Asserted before the load below, which relies on this index being registered.
    ASSERT_TRUE(world.engine().sceneList().Has(content::kTapCombatSceneIndex));
    EXPECT_NE(content::kTapCombatSceneIndex, content::kLevelSceneIndex);
    world.engine().LoadSceneNow(content::kTapCombatSceneIndex);
    world.StepSeconds(1);
    // Only errors fail here; unlike the level scene's test, this one lets warnings pass.
    for (const LogLine& line : world.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace scenario
