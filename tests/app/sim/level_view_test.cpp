// What the bot's view reports of the enemies: the active roots tagged "Enemy", in scene order,
// as they are made, die, change and go with their scene.
#include "app/sim/level_view.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

// One view is made before any enemy exists and kept to the end, so each check asks whether it
// notices a change made since the last look. Every enemy has its own x, so comparing the list of x
// values checks both who is reported and in what order.
TEST(LevelViewEnemies, FollowsTheTaggedRootsAsTheyComeChangeAndGo) {
    testing_support::TestWorld world;
    app::sim::LevelView view(world.engine());
    auto make = [&](const char* name, float x, bool enemy) -> SceneObject& {
        SceneObject& o = world.Create(name);
        o.transform().SetPosition({x, 0, 0});
        if (enemy) o.SetTag("Enemy");
        return o;
    };
    auto xs = [&] {
        std::vector<float> out;
        for (vec3 p : view.EnemyPositions()) out.push_back(p.x);
        return out;
    };
    SceneObject& a = make("a", 1, true);
    SceneObject& crate = make("crate", 2, false);
    EXPECT_EQ(xs(), (std::vector<float>{1}));

    SceneObject& b = make("b", 3, true);
    SceneObject& c = make("c", 4, true);
    EXPECT_EQ(xs(), (std::vector<float>{1, 3, 4})) << "made after the last look";
    b.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(xs(), (std::vector<float>{1, 5, 4})) << "where they stand now";

    // Each enemy fails a different condition: a loses its tag, b is inactive and c gets a parent.
    // Only b and c are restored, so a stays out from here on.
    a.SetTag("Untagged");
    b.SetActive(false);
    c.transform().SetParent(&crate.transform());
    EXPECT_TRUE(xs().empty()) << "untagged, inactive, no longer a root";
    b.SetActive(true);
    c.transform().SetParent(nullptr);
    EXPECT_EQ(xs(), (std::vector<float>{5, 4}));

    world.scene().Destroy(b);
    world.Step();
    EXPECT_EQ(xs(), (std::vector<float>{4})) << "destroyed";

    // c was still an enemy in the old scene, so the view must let go of it as well as find the new
    // one.
    world.LoadScene(1, "Next", [](Scene& s) {
        SceneObject& o = s.CreateObject("enemy");
        o.SetTag("Enemy");
        o.transform().SetPosition({7, 0, 0});
    });
    EXPECT_EQ(xs(), (std::vector<float>{7})) << "only the enemies of the scene shown now";
}

}  // namespace
