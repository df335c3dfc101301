// Ragdoll joints: limbs collapse together once simulated and do nothing while kinematic.
#include "physics_fixture.h"
#include "platform/physics/physics_world.h"

namespace physics_test {
namespace {

class Ragdoll : public PhysicsTest {
protected:
    // Three 1 m capsule limbs along x at height 2, each jointed to the previous at its left end.
    Ragdoll() {
        Ground();
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = world.Create("limb" + std::to_string(i));
            o.transform().SetPosition({float(i), 2, 0});
            auto& c = o.AddComponent<CapsuleCollider>();
            c.radius = 0.15f;
            c.height = 1;
            c.direction = 0;
            limbs[i] = &Body(o, true);
            if (i > 0) {
                auto& j = o.AddComponent<CharacterJoint>();
                j.connectedBody = limbs[i - 1];
                j.anchor = {-0.5f, 0, 0};
                joints[i - 1] = &j;
            }
        }
    }
    /// Distance between the joint point as seen by the limb and by the one it hangs on.
    float Gap(int i) const {
        vec3 mine = limbs[i]->transform().TransformPoint({-0.5f, 0, 0});
        vec3 theirs = limbs[i - 1]->transform().TransformPoint({0.5f, 0, 0});
        return glm::length(mine - theirs);
    }
    RigidBody* limbs[3] = {};
    CharacterJoint* joints[2] = {};
};

TEST_F(Ragdoll, KinematicLimbsFollowTheirTransformsWhateverTheJoints) {
    world.Step(5);
    EXPECT_TRUE(joints[0]->isConnected());
    limbs[0]->transform().SetPosition({0, 2, 1});
    world.Step(10);
    ExpectNear(limbs[1]->transform().position(), {1, 2, 0}, 1e-6f);
    ExpectNear(limbs[0]->transform().position(), {0, 2, 1}, 1e-6f);
}

TEST_F(Ragdoll, LeavingKinematicModeTheLimbsCollapseTogether) {
    world.Step(5);
    for (RigidBody* l : limbs) l->SetKinematic(false);
    limbs[0]->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    float maxGap = 0, dragged = 0;
    for (int f = 0; f < 180; ++f) {
        world.Step();
        maxGap = std::max({maxGap, Gap(1), Gap(2)});
        // still in the air: the momentum of the push is shared along the chain
        if (f == 12) dragged = limbs[1]->velocity().z + limbs[2]->velocity().z;
    }
    EXPECT_LT(maxGap, 0.05f) << "the joints hold the limbs together";
    for (RigidBody* l : limbs) {
        EXPECT_LT(l->transform().position().y, 0.6f) << "fell";
        EXPECT_GT(l->transform().position().y, 0.f) << "onto the ground, not through it";
    }
    EXPECT_GT(dragged, 0.5f) << "the push on one limb drags the others";
}

TEST_F(Ragdoll, WithoutTheJointTheLimbsFallApart) {
    world.Step(5);
    Destroy(joints[1]);
    world.Step();
    for (RigidBody* l : limbs) l->SetKinematic(false);
    limbs[0]->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    world.Step(13);
    EXPECT_EQ(limbs[2]->velocity().z, 0) << "the loose limb is not dragged";
    world.StepSeconds(2);
    EXPECT_LT(Gap(1), 0.05f);
    EXPECT_GT(Gap(2), 0.3f);
}

TEST_F(Ragdoll, ALimbWhoseNeighbourIsDestroyedFallsLooseRatherThanHangingInTheAir) {
    world.Step(5);
    Destroy(limbs[0]->sceneObject());
    world.Step();
    limbs[1]->SetKinematic(false);
    limbs[2]->SetKinematic(false);
    world.StepSeconds(2);
    EXPECT_FALSE(joints[0]->isConnected());
    EXPECT_LT(limbs[1]->transform().position().y, 0.5f);
    EXPECT_LT(Gap(2), 0.05f) << "the joint that still has both limbs holds";
}

TEST_F(Ragdoll, AJointWithoutAConnectedBodyHoldsItsLimbToTheWorld) {
    SceneObject& lamp = world.Create("lamp");
    lamp.transform().SetPosition({10, 3, 0});
    lamp.AddComponent<SphereCollider>().radius = 0.2f;
    RigidBody& rb = Body(lamp);
    lamp.AddComponent<CharacterJoint>().anchor = {0, 1, 0};
    rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
    world.StepSeconds(2);
    vec3 hook(10, 4, 0);
    EXPECT_NEAR(glm::length(rb.transform().position() - hook), 1.f, 0.05f) << "swings on its hook";
    EXPECT_GT(rb.transform().position().y, 2.9f);
}

// The game's rigs: each limb's pivot is its joint, its collider sits beside it, and while the
// animation poses the limbs their colliders are off and their bodies kinematic. Such a body
// touches nothing, so it waits out of the world with its joint; switched on, the limbs hang
// together at the joint points noted at rest, in the frames of their colliders.
TEST_F(PhysicsTest, ARagdollWaitingWithoutCollidersLeavesTheWorldAndHoldsTogetherOnceOn) {
    Ground();
    world.Step();
    const int groundOnly = world.engine().physics().counts().objects;
    RigidBody* limbs[3] = {};
    CapsuleCollider* shapes[3] = {};
    CharacterJoint* joints[2] = {};
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = world.Create("limb" + std::to_string(i));
        o.transform().SetPosition({float(i), 2, 0});
        shapes[i] = &o.AddComponent<CapsuleCollider>();
        shapes[i]->radius = 0.15f;
        shapes[i]->height = 1;
        shapes[i]->direction = 0;
        shapes[i]->center = {0.5f, 0, 0};
        shapes[i]->SetEnabled(false);
        limbs[i] = &Body(o, true);
        if (i > 0) {
            joints[i - 1] = &o.AddComponent<CharacterJoint>();
            joints[i - 1]->connectedBody = limbs[i - 1];
        }
    }
    auto gap = [&](int i) {
        return glm::length(limbs[i]->transform().position() -
                           limbs[i - 1]->transform().TransformPoint({1, 0, 0}));
    };
    world.Step(5);
    EXPECT_EQ(world.engine().physics().counts().objects, groundOnly);
    EXPECT_FALSE(joints[0]->isConnected());

    for (int i = 0; i < 3; ++i) {
        shapes[i]->SetEnabled(true);
        limbs[i]->SetKinematic(false);
    }
    limbs[0]->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    float maxGap = 0;
    for (int f = 0; f < 180; ++f) {
        world.Step();
        maxGap = std::max({maxGap, gap(1), gap(2)});
    }
    EXPECT_EQ(world.engine().physics().counts().objects, groundOnly + 3);
    EXPECT_TRUE(joints[0]->isConnected());
    EXPECT_LT(maxGap, 0.05f) << "held at the joint points, not off by the collider offsets";
    for (RigidBody* l : limbs) EXPECT_LT(l->transform().position().y, 0.6f) << "fell";
}

}  // namespace
}  // namespace physics_test
