// The wave: the farthest spawn point, the wave size by level, the scatter, the registration
// of each enemy, and the wave that has no spawn point to stand on.
#include "level/level_rig.h"
#include "persistence/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace level_tests;
using testing_support::TestWorld;

namespace {

class Wave : public ::testing::Test {
protected:
    TestWorld world;
    LevelRig rig;

    // The level number goes into the preferences before the rig is built, so it is in place when
    // the first frames run in the step.
    void Load(int level = 1) {
        Prefs::SetInt(PrefKeys::GameLevel, level);
        LoadRig(world, rig);
        world.Step();
    }
    // With lootTime at 0 before LevelStart, a single step is enough for the wave to be in
    // enemyList, which the tests read straight afterwards.
    void Spawn() {
        rig.game->lootTime = 0;
        rig.game->LevelStart();
        world.Step();
    }
};

// The distances are 5, 12, 12 and 5, so the second and third points tie. Index 1 wins only if a
// later candidate has to be strictly farther to replace the best one.
TEST_F(Wave, TheFarthestCandidateWinsAndTiesKeepTheEarlierOne) {
    rig.options.spawnPoints = {{5, 0, 0}, {0, 0, 12}, {-12, 0, 0}, {3, 0, 4}};
    Load();
    Transform* chosen = rig.game->GetClosestEnemySpawnpoint(rig.game->enemySpawnPoints);
    EXPECT_EQ(chosen, rig.game->enemySpawnPoints[1].get());
}

// From the origin the first point would win with 10 against 9, and with height ignored it would
// win with 6 against 4. Only a full distance from the moved controller picks the second.
TEST_F(Wave, DistanceIsMeasuredFromTheControllersOwnPositionInThreeDimensions) {
    rig.options.spawnPoints = {{10, 0, 0}, {0, 9, 0}};
    Load();
    rig.game->transform().SetPosition(vec3(4, -3, 0));  // 6 from the first, 13.4 from the second
    EXPECT_EQ(rig.game->GetClosestEnemySpawnpoint(rig.game->enemySpawnPoints),
              rig.game->enemySpawnPoints[1].get());
}

// A point at distance 0 counts as no choice, the same as an empty list, so whoever calls this must
// be ready for null.
TEST_F(Wave, NoCandidateAwayFromTheControllerChoosesNone) {
    rig.options.spawnPoints = {{0, 0, 0}};
    Load();
    EXPECT_EQ(rig.game->GetClosestEnemySpawnpoint(rig.game->enemySpawnPoints), nullptr);
    EXPECT_EQ(rig.game->GetClosestEnemySpawnpoint({}), nullptr);
}

TEST(WaveSize, FollowsTheLevelWithACapOfAHundred) {
    struct Case {
        std::vector<int> sizes;
        int level;
        int expected;
    };
    // Levels count from 1: level 3 reads the third size, 20. A level past the end of the list gets
    // 100, and so does an empty list; 250 is cut to 100, while a listed 0 stays an empty wave.
    const Case cases[] = {
        {{10, 15, 20}, 3, 20},  {{10, 15, 20}, 4, 100}, {{250}, 1, 100},
        {{10, 100, 7}, 2, 100}, {{3, 0}, 2, 0},         {{}, 1, 100},
    };
    for (const Case& c : cases) {
        TestWorld w;
        LevelRig r;
        r.options.enemyCountByLevel = c.sizes;
        Prefs::SetInt(PrefKeys::GameLevel, c.level);
        LoadRig(w, r);
        w.Step();
        // The counts are read with no step in between, so the call itself has to create and
        // register the whole wave.
        r.game->SpawnEnemys();
        EXPECT_EQ(r.game->enemyCount, c.expected) << "level " << c.level;
        EXPECT_EQ(r.game->enemyList.size(), static_cast<size_t>(c.expected));
        EXPECT_EQ(r.character->targets.size(), static_cast<size_t>(c.expected));
    }
}

TEST_F(Wave, EveryEnemyStandsBelowTheGroundWithinTenUnitsOfThePoint) {
    // The second point is the farther one. Its height of 7 must not carry over: the enemies are
    // expected at -1.5.
    rig.options.spawnPoints = {{2, 0, 1}, {40, 7, -20}};
    rig.options.enemyCountByLevel = {100};
    Load();
    Spawn();
    ASSERT_EQ(rig.game->enemyList.size(), 100u);
    const vec3 point(40, 7, -20);
    float farthest = 0;
    for (const Ref<SceneObject>& e : rig.game->enemyList) {
        ASSERT_TRUE(e);
        const vec3 p = e->transform().position();
        EXPECT_FLOAT_EQ(p.y, -1.5f);
        const float d = glm::length(vec2(p.x - point.x, p.z - point.z));
        EXPECT_LE(d, 10.0001f);
        farthest = std::max(farthest, d);
        EXPECT_TRUE(e->transform().parent() == nullptr) << "enemies are scene roots";
        EXPECT_NEAR(e->transform().eulerAngles().y, 90, 1e-3f) << "the template's own rotation";
    }
    EXPECT_GT(farthest, 5) << "scattered over the disc, not piled on the point";
}

TEST_F(Wave, TheCharacterTargetsTheFirstEnemyAndBothListsHoldExactlyTheWave) {
    rig.options.enemyCountByLevel = {6};
    Load();
    Spawn();
    auto& targets = rig.character->targets;
    auto& enemies = rig.game->enemyList;
    ASSERT_EQ(targets.size(), 6u);
    ASSERT_EQ(enemies.size(), 6u);
    // Compared index by index, so the two lists must agree in order as well as in content.
    for (size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(targets[i], &enemies[i]->transform());
    EXPECT_EQ(rig.character->target, &enemies.front()->transform());
}

TEST_F(Wave, WithoutAUsableSpawnPointTheWaveGathersAroundTheFirstCandidate) {
    testing_support::ExpectError(
        "GameManager: no spawn point stands away from the level controller; the wave spawns around "
        "Spawn0");
    rig.options.spawnPoints = {{0, 0, 0}, {0, 0, 0}};
    rig.options.enemyCountByLevel = {5};
    Load();
    Spawn();
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "no spawn point"));
    ASSERT_EQ(rig.game->enemyList.size(), 5u);
    for (const Ref<SceneObject>& e : rig.game->enemyList) {
        const vec3 p = e->transform().position();
        EXPECT_LE(glm::length(vec2(p.x, p.z)), 10.0001f);
    }
    // The wave can be beaten: the level is won once it is gone.
    rig.game->enemyList.clear();
    world.Step();
    EXPECT_TRUE(rig.game->levelCompleted);
}

