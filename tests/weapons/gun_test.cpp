// Guns and bullets: the equip steps, aiming, range, the firing rhythm, running empty, level
// flight and what a bullet hits.
#include "enemies/box.h"
#include "enemies/enemy.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/virtual_camera.h"
#include "player/camera_shake.h"
#include "weapons/weapon_rig.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace weapon_tests;

namespace {

class Guns : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the rig has to stay above the gun
    // and target that are created through it.
    WeaponRig rig;
    Ref<Gun> gun = rig.AddGun("Rifle", 1, 3);
    Ref<SceneObject> target = rig.world.Create("Target");

    // The holder is the gun's parent and the object that is shown or hidden when the gun changes.
    SceneObject& Holder() { return gun->transform().parent()->sceneObject(); }
    // Takes the normal path in short form: one frame for the rig to start, a pickup that puts the
    // gun in the roster, then the switch to it. As a first pickup it leaves the gun's own shot
    // count alone.
    void Equip() {
        rig.world.Step();
        rig.evolve->Check(rig.GunPickup("Rifle", 0));
        rig.evolve->ChangeTempGun();
    }
    int BulletsInScene() {
        int n = 0;
        for (SceneObject* o : rig.world.scene().GetRootObjects())
            if (o->GetComponent<Bullet>() && !o->destroyQueued()) ++n;
        return n;
    }
};

TEST_F(Guns, EquippingShowsTheGunHidesItsPlaceholderAndDrawsIt) {
    Equip();
    Transform* placeholder = rig.evolve->gunPlaceHolder->transform().Find("Rifle");
    EXPECT_FALSE(placeholder->sceneObject().activeSelf());
    EXPECT_TRUE(Holder().activeSelf());
    EXPECT_TRUE(rig.characterAnim->GetBool("DrawGun"));
    EXPECT_FLOAT_EQ(gun->lookatCooldown, 1);
    rig.world.StepSeconds(0.35f);
    EXPECT_NEAR(gun->transform().localScale().x, 1.5f, 1e-4f);

    // Shown again later, the equip steps run again, scale included.
    Holder().SetActive(false);
    // Showing the holder again multiplies the current scale instead of setting it: 1.5 * 1.5 =
    // 2.25.
    Holder().SetActive(true);
    rig.world.StepSeconds(0.35f);
    EXPECT_NEAR(gun->transform().localScale().x, 2.25f, 1e-4f);
}

TEST_F(Guns, WithoutATargetTheAimingTimeDoesNotRunAndNothingFires) {
    Equip();
    rig.world.StepSeconds(3);
    // The cooldown still stands at its starting value of 1 after three seconds, since it counts
    // down only while there is a target.
    EXPECT_FLOAT_EQ(gun->lookatCooldown, 1);
    EXPECT_EQ(gun->bulletCount, 3);
}

TEST_F(Guns, ATargetExactlyAtRangeIsFiredAtAndOneBeyondIsNot) {
    Equip();
    const vec3 muzzle = gun->transform().position();
    // The gun's range is 10, so this is just outside it. The wait of 1.5 s outlasts the one second
    // of aiming, which leaves distance as the only thing holding back the shot.
    target->transform().SetPosition(muzzle + vec3(0, 0, 10.01f));
    rig.character->target = target->transform();
    rig.world.StepSeconds(1.5f);
    EXPECT_LE(gun->lookatCooldown, 0) << "aiming ran down with a target, even out of range";
    EXPECT_EQ(gun->bulletCount, 3);

    // Still trying every frame: the shot comes in the very frame the target is in range.
    target->transform().SetPosition(muzzle + vec3(0, 0, 10));
    rig.world.Step();
    EXPECT_EQ(gun->bulletCount, 2);
    EXPECT_EQ(BulletsInScene(), 1);
    EXPECT_TRUE(Holder().GetComponent<Animator>()->GetBool("Fire"));
}

