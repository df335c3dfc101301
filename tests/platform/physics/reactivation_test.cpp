// Objects that leave the simulation for a while (deactivated, a collider disabled) and come back,
// as pooled coins and pickups do: the world keeps its size however often they cycle, they come
// back where and how game code puts them, and their contacts end and begin as for newcomers.
#include "physics_fixture.h"
#include "platform/physics/physics_world.h"

#include <ostream>

namespace platform {
// Takes colliders and bodies out of the simulation and brings them back, checking the world's
// counts, the motion, the ray hits and the trigger calls on both sides of the gap. An object that
// is out is "parked": it leaves the object count but keeps its broadphase proxy until it returns
// or is destroyed. Tests therefore step once after switching something off, so that the parking
// has happened before they look at the counts or bring it back. The printers are found through the
// namespace of their argument, which is why this one sits in platform, and they make failed
// comparisons readable.
void PrintTo(const PhysicsWorld::Counts& c, std::ostream* os) {
    *os << "{objects " << c.objects << ", proxies " << c.proxies << ", parked " << c.parked
        << ", pairs " << c.pairs << ", manifolds " << c.manifolds << "}";
}
}  // namespace platform

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

class Reactivation : public PhysicsTest {
protected:
    PhysicsWorld::Counts Counts() { return world.engine().physics().counts(); }
};

TEST_F(Reactivation, HundredsOfCyclesKeepTheWorldTheBroadphaseAndThePairsTheirSize) {
    Ground();
    SceneObject& zone = Trigger("zone", {0, 0.5f, 0}, vec3(2));
    Log(zone);
    // What pools cycle: a coin (a body and a sphere), a two-part crate (a compound), a pickup
    // trigger, and a wall whose collider component is switched off and on.
    SceneObject& coin = world.Create("coin");
    coin.AddComponent<SphereCollider>().radius = 0.25f;
    RigidBody& coinBody = Body(coin);
    SceneObject& crate = world.Create("crate");
    RigidBody& crateBody = Body(crate);
    Box("leftPart", {-0.3f, 0, 0}, vec3(0.5f), &crate.transform());
    Box("rightPart", {0.3f, 0, 0}, vec3(0.5f), &crate.transform());
    SceneObject& pickup = Trigger("pickup", {4, 0.5f, 0});
    Collider& wall = *Box("wall", {-4, 1.5f, 0}).GetComponent<Collider>();

    // Places and stops everything anew, since the bodies have moved and gained speed in the cycle
    // before. Without the same start each time, contacts and pair counts could differ between
    // cycles for reasons that have nothing to do with parking. The crate is set beside the coin,
    // clear of it, and both lie inside the zone.
    auto bringBack = [&] {
        for (SceneObject* o : {&coin, &crate, &pickup}) o->SetActive(true);
        wall.SetEnabled(true);
        coin.transform().SetPosition({0, 0.25f, 0});
        crate.transform().SetPositionAndRotation({0.2f, 0.25f, 0.6f}, Identity());
        for (RigidBody* rb : {&coinBody, &crateBody}) {
            rb->SetVelocity(vec3(0));
            rb->SetAngularVelocity(vec3(0));
        }
    };
    auto park = [&] {
        for (SceneObject* o : {&coin, &crate, &pickup}) o->SetActive(false);
        wall.SetEnabled(false);
    };

    // One round outside the loop, so that cycle 0 also begins with everything parked and is a fair
    // baseline for the later ones.
    world.Step();
    park();
    world.Step();

    PhysicsWorld::Counts firstActive, firstParked;
    Strings firstContacts;
    for (int cycle = 0; cycle < 300; ++cycle) {
        contacts.clear();
        bringBack();
        world.Step(3);
        PhysicsWorld::Counts active = Counts();
        park();
        // The parking step also delivers the exits, so the contacts compared below hold a full
        // round: three enters, then three exits.
        world.Step();
        PhysicsWorld::Counts parked = Counts();
        if (cycle == 0) {
            firstActive = active;
            firstParked = parked;
            firstContacts = contacts;
            EXPECT_EQ(active.parked, 0) << "every kept proxy is back in use";
            // With nothing parked, each object in the world has exactly one proxy. After parking,
            // the four proxies kept make up the difference between proxies and objects.
            EXPECT_EQ(active.proxies, active.objects);
            EXPECT_EQ(parked.parked, 4) << "coin body, crate body, pickup and wall keep theirs";
            EXPECT_EQ(parked.proxies, parked.objects + parked.parked);
            EXPECT_EQ(contacts, (Strings{"zone+coin", "zone+leftPart", "zone+rightPart",
                                         "zone-coin", "zone-leftPart", "zone-rightPart"}));
        }
        // Compared for equality with cycle 0, so a leak of even one proxy or pair per cycle fails
        // at the next cycle. The assertion ends the test there instead of repeating the failure
        // hundreds of times.
        ASSERT_EQ(active, firstActive) << "cycle " << cycle;
        ASSERT_EQ(parked, firstParked) << "cycle " << cycle;
        ASSERT_EQ(contacts, firstContacts) << "cycle " << cycle;
    }
}

