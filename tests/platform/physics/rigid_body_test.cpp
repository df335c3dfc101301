// Rigid bodies: falling and landing, kinematic following and switching, force modes,
// explosions, teleports, bodies added and removed at run time, scale, determinism.
#include "physics_fixture.h"

#include <cmath>
#include <functional>

namespace physics_test {
namespace {

// The parameterised suites below derive from this class too, so they share FloatingBox and step
// the same kind of world.
class RigidBodies : public PhysicsTest {
protected:
    /// A free unit box without gravity, far from anything.
    RigidBody& FloatingBox(const std::string& name, vec3 at, float mass = 1) {
        // Gravity and angular drag are off so that a test can compare velocities with its own push
        // alone. Linear drag keeps its default, and ForceModes needs that to be zero because it
        // expects an unchanged speed ten steps later.
        RigidBody& rb = Body(Box(name, at));
        rb.SetUseGravity(false);
        rb.angularDrag = 0;
        rb.SetMass(mass);
        return rb;
    }
};

TEST_F(RigidBodies, ADroppedBodyLandsOnAStaticBoxAndWritesItsTransform) {
    Ground();
    SceneObject& crate = Box("crate", {0, 3, 0});
    crate.transform().SetRotation(Euler(0, 30, 0));
    Body(crate);
    // One step from rest drops the crate about 9.81 / 3600 = 0.003 m, so the check can only ask
    // for less than 3, not for a distance.
    world.Step();
    EXPECT_LT(crate.transform().position().y, 3.f) << "written after the first step";
    // The fall of 2.5 m takes about 0.7 s, which leaves over two seconds to settle. A unit box
    // then has its centre half a metre above the floor.
    world.StepSeconds(3);
    ExpectNear(crate.transform().position(), {0, 0.5f, 0}, 0.03f);
    EXPECT_NEAR(crate.transform().eulerAngles().y, 30, 0.5f) << "rotation written too";
    EXPECT_LT(glm::length(crate.GetComponent<RigidBody>()->velocity()), 0.05f);
}

TEST_F(RigidBodies, LossyScaleScalesTheShapes) {
    Ground();
    SceneObject& holder = world.Create("holder");
    // The box's own scale is 1, so the 2 m size can come only from the parent. A shape built from
    // the local scale would rest at 0.5.
    holder.transform().SetLocalScale(vec3(2));
    SceneObject& big = Box("big", {0, 4, 0}, vec3(1), &holder.transform());
    Body(big);
    SceneObject& ball = world.Create("ball");
    ball.transform().SetPosition({5, 4, 0});
    // The expected radius is 0.5 * 3 = 1.5. Taking x or z instead of the largest axis would leave
    // the centre at 0.5.
    ball.transform().SetLocalScale({1, 3, 1});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    Body(ball);
    world.StepSeconds(3);
    EXPECT_NEAR(big.transform().position().y, 1.f, 0.03f) << "a 2 m box rests 1 m up";
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.03f) << "a sphere takes the largest axis";
}

// A body that shrinks a little every frame (a broken box's pieces) keeps resting on the floor
// at its new size: each resize reshapes its collider, whatever the kind.
TEST_F(RigidBodies, ABodyShrinkingEveryFrameRestsAtItsNewSize) {
    Ground();
    SceneObject& box = Box("box", {0, 0.5f, 0});
    SceneObject& ball = world.Create("ball");
    ball.transform().SetPosition({3, 0.5f, 0});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    SceneObject& pill = world.Create("pill");
    pill.transform().SetPosition({-3, 1, 0});
    CapsuleCollider& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 2;
    SceneObject* bodies[] = {&box, &ball, &pill};
    // The expected height of the pill holds only while it stands upright, so rotation is frozen
    // for the shapes.
    for (SceneObject* o : bodies) Body(*o).freezeRotation = true;
    world.StepSeconds(0.5f);
    for (int f = 1; f <= 60; ++f) {
        // The scale runs from 0.992 at f = 1 down to 0.5 at f = 60. Shrinking about the centre
        // lifts the box's underside some 4 mm a frame, so a body that slept through the resize
        // would be left hanging. The pill's half height goes from 1 to 0.5.
        for (SceneObject* o : bodies) o->transform().SetLocalScale(vec3(1 - 0.5f * f / 60.f));
        world.Step();
    }
    world.StepSeconds(1);
    EXPECT_NEAR(box.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(pill.transform().position().y, 0.5f, 0.03f);
}

TEST_F(RigidBodies, AKinematicBodyFollowsItsTransformAndPushesSimulatedOnes) {
    Ground();
    SceneObject& pusher = Box("pusher", {-3, 0.5f, 0});
    // The second argument makes the body kinematic; the crate below gets a simulated one.
    RigidBody& rb = Body(pusher, true);
    SceneObject& crate = Box("crate", {0, 0.5f, 0});
    Body(crate);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f) << "gravity does not move it";
    // 90 moves of 0.05 m take the pusher from -3 to 1.5. Its front face is then at 2, so a crate
    // that does not sink in has its centre near 2.5; the bound of 2.3 allows for some overlap or
    // turning.
    for (int i = 0; i < 90; ++i) {
        pusher.transform().Translate({0.05f, 0, 0}, Space::World);
        world.Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.5f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 2.3f) << "pushed ahead of the pusher";
    // The test sets no velocity. It has to be derived from the transform's motion: 0.05 m in 1/60
    // s is 3 m/s.
    EXPECT_NEAR(rb.velocity().x, 0.05f / kStep, 0.05f) << "the velocity of its motion";
}

TEST_F(RigidBodies, KinematicCanBeSwitchedMidFlight) {
    SceneObject& stone = Box("stone", {0, 20, 0});
    RigidBody& rb = Body(stone);
    world.StepSeconds(0.5f);
    // Half a second of falling gives about -4.9 m/s. This is an ASSERT because the later checks on
    // lost speed mean nothing if the stone was not moving.
    ASSERT_LT(rb.velocity().y, -4.f);

    rb.SetKinematic(true);
    // The height is read after one kinematic step, so the later comparison can be exact and does
    // not depend on what happens in the frame of the switch.
    world.Step();
    float held = stone.transform().position().y;
    world.StepSeconds(0.5f);
    EXPECT_EQ(stone.transform().position().y, held) << "kinematic: held where it was";
    EXPECT_EQ(rb.velocity(), vec3(0));

    stone.transform().SetPosition({0, 30, 0});  // moved while kinematic: it goes along
    // This step runs while the body is still kinematic, so it takes up the new place before it is
    // simulated again.
    world.Step();
    rb.SetKinematic(false);
    world.Step();
    // One step of gravity from rest is about -0.16 m/s. If the speed from before the switch had
    // been kept, this would be near -5.
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-3f) << "simulated again, from rest";
    EXPECT_LT(stone.transform().position().y, 30.f);
    EXPECT_GT(stone.transform().position().y, 29.99f);
}