TEST_F(Wave, WithNoCandidateAtAllTheWaveGathersAroundTheController) {
    testing_support::ExpectError(
        "GameManager: no spawn point stands away from the level controller; the wave spawns around "
        "GameManager");
    rig.options.spawnPoints = {};
    rig.options.enemyCountByLevel = {3};
    Load();
    // Moved after Load and before Spawn, so the centre has to be read when the wave spawns. Only x
    // and z follow the controller; its height of 4 does not.
    rig.game->transform().SetPosition(vec3(50, 4, 50));
    Spawn();
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "no spawn point"));
    ASSERT_EQ(rig.game->enemyList.size(), 3u);
    for (const Ref<SceneObject>& e : rig.game->enemyList) {
        const vec3 p = e->transform().position();
        EXPECT_LE(glm::length(vec2(p.x - 50, p.z - 50)), 10.0001f);
        EXPECT_FLOAT_EQ(p.y, -1.5f);
    }
}

// The error belongs to enemies that need a place. With a wave of 0 there are none, so the missing
// point goes unreported.
TEST_F(Wave, AnEmptyWaveWithNoSpawnPointLogsNothing) {
    rig.options.spawnPoints = {};
    rig.options.enemyCountByLevel = {0};
    Load();
    Spawn();
    EXPECT_FALSE(world.log().Contains(LogLevel::Error, "no spawn point"));
    EXPECT_TRUE(rig.game->enemyList.empty());
}

TEST_F(Wave, RandomPointOnCircleEdgeLiesOnTheCircle) {
    Load();
    for (int i = 0; i < 50; ++i) {
        const vec3 p = rig.game->RandomPointOnCircleEdge(4);
        EXPECT_FLOAT_EQ(p.y, 0);
        const float r = glm::length(vec2(p.x, p.z));
        // Two results are accepted: a radius within 1e-4 of 4, or exactly the centre. A caller
        // cannot count on an offset that is not zero.
        EXPECT_TRUE(std::abs(r - 4) < 1e-4f || r == 0) << r;
    }
}

}  // namespace