// How a body comes back: from the transform it is given, with the velocities set by game code
// before or after it is activated, or from rest with a push, whatever it did before it left.
struct ComeBack {
    const char* name;
    bool setWhileInactive;
    vec3 velocity, angularVelocity, force;
    vec3 wantVelocity, wantAngularVelocity;
};
void PrintTo(const ComeBack& c, std::ostream* os) {
    *os << c.name;
}

class ComingBack : public Reactivation, public ::testing::WithParamInterface<ComeBack> {};

TEST_P(ComingBack, StartsFromItsTransformWithTheVelocitiesGameCodeSets) {
    const ComeBack& c = GetParam();
    SceneObject& coin = world.Create("coin");
    coin.AddComponent<SphereCollider>();
    RigidBody& rb = Body(coin);
    rb.SetMass(2);
    // Gravity and angular drag are off so that the velocities set below are still the same after a
    // step and can be compared directly.
    rb.SetUseGravity(false);
    rb.angularDrag = 0;
    // Motion from before the break, different from what the cases ask for, so that any of it
    // carried over into the return would show.
    rb.SetVelocity({3, 1, 0});
    rb.SetAngularVelocity({0, 2, 0});
    world.Step(10);
    coin.SetActive(false);
    world.Step(5);

    const vec3 start(0, 20, 0);
    // The same calls run either before or after activation, and both orders must give the same
    // result. A case without a force skips the push.
    auto set = [&] {
        coin.transform().SetPosition(start);
        rb.SetVelocity(c.velocity);
        rb.SetAngularVelocity(c.angularVelocity);
        if (c.force != vec3(0)) rb.AddForce(c.force);
    };
    if (c.setWhileInactive) set();
    coin.SetActive(true);
    if (!c.setWhileInactive) set();
    world.Step();
    ExpectNear(rb.velocity(), c.wantVelocity, 1e-4f);
    ExpectNear(rb.angularVelocity(), c.wantAngularVelocity, 1e-4f);
    // The position advances by the velocity as it is after the step, so a push already moves the
    // body in the step that applies it.
    ExpectNear(coin.transform().position(), start + c.wantVelocity * kStep, 1e-4f);
}

// The push is 120 N on a mass of 2, an acceleration of 60, so one step from rest gives a speed of
// 60 times the frame time. Any remainder of the old 3 m/s or of the old spin would spoil that
// result.
INSTANTIATE_TEST_SUITE_P(
    Physics, ComingBack,
    ::testing::Values(
        ComeBack{"SetWhileInactive", true, {0, 0, 2}, {1, 0, 0}, {}, {0, 0, 2}, {1, 0, 0}},
        ComeBack{"SetOnceActive", false, {0, 0, 2}, {1, 0, 0}, {}, {0, 0, 2}, {1, 0, 0}},
        ComeBack{"StoppedAndPushed",
                 false,
                 {},
                 {},
                 {0, 120, 0},
                 {0, 60 * testing_support::TestWorld::kFrame, 0},
                 {}}),
    [](const ::testing::TestParamInfo<ComeBack>& info) { return std::string(info.param.name); });

// A body parked asleep could come back asleep and hang where it was put, or stay filed among the
// still objects and miss the ground. The first step after its return rules out the former, the
// landing the latter: its centre falls from 3 to 0.5, half the box's height above the floor.
TEST_F(Reactivation, ABodyParkedAsleepWakesWhereItIsPutAndLandsAgain) {
    Ground();
    SceneObject& crate = Box("crate", {0, 0.5f, 0});
    RigidBody& rb = Body(crate);
    ASSERT_TRUE(world.StepUntil([&] { return rb.IsSleeping(); }, 10));
    world.Step(3);  // long enough asleep for the broadphase to file it with the still objects
    crate.SetActive(false);
    world.Step(3);

    crate.transform().SetPosition({5, 3, 0});
    crate.SetActive(true);
    world.Step();
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_LT(crate.transform().position().y, 3.f) << "falls from where it was put";
    world.StepSeconds(2);
    ExpectNear(crate.transform().position(), {5, 0.5f, 0}, 0.03f);  // stopped by the ground
}