// The parameter is the freezeRotation flag. The false run is the control: it shows that the same
// push does topple the post when nothing holds it.
class FreezeRotation : public RigidBodies, public ::testing::WithParamInterface<bool> {};

TEST_P(FreezeRotation, KeepsAPushedPostUprightUnlessGameCodeTurnsIt) {
    const bool frozen = GetParam();
    Ground();
    SceneObject& post = Box("post", {0, 1, 0}, {0.4f, 2, 0.4f});
    RigidBody& rb = Body(post);
    rb.freezeRotation = frozen;
    // The post starts with its foot on the floor. Ten steps let the contact settle before the
    // push.
    world.Step(10);
    // The torque turns the post about z and the velocity set next turns it about x, so freezing
    // must hold against both ways of turning a body.
    rb.AddTorque({0, 0, 3}, ForceMode::Impulse);
    rb.SetAngularVelocity(rb.angularVelocity() + vec3(1, 0, 0));
    world.StepSeconds(2);
    float tilt = Angle(post.transform().rotation(), Identity());
    if (frozen) {
        EXPECT_LT(tilt, 0.01f);
        // Freezing stops the simulation from turning the post, not the transform. The five steps
        // check that the new yaw is neither undone nor disturbed by the floor contact.
        post.transform().SetRotation(Euler(0, 45, 0));
        world.Step(5);
        EXPECT_NEAR(post.transform().eulerAngles().y, 45, 0.01f) << "a teleport still turns it";
    } else {
        EXPECT_GT(tilt, 45.f) << "toppled";
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, FreezeRotation, ::testing::Bool());

// Force and Impulse divide by the mass, Acceleration and VelocityChange do not; Force and
// Acceleration are also multiplied by the step. For a push of 6 on 2 kg that gives 0.05, 0.1, 3
// and 6 m/s.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedDv;  // for a push of 6 on a 2 kg body, after one 1/60 s step
};