TEST_F(Guns, FiresRightAfterAimingThenOnceEveryFireRateAndRunsEmptyOnTheLastShot) {
    SceneObject& shaker = rig.world.Create("Shaker");
    shaker.AddComponent<VirtualCamera>().AddNoise();
    shaker.AddComponent<CameraShake>();
    std::vector<float> shakes;
    Equip();
    target->transform().SetPosition(gun->transform().position() + vec3(0, 0, 5));
    rig.character->target = target->transform();
    const double aimStart = Time::timeAsDouble();

    std::vector<double> shots;
    std::vector<double> throws;
    int numbers = 0;
    int count = gun->bulletCount;
    // The loop has to cover one second of aiming and two half-second intervals, with frames to
    // spare in which a second throw would show up.
    for (int frame = 0; frame < 240; ++frame) {
        rig.world.Step();
        if (gun->bulletCount != count) {
            count = gun->bulletCount;
            shots.push_back(Time::timeAsDouble() - aimStart);
            // Sampled in the frame of the shot, when the shake has just set the noise amplitude.
            shakes.push_back(shaker.GetComponent<VirtualCamera>()->noise()->amplitudeGain);
        }
        if (rig.characterAnim->GetBool("Trow")) {
            throws.push_back(Time::timeAsDouble() - aimStart);
            // Reset by hand so that each throw is counted once; a trigger left set would be
            // counted again in later frames.
            rig.characterAnim->ResetTrigger("Trow");
            for (const FloatingNumber& n : rig.world.engine().render().floatingNumbers())
                if (n.text() == "4") ++numbers;
        }
    }
    const double frame = platform::Time::kHeadlessFrame;
    ASSERT_EQ(shots.size(), 3u);
    // The shot is expected one frame after the aiming second, and the tolerance allows about one
    // frame either way. The intervals below add a frame to the fire rate of 0.5 s for the same
    // reason.
    EXPECT_NEAR(shots[0], 1 + frame, frame * 1.01) << "the first frame after the aiming time";
    EXPECT_NEAR(shots[1] - shots[0], 0.5 + frame, frame * 1.01);
    EXPECT_NEAR(shots[2] - shots[1], 0.5 + frame, frame * 1.01);
    ASSERT_EQ(throws.size(), 1u) << "the empty sequence starts once";
    // Both times come from the same expression in the same pass of the loop, so they are equal
    // exactly when the frame is the same.
    EXPECT_DOUBLE_EQ(throws[0], shots[2]) << "in the frame of the last shot";
    EXPECT_EQ(shakes, (std::vector<float>{0.5f, 0.5f, 0.5f})) << "each shot shakes the camera";
    EXPECT_EQ(numbers, 1) << "the gun's damage pops once when it runs empty";
}

TEST_F(Guns, AGunEquippedEmptyGoesStraightToTheThrow) {
    // Set before the pickup, which adds nothing to a gun's first entry, so the gun arrives in hand
    // with no shots.
    gun->bulletCount = 0;
    Equip();
    rig.world.Step();
    EXPECT_TRUE(rig.characterAnim->GetBool("Trow"));
}

TEST_F(Guns, ADeadCharactersGunStopsFiring) {
    Equip();
    target->transform().SetPosition(gun->transform().position() + vec3(0, 0, 5));
    rig.character->target = target->transform();
    // One second of aiming and the first shot fit into 1.1 s; the second shot would be due at
    // about 1.5 s.
    rig.world.StepSeconds(1.1f);
    ASSERT_EQ(gun->bulletCount, 2) << "aimed and fired once while alive";
    const int fired = BulletsInScene();
    rig.character->TakeDamage(1000);
    ASSERT_TRUE(rig.character->isDead);
    // Long enough for the two remaining shots several times over. The bullet count may still fall,
    // as a bullet can disappear in flight, hence the check for no more than before.
    rig.world.StepSeconds(8);
    EXPECT_EQ(gun->bulletCount, 2);
    EXPECT_LE(BulletsInScene(), fired) << "no bullet after the death";
}

TEST_F(Guns, BulletsLeaveLevelAlongTheMuzzleWithTheGunsDamageAndTarget) {
    // The target is placed along +z while the muzzle faces +x and is pitched up. A direction of
    // (1, 0, 0) therefore shows that the bullet follows the muzzle's heading, drops the pitch and
    // does not turn towards the target.
    gun->spawnPoint->SetRotation(Euler(-30, 90, 0));  // pitched up, facing +x
    gun->damage = 7;
    Equip();
    target->transform().SetPosition(gun->transform().position() + vec3(0, 0, 3));
    rig.character->target = target->transform();
    // Ends the aiming time at once, so the next frame fires.
    gun->lookatCooldown = 0;
    Holder().GetComponent<Animator>()->ResetTrigger("Fire");
    rig.world.Step();
    Bullet* shot = nullptr;
    for (SceneObject* o : rig.world.scene().GetRootObjects())
        if (Bullet* b = o->GetComponent<Bullet>()) shot = b;
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->damage, 7);
    EXPECT_EQ(shot->target.get(), &target->transform());
    const vec3 f = shot->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(f.x, 1, 1e-5f);

    const vec3 before = shot->transform().position();
    rig.world.Step();
    const vec3 moved = shot->transform().position() - before;
    // One frame of flight at 20 units per second.
    EXPECT_NEAR(moved.x, 20 * testing_support::TestWorld::kFrame, 1e-4f);
    EXPECT_NEAR(moved.y, 0, 1e-6f);
}

