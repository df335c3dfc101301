// The character: ragdoll set-up, the melee timer and its bounds, the nearest target, the two
// control schemes, life bars, death and the per-frame clean-up.
#include "support/actor_scene.h"

#include <cmath>
#include <functional>

namespace actors_test {
namespace {

// Shared base of the plain tests and of the parameterised suites below, which derive from it to
// reuse the scene and the swing counter.
class Character : public ActorScene {
protected:
    /// Frames (counted from the next step) on which a swing starts, over `frames` frames.
    std::vector<int> SwingFrames(int frames) {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            world.Step();
            // Starting a swing sets the timer to exactly `attackRate` and later frames count it
            // down, so the exact float comparison is true only on the frame where a swing starts.
            if (character->nextAttack == character->attackRate) out.push_back(f);
        }
        return out;
    }
};

TEST_F(Character, FirstFrameFillsTheBarsAndSwitchesTheRagdollOff) {
    CharController& c = BuildCharacter(vec3(0), 12);
    world.Step();
    EXPECT_EQ(CharController::charController.get(), &c);
    for (Slider* s : {c.lifeSlider.get(), c.lifeSliderSecond.get()}) {
        EXPECT_FLOAT_EQ(s->maxValue(), 12);
        EXPECT_FLOAT_EQ(s->value(), 12);
    }
    // The sweep gathers every collider, including the capsule and the target volume that must work
    // while the character is alive. Only the limb stays off and kinematic, while the root body
    // stays dynamic. Death reverses the capsule and limb states.
    EXPECT_EQ(c.colliders.size(), 3u) << "capsule, limb and target volume";
    EXPECT_EQ(c.limbRigidbodies.size(), 2u) << "root and limb";
    EXPECT_TRUE(capsuleCollider->enabled());
    EXPECT_TRUE(targetVolume->enabled()) << "switched back on after the sweep";
    EXPECT_FALSE(limb->sceneObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(limb->isKinematic());
    EXPECT_FALSE(rootBody->isKinematic());
}

// attackRate seconds must pass and the timer is tested only once it has run out, so the gap is
// at least one frame more than attackRate.
class SwingTimer : public Character, public ::testing::WithParamInterface<float> {};

TEST_P(SwingTimer, SwingsAtMostEveryAttackRateWithAtLeastAFrameMore) {
    const float rate = GetParam();
    CharController& c = BuildCharacter();
    c.attackRate = rate;
    // A life of 1000 keeps the box standing through all the blows, so the swings never stop for
    // lack of a target.
    Box& box = BuildBox({0, 0, 1.5f}, 1000);
    c.targets.emplace_back(&box.transform());

    // The run covers three periods plus half a second. At a rate of 0.25 that is 75 frames, and
    // with gaps of 16 or 17 frames there are at least three swings to compare.
    std::vector<int> swings = SwingFrames(static_cast<int>((3 * rate + 0.5f) * 60));
    ASSERT_GE(swings.size(), 3u);
    EXPECT_EQ(swings.front(), 1) << "the first swing needs no wait";
    // For rates of 1, 0.5 and 0.25 this gives 60, 30 and 15 frames. A rate of 0.25 therefore
    // allows gaps of 16 or 17: one extra frame for the test after the timer runs out, and one more
    // in case repeated float subtraction leaves a tiny remainder.
    const int rateFrames = static_cast<int>(std::lround(rate / kFrame));
    for (size_t i = 1; i < swings.size(); ++i) {
        const int gap = swings[i] - swings[i - 1];
        EXPECT_GE(gap, rateFrames + 1);
        EXPECT_LE(gap, rateFrames + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Character, SwingTimer, ::testing::Values(1.f, 0.5f, 0.25f));

struct SwingCase {
    // Also used as the generated test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    float distance;
    const char* tag;
    bool melee;
    bool swings;
};

class SwingBounds : public Character, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingBounds, SwingsOnlyAtABoxOrEnemyStrictlyInsideTheRadiusWithTheMeleeWeapon) {
    const SwingCase& k = GetParam();
    CharController& c = BuildCharacter();
    evolve->isMelee = k.melee;
    SceneObject& t = world.Create("Target");
    t.SetTag(k.tag);
    t.transform().SetPosition({0, 0, k.distance});
    c.targets.emplace_back(&t.transform());
    world.Step(5);
    // The target is chosen in every case, even untagged or out of reach. Tag, radius and weapon
    // decide only whether a swing starts, so a missing swing cannot be blamed on a missing target.
    EXPECT_EQ(c.target.get(), &t.transform());
    EXPECT_EQ(c.nextAttack > 0, k.swings);
    EXPECT_EQ(animator->IsInState("Swing"), k.swings);
}

// The radius is 2 and the comparison is strict: 1.99 swings and 2 does not. The gun case stands at
// 0.1, far inside, so that the weapon flag alone is what prevents the swing.
INSTANTIATE_TEST_SUITE_P(Character, SwingBounds,
                         ::testing::Values(SwingCase{"inside", 1.99f, "Box", true, true},
                                           SwingCase{"at_the_radius", 2.f, "Box", true, false},
                                           SwingCase{"outside", 2.5f, "Box", true, false},
                                           SwingCase{"enemy_inside", 1.f, "Enemy", true, true},
                                           SwingCase{"untagged", 1.f, "Untagged", true, false},
                                           SwingCase{"gun_in_hand_point_blank", 0.1f, "Box", false,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Character, TheBlowLandsFromTheSwingEventWithoutARangeCheck) {
    CharController& c = BuildCharacter();
    c.meleeDamage = 2;
    Box& box = BuildBox({0, 0, 1.5f}, 10);
    c.targets.emplace_back(&box.transform());
    world.Step();
    ASSERT_GT(c.nextAttack, 0) << "the swing started";
    EXPECT_FLOAT_EQ(box.life, 10) << "no damage before the event";

    // At 2.9 the box is beyond the swing radius of 2, so a range check at the moment of the blow
    // would make it miss.
    box.transform().SetPosition({0, 0, 2.9f});  // out of reach before the blow, still in the volume
    const bool hit = world.StepUntil([&] { return box.life < 10; }, 1);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(box.life, 8);
    // The swing starts on the world's first frame, so the clock since start serves as the time
    // since the swing, give or take the few frames allowed below.
    EXPECT_GE(Time::time(), CharacterAnimation::kBlowAt);
    EXPECT_LE(Time::time(), CharacterAnimation::kBlowAt + 3 * kFrame);
    EXPECT_TRUE(box.lifeSlider->sceneObject().activeSelf()) << "the box took the blow";
}

TEST_F(Character, TheNearestTargetWinsAndTiesKeepTheEarlierEntry) {
    CharController& c = BuildCharacter();
    SceneObject& a = world.Create("A");
    SceneObject& b = world.Create("B");
    SceneObject& near = world.Create("Near");
    a.transform().SetPosition({0, 0, 5});
    b.transform().SetPosition({5, 0, 0});
    near.transform().SetPosition({-3, 4, 0.5f});  // 5.02 away: farther by a hair

    // A and B are both exactly 5 away, and the third is sqrt(9 + 16 + 0.25), about 5.02. A wins
    // because it comes first, and swapping the two below makes B win.
    c.targets = {&a.transform(), &b.transform(), &near.transform()};
    world.Step();
    EXPECT_EQ(c.target.get(), &a.transform());

    c.targets = {&b.transform(), &a.transform()};
    world.Step();
    EXPECT_EQ(c.target.get(), &b.transform());

    // The distance is now sqrt(9 + 15.21), about 4.92, so the last entry in the list replaces both
    // of the tied ones.
    near.transform().SetPosition({-3, 3.9f, 0});
    c.targets = {&b.transform(), &a.transform(), &near.transform()};
    world.Step();
    EXPECT_EQ(c.target.get(), &near.transform()) << "a strictly smaller distance replaces";

    c.targets.clear();
    world.Step();
    EXPECT_EQ(c.target.get(), &near.transform()) << "an empty list keeps the target";
}

// The loot phase runs at full speed along the character's forward axis, which is a quarter turn
// from the stick: stick right goes to world +z, stick up to world -x.
struct StickCase {
    vec2 stick;
    // The expected unit direction, which is (-stick.y, 0, stick.x) normalised: a stick of (0.4,
    // 0.4) gives (-0.707, 0, 0.707).
    vec3 heading;
};

class LootStick : public Character, public ::testing::WithParamInterface<StickCase> {};

TEST_P(LootStick, MapsToTheWorldAtFullSpeed) {
    const StickCase& k = GetParam();
    CharController& c = BuildCharacter();
    SetStick(k.stick);
    world.Step(30);
    // Thirty frames are half a second, so the character covers half of `speed` whatever the
    // deflection. The cases with 0.5 and 0.3 would fall short if the stick's length scaled the
    // movement.
    ExpectNear(c.transform().position(), k.heading * c.speed * 30.f * kFrame);
    ExpectNear(c.transform().forward(), k.heading);
    // The character's right axis is the one that lines up with the stick, which is the quarter
    // turn seen from the other side.
    ExpectNear(c.transform().right(), glm::normalize(vec3(k.stick.x, 0, k.stick.y)));
    EXPECT_TRUE(c.isWalking);
    EXPECT_TRUE(animator->GetBool("isWalking"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Y"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Character, LootStick,
    ::testing::Values(StickCase{{1, 0}, {0, 0, 1}}, StickCase{{0, 1}, {-1, 0, 0}},
                      StickCase{{-1, 0}, {0, 0, -1}}, StickCase{{0, -1}, {1, 0, 0}},
                      StickCase{{0.5f, 0}, {0, 0, 1}}, StickCase{{0, 0.3f}, {-1, 0, 0}},
                      StickCase{{0.4f, 0.4f}, {-0.70710678f, 0, 0.70710678f}}));

TEST_F(Character, ACentredStickStandsStillAndKeepsTheHeading) {
    CharController& c = BuildCharacter();
    // One frame with the stick up turns the character to world -x first, so that a reset to the
    // identity rotation would be noticed.
    SetStick({0, 1});
    world.Step();
    const quat heading = c.transform().rotation();
    const vec3 at = c.transform().position();
    SetStick({0, 0});
    world.Step(10);
    ExpectNear(c.transform().position(), at);
    // A quaternion and its negation are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(c.transform().rotation(), heading)), 1, 1e-6f);
    EXPECT_FALSE(c.isWalking);
    EXPECT_FALSE(animator->GetBool("isWalking"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Y"), 0);
}

// In combat the character faces the aim point and the stick moves it in its own axes, with the
// direction normalised: any deflection is full speed.
TEST_F(Character, CombatStrafesInItsOwnAxesAtFullSpeed) {
    CharController& c = BuildCharacter();
    EnterCombat();
    SceneObject& foe = world.Create("Foe");
    foe.SetTag("Enemy");
    foe.transform().SetPosition({0, 0, 1000});  // far: moving sideways barely turns the character
    // The aim point starts on the foe, so it has no distance to trail and the character is already
    // facing it along +z.
    aimPoint->transform().SetPosition({0, 0, 1000});
    c.targets.emplace_back(&foe.transform());
    world.Step();

    SetStick({0.3f, 0});
    world.Step(30);
    const float travelled = c.speed * 30.f * kFrame;
    // Moving sideways changes the angle to the aim point slightly, so the path bends a little and
    // needs the wider tolerance.
    ExpectNear(c.transform().position(), vec3(travelled, 0, 0), 0.02f);
    ExpectNear(c.dir, vec3(1, 0, 0));
    // The animator receives the raw deflection of 0.3, although the movement direction is
    // normalised to length 1.
    EXPECT_FLOAT_EQ(animator->GetFloat("X"), 0.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Y"), 0);

    const vec3 before = c.transform().position();
    SetStick({0.2f, 0.2f});
    world.Step();
    // The stick's length is only about 0.28 here, yet the step is a full frame's worth of `speed`.
    EXPECT_NEAR(glm::length(c.transform().position() - before), c.speed * kFrame, 1e-4f);
    ExpectNear(c.dir, glm::normalize(vec3(1, 0, 1)));

    SetStick({0, 0});
    world.Step();
    EXPECT_FALSE(c.isWalking);
    ExpectNear(c.dir, vec3(0));
}

TEST_F(Character, CombatTurnsTowardTheAimPointAtHalfTheRotationSpeed) {
    CharController& c = BuildCharacter();
    c.rotationSpeed = 720;  // 360 degrees per second: 6 per frame
    EnterCombat();
    SceneObject& foe = world.Create("Foe");
    foe.SetTag("Enemy");
    foe.transform().SetPosition({10, 0, 0});
    aimPoint->transform().SetPosition({10, 3, 0});  // height does not matter
    c.targets.emplace_back(&foe.transform());

    world.Step();  // finds the target (after this frame's turn)
    world.Step();
    // Two frames have run but only the second had a target to turn toward, so the angle is one
    // frame's 6 degrees and not 12.
    EXPECT_NEAR(Angle(c.transform().rotation(), Identity()), 6, 0.01f);
    // The aim point is at height 3 but `lookPos` lies at 0. Flattening it keeps the character from
    // tilting.
    ExpectNear(c.lookPos, vec3(10, 0, 0), 0.05f);
    // Fourteen more frames at 6 degrees add 84 to the first 6, which completes the 90 degree turn
    // exactly.
    world.Step(14);
    ExpectNear(c.transform().forward(), vec3(1, 0, 0));
    world.Step(5);  // no overshoot
    ExpectNear(c.transform().forward(), vec3(1, 0, 0));
}

TEST_F(Character, TheAimPointTrailsTheTargetOnlyInCombat) {
    CharController& c = BuildCharacter();
    SceneObject& foe = world.Create("Foe");
    foe.SetTag("Enemy");
    foe.transform().SetPosition({0, 0, 8});
    c.targets.emplace_back(&foe.transform());
    world.Step(30);
    ExpectNear(aimPoint->transform().position(), vec3(0));  // the loot phase leaves it resting

    EnterCombat();
    // The aim point rests at the origin and the foe stands at z = 8, so the first gap must already
    // be smaller than 8.
    float last = 8;
    for (int i = 0; i < 6; ++i) {
        world.Step(10);
        const float gap = Distance(aimPoint->transform().position(), foe.transform().position());
        EXPECT_LT(gap, last);
        last = gap;
    }
    // The gap shrinks gradually, so the test waits for it to fall below 0.05 instead of expecting
    // an exact arrival on a given frame.
    EXPECT_TRUE(world.StepUntil(
        [&] { return Distance(aimPoint->transform().position(), vec3(0, 0, 8)) < 0.05f; }, 20));
}

TEST_F(Character, AHitShowsBothBarsForOneSecondAndTheyCloseAtTenAndFive) {
    CharController& c = BuildCharacter(vec3(0), 10);
    world.Step();
    Slider& fast = *c.lifeSlider;
    Slider& slow = *c.lifeSliderSecond;
    EXPECT_FALSE(fast.sceneObject().activeSelf()) << "hidden until hit";

    c.TakeDamage(2);
    EXPECT_TRUE(fast.sceneObject().activeSelf());
    EXPECT_TRUE(slow.sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(c.life, 8);
    world.Step(6);
    // Six frames are 0.1 s. At 10 per second the first bar goes from 10 to 9, and at 5 per second
    // the second goes to 9.5. After 12 frames the first has reached 8 and stops, while the second
    // needs all 24.
    EXPECT_NEAR(fast.value(), 9, 1e-4f);
    EXPECT_NEAR(slow.value(), 9.5f, 1e-4f);
    world.Step(6);
    EXPECT_FLOAT_EQ(fast.value(), 8);
    EXPECT_NEAR(slow.value(), 9, 1e-4f);
    world.Step(12);
    EXPECT_NEAR(slow.value(), 8, 1e-4f);

    // 24 frames since the hit; the bars stay for one second of scaled time.
    world.Step(60 - 24);
    // This is frame 60 after the hit, the last one on which the bars must still show. Two more
    // frames pass the one second mark with room for rounding.
    EXPECT_TRUE(fast.sceneObject().activeSelf());
    world.Step(2);
    EXPECT_FALSE(fast.sceneObject().activeSelf());
    EXPECT_FALSE(slow.sceneObject().activeSelf());
}

TEST_F(Character, DamageToExactlyZeroKillsAndFailsTheLevelOneSecondLater) {
    int effects = 0;
    CharController& c = BuildCharacter(vec3(0), 3);
    // The prefab's builder runs once for each effect spawned, so counting its calls counts the
    // effects, including the one for the killing blow.
    c.damageFX = Prefab("Hurt", [&effects](Scene& s) -> SceneObject& {
        ++effects;
        return s.CreateObject("Hurt");
    });
    world.Step();
    c.TakeDamage(1);
    c.TakeDamage(2);
    EXPECT_FLOAT_EQ(c.life, 0);
    EXPECT_TRUE(c.isDead);
    EXPECT_EQ(effects, 2);

    // Ragdoll on, the body recoloured, the camera released, the component off.
    EXPECT_FALSE(c.lifeSlider->transform().parent()->sceneObject().activeSelf());
    // The living set-up is reversed: the capsule gives way to the limb colliders, and the limb
    // bodies become dynamic so that physics can move them.
    EXPECT_FALSE(capsuleCollider->enabled());
    EXPECT_TRUE(limb->sceneObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(limb->isKinematic());
    EXPECT_FALSE(c.enabled());
    EXPECT_EQ(c.meshRenderer->sharedMaterial(), deadMaterial);
    EXPECT_FALSE(playCamera->follow);
    EXPECT_FALSE(playCamera->lookAt);
    // The animator is removed through the destroy queue, which runs at the end of a frame, so its
    // handle is checked only after a step.
    world.Step();
    EXPECT_FALSE(c.animator) << "the animator component is gone";
    EXPECT_FALSE(ui->levelFinished);

    // A blow during the wait changes nothing.
    world.StepSeconds(0.5f);
    // The character is already dead, so this call must neither push the life below zero nor spawn
    // a third effect.
    c.TakeDamage(1);
    EXPECT_FLOAT_EQ(c.life, 0);
    EXPECT_EQ(effects, 2);

    // With the single frame and the 0.5 s above, about 0.92 s have passed after this wait, still
    // short of one second. The next 0.15 s bring it to about 1.07.
    world.StepSeconds(0.4f);
    EXPECT_FALSE(ui->levelFinished);
    world.StepSeconds(0.15f);
    EXPECT_TRUE(ui->levelFinished) << "the level-fail screen, once";
}

TEST_F(Character, DeathWaitsInScaledTime) {
    CharController& c = BuildCharacter(vec3(0), 1);
    world.Step();
    c.TakeDamage(1);
    Time::SetTimeScale(0);
    // Three seconds at time scale 0 would be far more than the one second delay if it ran on
    // unscaled time.
    world.StepSeconds(3);
    EXPECT_FALSE(ui->levelFinished);
    Time::SetTimeScale(1);
    world.StepSeconds(1.05f);
    EXPECT_TRUE(ui->levelFinished);
}

TEST_F(Character, TheAKeyKills) {
    CharController& c = BuildCharacter();
    world.Step();
    TapKey(Key::A);
    EXPECT_TRUE(c.isDead);
    // Death by key leaves the life at its starting 10, so `isDead` and a life of zero are separate
    // facts.
    EXPECT_FLOAT_EQ(c.life, 10) << "no damage, just the death sequence";
}

// The sweep walks by index and erases in place, so the entry after a removed one waits a frame.
TEST_F(Character, TheCleanUpSkipsTheEntryAfterARemovedOne) {
    CharController& c = BuildCharacter();
    SceneObject& a = world.Create("A");
    SceneObject& b = world.Create("B");
    SceneObject& keep = world.Create("Keep");
    keep.transform().SetPosition({0, 0, 30});
    c.targets = {&a.transform(), &b.transform(), &keep.transform()};
    Destroy(a);
    Destroy(b);
    // The step sweeps the list while A and B still exist, because their queued destruction comes
    // only after it. All three entries therefore remain.
    world.Step();  // the destroy queue runs at the end of this frame
    ASSERT_EQ(c.targets.size(), 3u);

    // The sweep removes A at index 0, B slides into that slot and the index moves on to 1, which
    // is now Keep. B is found only by the next frame's sweep.
    world.Step();
    EXPECT_EQ(c.targets.size(), 2u) << "B was skipped";
    EXPECT_EQ(c.targets.back().get(), &keep.transform());
    world.Step();
    ASSERT_EQ(c.targets.size(), 1u);
    EXPECT_EQ(c.target.get(), &keep.transform());
}

TEST_F(Character, DropsInTheSceneAreListedOnceAndSweptWhenGone) {
    CharController& c = BuildCharacter();
    world.Step();
    SceneObject& pickup = world.Create("Pickup");
    pickup.AddComponent<Drop>();
    // Three frames give the scene search three chances to add the same drop again, so a size of 1
    // shows that duplicates are filtered out.
    world.Step(3);
    ASSERT_EQ(c.activeDrop.size(), 1u);
    EXPECT_EQ(c.activeDrop.front().get(), &pickup);
    // Immediate destruction skips the queue, so the very next frame's sweep already finds the
    // entry gone.
    DestroyImmediate(&pickup);
    world.Step();
    EXPECT_TRUE(c.activeDrop.empty());
}

}  // namespace
}  // namespace actors_test