// Edits made while a collider is out take effect when it is back, whether its object was
// deactivated or only the component disabled.
struct ParkedEdit {
    const char* name;
    // A plain function pointer, which is enough because the edits are lambdas that capture
    // nothing.
    void (*edit)(SceneObject& ball);
    float rayX;  // a ray straight down at this x...
    bool hits;   // ...hits the ball...
    // Not looked at when hits is false, so those cases leave it 0.
    float topY;  // ...at this height
};
void PrintTo(const ParkedEdit& c, std::ostream* os) {
    *os << c.name;
}

class EditsWhileParked : public Reactivation,
                         public ::testing::WithParamInterface<std::tuple<ParkedEdit, bool>> {};

// Queries once right after the return and once after a step, because the edit has to count at once
// and also survive the world's own update.
TEST_P(EditsWhileParked, ApplyWhenTheColliderIsBack) {
    // Named copies, not a structured binding: lambdas capture them on every compiler.
    const ParkedEdit& c = std::get<0>(GetParam());
    const bool wholeObject = std::get<1>(GetParam());
    SceneObject& ball = world.Create("ball");
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();
    world.Step(3);  // settled in the broadphase as a still object
    auto setIn = [&](bool in) {
        if (wholeObject)
            ball.SetActive(in);
        else
            sphere.SetEnabled(in);
    };
    setIn(false);
    world.Step();
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0})) << "out while parked";

    c.edit(ball);
    setIn(true);
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast({c.rayX, 10, 0}, {0, -1, 0}, hit), c.hits);
    if (c.hits) {
        EXPECT_NEAR(hit.point.y, c.topY, 1e-3f);
    }
    world.Step();
    EXPECT_EQ(Physics::Raycast({c.rayX, 10, 0}, {0, -1, 0}), c.hits) << "and after a step";
    // Only an edit that moves the ball sets rayX, so this looks for a leftover at the old place, x
    // = 0.
    if (c.rayX != 0) {
        EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0})) << "not where it was";
    }
}