class ForceModes : public RigidBodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    // The mass is 2 so that the modes can be told apart: at 1 kg an Impulse and a VelocityChange
    // would both give 6.
    RigidBody& rb = FloatingBox("b", {0, 5, 0}, 2);
    world.Step();
    rb.AddForce({6, 0, 0}, GetParam().mode);
    rb.AddTorque({0, 6, 0}, GetParam().mode);
    world.Step();
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedDv, 1e-4f);
    // Only the sign is checked, since the angular speed in two of the modes also depends on the
    // box's inertia.
    EXPECT_GT(rb.angularVelocity().y, 0.f);
    // A force applied again in these steps would show clearly: Force mode would reach 0.55 instead
    // of staying at 0.05.
    world.Step(10);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedDv, 1e-4f) << "a force lasts one step only";
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of characters allowed in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Physics, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 6.f / 2 / 60},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 6.f / 60},
                      ForceCase{"Impulse", ForceMode::Impulse, 3.f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 6.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodies, ForcesAddedBeforeTheBodyFirstStepsAreKept) {
    SceneObject& piece = Box("piece", {0, 5, 0});
    RigidBody& rb = Body(piece);
    rb.SetUseGravity(false);
    // No step has run yet, so both pushes must be held until the body is simulated, each with its
    // own mode. 60 for 1/60 s on 1 kg gives 1 along z, and the velocity change gives 1 along y.
    rb.AddForce({0, 0, 60}, ForceMode::Force);
    rb.AddForce({0, 1, 0}, ForceMode::VelocityChange);
    world.Step();
    ExpectNear(rb.velocity(), {0, 1, 1}, 1e-4f);
}

TEST_F(RigidBodies, AKinematicBodyIgnoresForces) {
    RigidBody& rb = FloatingBox("k", {0, 5, 0});
    rb.SetKinematic(true);
    // On a simulated 1 kg body this impulse alone would mean 100 m/s, or 5 m in the three steps
    // below.
    rb.AddForce({100, 0, 0}, ForceMode::Impulse);
    rb.AddForce({100, 0, 0});
    world.Step(3);
    ExpectNear(rb.transform().position(), {0, 5, 0}, 1e-6f);
}

TEST_F(RigidBodies, DragSlowsAndSleepThresholdZeroKeepsTheBodyAwake) {
    RigidBody& rb = FloatingBox("d", {0, 5, 0});
    rb.drag = 2;
    rb.SetVelocity({6, 0, 0});
    world.Step();
    // Drag divides the speed by 1 + drag * step: 6 / 1.0333 = 5.806. Multiplying by 1 - drag *
    // step would give 5.8, which the tolerance rejects.
    EXPECT_NEAR(rb.velocity().x, 6 / (1 + 2 * kStep), 1e-4f);
    rb.drag = 0;
    rb.SetVelocity(vec3(0));
    world.StepSeconds(3);
    EXPECT_TRUE(rb.IsSleeping()) << "at rest, it falls asleep";
    // The body is asleep when the threshold changes, so a zero must wake it as well as keep it
    // from falling asleep.
    rb.sleepThreshold = 0;
    world.StepSeconds(3);
    EXPECT_FALSE(rb.IsSleeping());
}

// An explosion of 600 at the origin with radius 10 and lift 0.5 (Force mode, 1 kg bodies).
struct BlastCase {
    // Measured from the centre of the blast to the centre of the box, not to its nearest face.
    float distance;
    float expectedPush;  // the speed gained in one step
};

class Explosions : public RigidBodies, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Explosions, PushAwayAndUpWithLinearFalloff) {
    const float d = GetParam().distance;
    RigidBody& rb = FloatingBox("piece", {d, 0, 0});
    world.Step();
    // The lift changes the direction only, and the falloff uses the distance from the real centre.
    // At 1 m the push is 600 * (1 - 1/10) / 60 = 9 m/s along (1, 0.5); a distance measured from
    // the lowered point, 1.118 m, would give 8.9.
    rb.AddExplosionForce(600, vec3(0), 10, 0.5f);
    world.Step();
    vec3 v = rb.velocity();
    EXPECT_NEAR(glm::length(v), GetParam().expectedPush, 1e-3f);
    // Outside the radius both components are zero, so their ratio would have no meaning.
    if (GetParam().expectedPush > 0) {
        EXPECT_GT(v.x, 0) << "away from the centre";
        EXPECT_NEAR(v.y / v.x, 0.5f / d, 1e-3f) << "lifted: pushed from half a metre below";
    }
}

