// The camera shaker, the animation-event relay and the two facing helpers.
#include "platform/physics/rigid_body.h"
#include "player/always_face_camera.h"
#include "player/player_follow.h"
#include "support/actor_scene.h"
#include "weapons/gun.h"

namespace actors_test {
namespace {

class Shake : public ActorScene {
protected:
    float Gain() const { return playCamera->noise()->amplitudeGain; }
};

// At 60 frames a second 0.2 s is 12 frames. The checks sit at frames 11 and 13, on either side of
// the end, so float rounding in the countdown cannot tip them.
TEST_F(Shake, HoldsTheIntensityForTheTimeThenDropsToExactlyZero) {
    world.Step();
    shaker->Shake(0.5f, 0.2f);
    EXPECT_EQ(Gain(), 0.5f);
    world.Step(11);
    EXPECT_EQ(Gain(), 0.5f) << "constant strength while it lasts";
    world.Step(2);
    EXPECT_EQ(Gain(), 0.f);
    EXPECT_LE(shaker->_shakeTime, 0.f);
}

TEST_F(Shake, DoesNotEndDuringAPauseAndANewCallReplacesIt) {
    world.Step();
    shaker->Shake(0.5f, 0.2f);
    Time::SetTimeScale(0);
    // Two unscaled seconds are ten times the shake's length, yet the remaining time must still be
    // the full 0.2 s, because the countdown uses scaled time.
    world.StepSeconds(2);
    EXPECT_EQ(Gain(), 0.5f);
    EXPECT_FLOAT_EQ(shaker->_shakeTime, 0.2f);
    Time::SetTimeScale(1);

    world.Step(6);
    shaker->Shake(0.8f, 0.5f);
    // The first shake had 6 of its 12 frames left when it was replaced, so 13 frames later it
    // would have ended. The second lasts 30 frames, leaving about 17, well inside the 0.5 s limit
    // of the wait below.
    world.Step(13);
    EXPECT_EQ(Gain(), 0.8f) << "the first shake's end no longer applies";
    EXPECT_TRUE(world.StepUntil([&] { return Gain() == 0.f; }, 0.5f));
}

TEST_F(Shake, TheFirstShakerStaysTheSharedOne) {
    EXPECT_EQ(CameraShake::camerShake.get(), shaker);
    SceneObject& other = world.Create("OtherCamera");
    other.AddComponent<VirtualCamera>().AddNoise();
    // A second shaker in the scene must not take over the static handle, or callers that go
    // through it would shake the wrong camera.
    other.AddComponent<CameraShake>();
    EXPECT_EQ(CameraShake::camerShake.get(), shaker);
}

TEST_F(Shake, ABoxHitShakesTheSharedCamera) {
    Box& box = BuildBox({0, 0, 5}, 10);
    world.Step();
    // No frame runs between the hit and the checks, so the shake has to start inside `TakeDamage`
    // itself, with strength 0.5 for 0.2 s.
    box.TakeDamage(1, nullptr);
    EXPECT_EQ(Gain(), 0.5f);
    EXPECT_FLOAT_EQ(shaker->_shakeTime, 0.2f);
}

class Relay : public ActorScene {};

TEST_F(Relay, TheSwingEventReachesTheCharactersBlow) {
    CharController& c = BuildCharacter();
    Box& box = BuildBox({0, 0, 8}, 10);  // out of reach: only the relayed blow can hit it
    // The target is set directly and `targets` stays empty. An empty list keeps the current
    // target, so it survives the step below.
    c.target = &box.transform();
    world.Step();
    animator->sceneObject().SendMessage("CallMeleeAttack");
    EXPECT_FLOAT_EQ(box.life, 9);
    EXPECT_TRUE(animator->sceneObject().SendMessage("CallGunTrow")) << "bound, and does nothing";
    EXPECT_FLOAT_EQ(box.life, 9);

    c.target.Reset();
    animator->sceneObject().SendMessage("CallMeleeAttack");
    EXPECT_FLOAT_EQ(box.life, 9) << "no target, no blow";
}

TEST_F(Relay, TheThrowTossesThePropAlongTheModelAndRetiresTheGun) {
    BuildCharacter();
    SceneObject& holder = world.Create("Pistol");
    holder.transform().SetPosition({1, 1.5f, 0});
    SceneObject& model = world.Create("PistolModel", &holder.transform());
    Gun& gun = model.AddComponent<Gun>();
    gun.prop = Prefab("PistolProp", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("PistolProp");
        o.AddComponent<BoxCollider>().size = vec3(0.3f);
        o.AddComponent<RigidBody>();
        return o;
    });
    // The manager's current gun is the holder, while the `Gun` component sits on the child model.
    // That is why the holder is the object expected to be hidden after the throw.
    evolve->currentGun = &holder;
    evolve->tempGuns = {&gun};
    character->transform().SetRotation(Euler(0, 90, 0));  // the model faces world +x