// Most of these tests call OnTriggerEnter themselves, so the outcome depends on the collider's tag
// and components and not on simulated contacts.
class BulletHits : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    Ref<Bullet> bullet;

    void SetUp() override {
        SceneObject& b = world.Create("Bullet");
        bullet = b.AddComponent<Bullet>();
        bullet->damage = 3;
    }
    Collider& Thing(const char* tag) {
        SceneObject& o = world.Create(tag);
        o.SetTag(tag);
        return o.AddComponent<BoxCollider>();
    }
};

TEST_F(BulletHits, EnemiesAndBoxesTakeTheDamageAndEndTheBullet) {
    Collider& enemyCollider = Thing("Enemy");
    Enemy& enemy = enemyCollider.sceneObject().AddComponent<Enemy>();
    enemy.life = 10;
    // 10 life less 3 damage leaves 7. The bullet is only queued for destruction and still exists
    // until the next step, which is why a second contact can reach it.
    bullet->OnTriggerEnter(enemyCollider);
    EXPECT_FLOAT_EQ(enemy.life, 7);
    EXPECT_TRUE(bullet->sceneObject().destroyQueued());

    // A second contact reported in the same step does not hit again.
    Collider& boxCollider = Thing("Box");
    Box& box = boxCollider.sceneObject().AddComponent<Box>();
    box.life = 10;
    bullet->OnTriggerEnter(boxCollider);
    EXPECT_FLOAT_EQ(box.life, 10);
    world.Step();
    EXPECT_FALSE(bullet);
}

// Needs a fresh bullet of its own, because one that has already hit an enemy no longer damages a
// box.
TEST_F(BulletHits, BoxesAreHitWithTheBulletAsTheDamagingTransform) {
    Collider& boxCollider = Thing("Box");
    Box& box = boxCollider.sceneObject().AddComponent<Box>();
    box.life = 10;
    bullet->OnTriggerEnter(boxCollider);
    EXPECT_FLOAT_EQ(box.life, 7);
    EXPECT_TRUE(bullet->sceneObject().destroyQueued());
}

TEST_F(BulletHits, GeometryStopsItAndEverythingElseIsPassedThrough) {
    // Both contacts go to the same bullet, which must survive them so that the Env contact is what
    // ends it.
    bullet->OnTriggerEnter(Thing("Drop"));
    bullet->OnTriggerEnter(Thing("Untagged"));
    EXPECT_FALSE(bullet->sceneObject().destroyQueued());
    bullet->OnTriggerEnter(Thing("Env"));
    EXPECT_TRUE(bullet->sceneObject().destroyQueued());
}

TEST_F(BulletHits, AFlyingBulletIsStoppedByGeometryThroughThePhysicsTrigger) {
    bullet->speed = 30;
    bullet->transform().SetPosition(vec3(0, 1, 0));
    SphereCollider& trigger = bullet->sceneObject().AddComponent<SphereCollider>();
    trigger.radius = 0.1f;
    trigger.SetTrigger(true);
    // The body makes the bullet take part in the simulation, and being kinematic it is moved by
    // its own script instead of by forces.
    bullet->sceneObject().AddComponent<RigidBody>().SetKinematic(true);

    Collider& wall = Thing("Env");
    wall.transform().SetPosition(vec3(0, 1, 6));
    // At 30 units per second the bullet is near z = 3 after 0.1 s, half way to the wall's centre
    // at 6. After 0.2 s more it would be near 9, beyond the wall, so it must have been stopped by
    // then.
    world.StepSeconds(0.1f);
    ASSERT_TRUE(bullet) << "still in flight";
    EXPECT_NEAR(bullet->transform().position().z, 3, 0.6f);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(bullet);
}

}  // namespace