// The case at 10.5 lies just past the radius. Without a cutoff the falloff would turn negative
// there and pull the body inwards at 0.5 m/s.
INSTANTIATE_TEST_SUITE_P(Physics, Explosions,
                         ::testing::Values(BlastCase{1, 600 * 0.9f / 60},
                                           BlastCase{5, 600 * 0.5f / 60},
                                           BlastCase{9.5f, 600 * 0.05f / 60}, BlastCase{10.5f, 0},
                                           BlastCase{30, 0}));

TEST_F(RigidBodies, ExplosionWithoutRadiusHasNoFalloffAndImpulseActsAtOnce) {
    RigidBody& near = FloatingBox("near", {2, 0, 0});
    RigidBody& far = FloatingBox("far", {0, 0, 50});
    world.Step();
    // A radius of zero means the full push at 2 m and at 50 m alike. No step follows before the
    // checks, so an impulse has to show in the velocity straight away.
    near.AddExplosionForce(4, vec3(0), 0, 0, ForceMode::Impulse);
    far.AddExplosionForce(4, vec3(0), 0, 0, ForceMode::Impulse);
    ExpectNear(near.velocity(), {4, 0, 0}, 1e-5f);
    ExpectNear(far.velocity(), {0, 0, 4}, 1e-5f);
}

TEST_F(RigidBodies, MovingASimulatedBodysTransformTeleportsItKeepingItsVelocity) {
    RigidBody& rb = FloatingBox("t", {0, 5, 0});
    rb.SetVelocity({1, 0, 0});
    world.Step();
    // The step must take this place over instead of writing the simulated one back. It then moves
    // on by 1/60 m, and the jump must not be turned into a velocity as it is for a kinematic body.
    rb.transform().SetPosition({100, 5, 0});
    world.Step();
    EXPECT_NEAR(rb.transform().position().x, 100 + kStep, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST_F(RigidBodies, ABodyAddedAndRemovedAtRunTimeRefilesItsColliders) {
    SceneObject& shard = Box("shard", {0, 10, 0});
    world.Step(5);
    EXPECT_EQ(shard.transform().position().y, 10) << "static without a body";

    RigidBody& rb = shard.AddComponent<RigidBody>();
    // Twenty steps of free fall cover about 0.57 m, enough to pass below 9.5.
    world.Step(20);
    EXPECT_LT(shard.transform().position().y, 9.5f) << "falls once it has a body";
    EXPECT_EQ(shard.GetComponent<Collider>()->attachedRigidbody(), &rb);

    // The step lets the removal take effect before the height is read. From here on rb refers to a
    // destroyed component and must not be used.
    Destroy(&rb);
    world.Step();
    float y = shard.transform().position().y;
    world.Step(10);
    EXPECT_EQ(shard.transform().position().y, y) << "static again";
    RaycastHit hit;
    // The ray must find the top face at the height the box had fallen to, which shows that the
    // static collider was filed at its current place and not where it was created.
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, shard.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

TEST_F(RigidBodies, ABodyOnAnInactiveObjectLeavesTheSimulation) {
    SceneObject& coin = Box("coin", {0, 10, 0});
    RigidBody& rb = Body(coin);
    world.Step(5);
    coin.SetActive(false);
    float y = coin.transform().position().y;
    world.Step(20);
    EXPECT_EQ(coin.transform().position().y, y);
    // The scene has no ground, so a hit here could only be the inactive coin.
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, {0, -1, 0}));

    coin.SetActive(true);
    coin.transform().SetPosition({0, 10, 0});
    // The coin had already fallen for five steps. Clearing its speed means that the value below
    // comes from a single step of gravity.
    rb.SetVelocity(vec3(0));
    world.Step();
    EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-3f) << "back, from where it was put";
    EXPECT_LT(coin.transform().position().y, 10.f);
}

TEST_F(RigidBodies, ChildCollidersFormOneCompoundBody) {
    Ground();
    SceneObject& bench = world.Create("bench");
    bench.transform().SetPosition({0, 3, 0});
    // The body exists before its legs do and has no collider of its own, so colliders added later
    // under it must join it.
    RigidBody& rb = Body(bench);
    Box("leftLeg", {-1, 2.5f, 0}, {0.2f, 1, 0.2f}, &bench.transform());
    Box("rightLeg", {1, 2.5f, 0}, {0.2f, 1, 0.2f}, &bench.transform());
    world.StepSeconds(3);
    EXPECT_NEAR(bench.transform().position().y, 1.f, 0.03f) << "stands on both legs";
    EXPECT_NEAR(Angle(bench.transform().rotation(), Identity()), 0, 1.f) << "without tipping";
    // The legs reach 1 m below the bench, so it rests at 1 with their centres at 0.5. The centre
    // of mass therefore follows the colliders, not the bench's own position.
    ExpectNear(rb.worldCenterOfMass(), {0, 0.5f, 0}, 0.03f);
}