    // This is a different message from `CallGunTrow`, which the test above shows to be bound
    // without effect.
    animator->sceneObject().SendMessage("GunTrow");
    SceneObject* prop = world.scene().Find("PistolProp");
    ASSERT_NE(prop, nullptr);
    // The model has no offset of its own under the holder, so the prop appears at the holder's
    // position.
    ExpectNear(prop->transform().position(), vec3(1, 1.5f, 0));
    EXPECT_FALSE(holder.activeSelf()) << "the empty gun's holder is hidden by the manager";

    // The velocity is read after a frame so that physics has applied the push. Gravity may act on
    // y by then, so only x and z are checked.
    world.Step();
    const vec3 v = prop->GetComponent<RigidBody>()->velocity();
    EXPECT_GT(v.x, 5.f) << "pushed along the model's forward axis";
    EXPECT_NEAR(v.z, 0, 1e-3f);
}

TEST(FacingHelpers, PlayerFollowKeepsTheSpawnRotationUnderATurningParent) {
    TestWorld world;
    SceneObject& parent = world.Create("Parent");
    SceneObject& child = world.Create("Label", &parent.transform());
    // This is the world rotation, set before the component is added, because the rotation at spawn
    // is the one it holds on to.
    child.transform().SetRotation(Euler(0, 30, 0));
    child.AddComponent<PlayerFollow>();
    world.Step();
    for (int i = 0; i < 5; ++i) {
        // The turn mixes yaw and roll and accumulates over five frames, so a child that merely
        // inherited its parent's rotation would drift far from 30 degrees.
        parent.transform().Rotate({0, 40, 10});
        world.Step();
        EXPECT_LT(Angle(child.transform().rotation(), Euler(0, 30, 0)), 1e-3f);
    }
}

TEST(FacingHelpers, AlwaysFaceCameraLiesInTheCameraViewPlane) {
    TestWorld world;
    SceneObject& cam = world.Create("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({10, 12, 0});
    cam.transform().SetRotation(Euler(50, -90, 0));
    SceneObject& bar = world.Create("Bar");
    bar.transform().SetPosition({0, 1, 3});
    AlwaysFaceCamera& face = bar.AddComponent<AlwaysFaceCamera>();
    world.Step();
    EXPECT_EQ(face.camera.get(), &cam.transform());
    // The bar copies the camera's axes instead of looking at its position. The bar stands at z =
    // 3, off the camera's line of sight, so a look-at rotation would have a z component that the
    // camera's forward lacks.
    ExpectNear(bar.transform().forward(), cam.transform().forward());
    ExpectNear(bar.transform().up(), cam.transform().up());

    cam.transform().SetRotation(Euler(30, 180, 0));
    world.Step();
    ExpectNear(bar.transform().forward(), cam.transform().forward());
}

}  // namespace
}  // namespace actors_test
