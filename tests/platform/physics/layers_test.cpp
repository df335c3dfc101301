// The layer collision matrix: ignored layer pairs neither touch nor report trigger contacts.
#include "physics_fixture.h"
#include "support/log_guard.h"

namespace physics_test {
namespace {

// Checks that ignoring a layer pair stops solid contact and trigger reports alike, whether the
// pair is ignored before the objects are placed or a resting body moves to an ignored layer later.
// The first test reads and writes the matrix alone. The others drop or rest bodies on a ground
// left on layer 0 and judge by the height they end at.
constexpr int kDead = 20;

class Layers : public PhysicsTest {};

TEST_F(Layers, TheMatrixIsSymmetricAndCanBeRestored) {
    testing_support::ExpectError("Physics.IgnoreLayerCollision: layers must be 0..31 (got 40, 0)");
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDead, 0));
    Physics::IgnoreLayerCollision(kDead, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDead, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, kDead));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDead, kDead));
    // Undone with the arguments the other way round, so the call has to clear the entry that the
    // first order set.
    Physics::IgnoreLayerCollision(9, kDead, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDead, 9));
    Physics::IgnoreLayerCollision(40, 0);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "0..31"));
}

struct LayerCase {
    const char* name;
    int bodyLayer;
    bool ignoreDeadVsDefault;
    bool lands;
};

class LayerPairs : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// The limb tests solid contact and the ghost tests trigger contact under the same matrix. With 20
// ignoring 0 the limb drops from y = 2 to below -2; otherwise its 1 m box comes to rest with its
// centre at 0.5.
TEST_P(LayerPairs, DecideWhetherABodyLandsAndWhetherATriggerSeesIt) {
    const LayerCase& c = GetParam();
    if (c.ignoreDeadVsDefault) Physics::IgnoreLayerCollision(kDead, 0);
    Ground();
    SceneObject& sensor = Trigger("sensor", {5, 1.5f, 0}, vec3(2));  // clear of the ground
    Log(sensor);
    SceneObject& limb = Box("limb", {0, 2, 0});
    limb.SetLayer(c.bodyLayer);
    Body(limb);
    SceneObject& ghost = Box("ghost", {5, 1.5f, 0});
    ghost.SetLayer(c.bodyLayer);
    world.StepSeconds(1.5f);
    if (c.lands)
        EXPECT_NEAR(limb.transform().position().y, 0.5f, 0.03f);
    else
        EXPECT_LT(limb.transform().position().y, -2.f) << "fell through the ground";
    EXPECT_EQ(contacts.empty(), !c.lands) << "the sensor sees the ghost only if the layers touch";
}

INSTANTIATE_TEST_SUITE_P(Physics, LayerPairs,
                         ::testing::Values(LayerCase{"DefaultMatrix", kDead, false, true},
                                           LayerCase{"DeadIgnoresDefault", kDead, true, false},
                                           LayerCase{"OtherLayerUnaffected", 9, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layers, ABodyPutOnAnIgnoredLayerStopsTouchingTheLiving) {
    Physics::IgnoreLayerCollision(kDead, 0);
    Ground();
    SceneObject& enemy = Box("enemy", {0, 0.5f, 0});
    Body(enemy);
    world.StepSeconds(0.5f);
    ASSERT_NEAR(enemy.transform().position().y, 0.5f, 0.03f);
    // The enemy already rests on the ground here, so the new layer has to end an existing contact,
    // not just prevent a new one.
    enemy.SetLayer(kDead);
    world.StepSeconds(0.5f);
    EXPECT_LT(enemy.transform().position().y, -0.3f);
}

}  // namespace
}  // namespace physics_test
