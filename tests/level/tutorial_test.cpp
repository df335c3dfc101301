// The first-level guide line: shown once ever, pointing at plain boxes, scrolling, and gone
// when the loot phase ends.
#include "level/level_rig.h"
#include "persistence/pref_keys.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace level_tests;
using testing_support::TestWorld;

namespace {

// Members are destroyed in reverse order, so the rig lets go of its references before the world
// they point into goes away.
class Guide : public ::testing::Test {
protected:
    TestWorld world;
    LevelRig rig;

    // The extra step runs the first frame, including its load of the game data, before a test
    // acts.
    void Load() {
        LoadRig(world, rig);
        world.Step();
    }
    SceneObject& BoxAt(const char* name, vec3 p) {
        SceneObject& b = world.Create(name);
        b.transform().SetPosition(p);
        return b;
    }
};

TEST_F(Guide, ShownOnTheFirstLevelEverAndRemovedAtTheTapOfEveryLaterOne) {
    Load();
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::TutorialActive));
    rig.game->LevelStart();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::TutorialActive), 1);
    EXPECT_TRUE(rig.tutorial->activeLine);
    EXPECT_TRUE(rig.line->enabled());

    Load();  // a retry, or any later level
    // The second load refilled the rig, so this is a new guide object. The stored preference
    // outlives the scene, which is why this one is removed.
    ASSERT_TRUE(rig.tutorial);
    rig.game->LevelStart();
    world.Step();
    EXPECT_FALSE(rig.tutorial) << "removed at the tap";
}

TEST_F(Guide, PointsAtThePlainBoxAndScrollsItsTexture) {
    Load();
    rig.character->transform().SetPosition(vec3(1, 0.7f, 1));
    SceneObject& box = BoxAt("Box 1", vec3(4, 2, 5));
    rig.game->LevelStart();
    rig.character->target = box.transform();
    world.Step();
    // Both ends lie at height 0.1 although the character stands at 0.7 and the box at 2: only x
    // and z are followed.
    EXPECT_EQ(rig.line->GetPosition(0), vec3(1, 0.1f, 1));
    EXPECT_EQ(rig.line->GetPosition(1), vec3(4, 0.1f, 5));
    const auto& mat = rig.tutorial->linematerial;
    ASSERT_TRUE(mat);
    EXPECT_TRUE(rig.line->isMaterialInstance());
    // From (1, 1) to (4, 5) is 3 across and 4 along, a distance of 5.
    EXPECT_NEAR(mat->mainTextureScale.x, 4, 1e-5f) << "5 units apart, less one";
    EXPECT_FLOAT_EQ(mat->mainTextureScale.y, 1);
    const float offset = mat->mainTextureOffset.x;
    world.Step(60);
    EXPECT_NEAR(mat->mainTextureOffset.x, offset - 1.2f, 1e-4f) << "0.02 per frame";
}

TEST_F(Guide, SkipsEmeraldAndMetalBoxesAndKeepsThePreviousEnd) {
    Load();
    // The plain box is targeted first so that there is a previous end to keep. The other names
    // have extra words around the part that matters, so comparing whole names would not skip them.
    SceneObject& plain = BoxAt("Crate", vec3(3, 0, 0));
    SceneObject& emerald = BoxAt("Emerald Box 3", vec3(-3, 0, 0));
    SceneObject& metal = BoxAt("Big MetalBox", vec3(0, 0, -3));
    rig.game->LevelStart();
    rig.character->target = plain.transform();
    world.Step();
    for (SceneObject* skipped : {&emerald, &metal}) {
        rig.character->target = skipped->transform();
        world.Step();
        EXPECT_EQ(rig.tutorial->target.get(), &plain) << skipped->name;
        EXPECT_EQ(rig.line->GetPosition(1), vec3(3, 0.1f, 0));
    }
}

TEST_F(Guide, NoTargetYetLeavesTheLineAlone) {
    Load();
    const vec3 end = rig.line->GetPosition(1);
    rig.game->LevelStart();
    world.Step(5);
    EXPECT_EQ(rig.line->GetPosition(1), end);
    EXPECT_FALSE(rig.tutorial->target);
}

TEST_F(Guide, GoneOnTheFrameAfterTheLootPhaseEnds) {
    Load();
    // With no loot time left, the phase ends on the first step; the guide goes on the second.
    rig.game->lootTime = 0;
    rig.game->LevelStart();
    world.Step();
    ASSERT_TRUE(rig.game->lootPhaseDone);
    world.Step();
    EXPECT_FALSE(rig.tutorial);
}

}  // namespace