TEST_F(RigidBodies, APartFollowsAMoveBetweenItAndItsBodyButNotOneOfTheWholeBody) {
    // cart (body) > mount > plate (collider): the plate's place in the body changes only when
    // the mount or the plate itself moves, and the compound must follow every such move.
    SceneObject& cart = world.Create("cart");
    Body(cart, true);
    SceneObject& mount = world.Create("mount", &cart.transform());
    SceneObject& plate = Box("plate", {2, 0, 0}, vec3(1), &mount.transform());
    Box("seat", {-2, 0, 0}, vec3(1), &cart.transform());
    world.Step();
    RaycastHit hit;
    // The ray runs from 5 m above the point to 5 m below it. The name check keeps the seat, or
    // anything else in the way, from counting as the plate.
    auto plateAt = [&](vec3 p) {
        return Physics::Raycast(p + vec3(0, 5, 0), {0, -1, 0}, hit, 10) &&
               hit.collider->name() == "plate";
    };
    struct Move {
        const char* what;
        std::function<void()> apply;
        // `plate` is where the ray must find it after the step; `empty` is a place it would still
        // be found if the move, or part of it, were missed.
        vec3 plate, empty;
    };
    // The moves build on each other, so their order matters. The plate's x goes from 2 to 3 + 2 =
    // 5 with the mount, to 3 - 2 = 1 when the mount turns round, and to 3 - 1 = 2 when its own
    // offset becomes 1.
    const Move moves[] = {
        {"the whole body",
         [&] {
             cart.transform().SetPosition({0, 0, 5});
         },
         {2, 0, 5},
         {2, 0, 0}},
        {"the mount under it",
         [&] {
             mount.transform().SetLocalPosition({3, 0, 0});
         },
         {5, 0, 5},
         {2, 0, 5}},
        {"the body and the mount in one frame",
         [&] {
             // If only the cart's move were followed, the plate would stay 5 m along x and turn up
             // at the `empty` point.
             cart.transform().SetPosition({0, 0, -5});
             mount.transform().SetLocalRotation(Euler({0, 180, 0}));
         },
         {1, 0, -5},
         {5, 0, -5}},
        {"the plate itself",
         [&] {
             plate.transform().SetLocalPosition({1, 0, 0});
         },
         {2, 0, -5},
         {1, 0, -5}},
    };
    for (const Move& m : moves) {
        m.apply();
        world.Step();
        EXPECT_TRUE(plateAt(m.plate)) << m.what;
        EXPECT_FALSE(plateAt(m.empty)) << m.what;
    }
}

std::vector<vec3> RunPile() {
    testing_support::TestWorld w;
    // RunPile works without the fixture, so it sets the fixed step itself, before any body is
    // made, and both runs start with the same one.
    Time::SetFixedDeltaTime(testing_support::TestWorld::kFrame);
    SceneObject& ground = w.Create("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = w.Create("b");
        // Positions repeat in a small pattern so that the bodies hit each other on the way down.
        // The 1.1 m spacing in height keeps unit shapes from overlapping at the start.
        o.transform().SetPosition({0.3f * (i % 3), 1.f + i * 1.1f, 0.2f * (i % 2)});
        if (i % 2)
            o.AddComponent<BoxCollider>();
        else
            o.AddComponent<SphereCollider>();
        bodies.push_back(&o.AddComponent<RigidBody>());
        // The spin grows with the index, from none for the first body to 55 for the last.
        bodies.back()->AddTorque({0, 0, 5.f * i}, ForceMode::Impulse);
    }
    w.Step(150);
    // The positions are copied out because the bodies end with the local world.
    std::vector<vec3> out;
    for (RigidBody* b : bodies) out.push_back(b->transform().position());
    return out;
}

TEST(PhysicsDeterminism, TheSameInputsGiveTheSameSimulation) {
    std::vector<vec3> a = RunPile();
    std::vector<vec3> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // The comparison is exact on purpose. In a pile, a tiny difference in one contact soon spreads
    // to other bodies, so a tolerance would hide the cause.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "body " << i;
}

}  // namespace
}  // namespace physics_test