// Six edits, each run for both ways of taking the collider out, make twelve tests. The heights
// follow from a ball of radius 0.5 centred at y = 0: its top is at 0.5, at 1 with the radius set
// to 1, and at 1.5 when scaled by 3. Layer 2 and triggers are passed over by a ray cast with the
// default arguments, so the last two expect no hit.
INSTANTIATE_TEST_SUITE_P(
    Physics, EditsWhileParked,
    ::testing::Combine(
        ::testing::Values(
            ParkedEdit{"Unchanged", [](SceneObject&) {}, 0, true, 0.5f},
            ParkedEdit{"Moved",
                       [](SceneObject& b) {
                           b.transform().SetPosition({3, 0, 0});
                       },
                       3, true, 0.5f},
            ParkedEdit{"Grown",
                       [](SceneObject& b) { b.GetComponent<SphereCollider>()->radius = 1; }, 0,
                       true, 1},
            ParkedEdit{"Scaled", [](SceneObject& b) { b.transform().SetLocalScale(vec3(3)); }, 0,
                       true, 1.5f},
            ParkedEdit{"PutOnIgnoreRaycast", [](SceneObject& b) { b.SetLayer(2); }, 0, false, 0},
            ParkedEdit{"TurnedTrigger",
                       [](SceneObject& b) { b.GetComponent<Collider>()->SetTrigger(true); }, 0,
                       false, 0}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ParkedEdit, bool>>& info) {
        // Both parts are needed, since each edit appears twice and test names must be unique.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_ObjectDeactivated" : "_ColliderDisabled");
    });

// The floor is 4 m wide, so at x = 20 it covers 18 to 22 and nothing else lies below the crate.
// Coming to rest at 0.5 proves that the floor collides at its new place, even though it had
// settled as a still object at the old one.
TEST_F(Reactivation, AStaticColliderBroughtBackElsewhereStopsAFallingBodyThere) {
    SceneObject& floor = Box("floor", {0, -0.5f, 0}, {4, 1, 4});
    world.Step(3);
    floor.SetActive(false);
    world.Step();
    floor.transform().SetPosition({20, -0.5f, 0});
    floor.SetActive(true);
    SceneObject& crate = Box("crate", {20, 2, 0});
    Body(crate);
    world.StepSeconds(2);
    ExpectNear(crate.transform().position(), {20, 0.5f, 0}, 0.03f);
}

TEST_F(Reactivation, AnOverlapEndsWhenParkedAndBeginsAgainWhenBack) {
    SceneObject& zone = Trigger("zone", {0, 0, 0}, vec3(2));
    SceneObject& crate = Box("crate", {0.5f, 0, 0});
    Log(zone);
    Log(crate);
    world.Step(2);
    ASSERT_EQ(contacts, (Strings{"zone+crate", "crate+zone"}));

    contacts.clear();
    Collider& box = *crate.GetComponent<Collider>();
    // No step runs between the two calls, so the state at the next step looks unchanged. The pair
    // must still be ended and begun again, with both exits delivered before the enters.
    box.SetEnabled(false);
    box.SetEnabled(true);
    world.Step(2);
    EXPECT_EQ(contacts, (Strings{"zone-crate", "crate-zone", "zone+crate", "crate+zone"}))
        << "off and on within a frame: the pair ends and begins again";

    contacts.clear();
    crate.SetActive(false);
    world.Step(2);
    // Unlike above, the crate's whole object is inactive, so its own log gets no exit call, while
    // the zone's does. Once it is active again both sides hear the enter.
    EXPECT_EQ(contacts, (Strings{"zone-crate"})) << "an inactive object hears nothing";
    contacts.clear();
    crate.SetActive(true);
    world.Step(2);
    EXPECT_EQ(contacts, (Strings{"zone+crate", "crate+zone"}));
}

// Order goes by when a collider last entered the world, not by when it was created: a is created
// first, but b is brought back first and so leads in both the trigger calls and the overlap
// result. The zone is missing from the latter because triggers are left out by default.
TEST_F(Reactivation, CollidersBackFromTheParkAreOrderedAsNewcomers) {
    SceneObject& zone = Trigger("zone", {0, 0, 0}, vec3(2));
    SceneObject& a = Box("a", {0.5f, 0, 0});
    SceneObject& b = Box("b", {-0.5f, 0, 0});
    Log(zone);
    world.Step(2);
    ASSERT_EQ(contacts, (Strings{"zone+a", "zone+b"}));
    a.SetActive(false);
    b.SetActive(false);
    world.Step();
    contacts.clear();

    b.SetActive(true);
    a.SetActive(true);
    world.Step();
    EXPECT_EQ(contacts, (Strings{"zone+b", "zone+a"}));
    EXPECT_EQ(Physics::OverlapSphere(vec3(0), 3),
              (std::vector<Collider*>{b.GetComponent<Collider>(), a.GetComponent<Collider>()}));
}

TEST_F(Reactivation, ParkedObjectsLetTheirBulletObjectsGoWhenDestroyedOrUnloaded) {
    Ground();
    SceneObject& coin = world.Create("coin");
    coin.AddComponent<SphereCollider>();
    Body(coin);
    SceneObject& wall = Box("wall", {3, 1, 0});
    SceneObject& zone = Trigger("zone", {-3, 1, 0});
    world.Step();
    coin.SetActive(false);
    wall.SetActive(false);
    zone.GetComponent<Collider>()->SetEnabled(false);
    world.Step();
    ASSERT_EQ(Counts().parked, 3);

    // One destroys a whole object and the other only a collider on an inactive object; both must
    // give up the kept proxy. The zone then remains as the single parked one, hence one proxy more
    // than there are objects.
    Destroy(coin);
    Destroy(wall.GetComponent<Collider>());
    world.Step();
    PhysicsWorld::Counts left = Counts();
    EXPECT_EQ(left.parked, 1);
    EXPECT_EQ(left.proxies, left.objects + 1);

    // Unloading the scene takes the zone while it is still parked, along with the ground that is
    // in use, and the counts must equal those of an empty world.
    world.LoadScene(1, "Empty", [](Scene&) {});
    EXPECT_EQ(Counts(), PhysicsWorld::Counts{});
}

}  // namespace
}  // namespace physics_test
