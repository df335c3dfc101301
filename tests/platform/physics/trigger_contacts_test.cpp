// Trigger enter/exit events: who receives them, when, and every way a pair can end.
#include "physics_fixture.h"

#include <functional>

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

// In the expected lists the name before the sign is the object that heard the event and the one
// after it is the other collider: + for an enter, - for an exit. The order of the entries is part
// of what is checked.
class TriggerContacts : public PhysicsTest {};

TEST_F(TriggerContacts, AnOverlapGivesOneEnterToBothSidesUntilItEnds) {
    SceneObject& zone = Trigger("zone", {0, 0, 0}, vec3(2));
    SceneObject& crate = Box("crate", {5, 0, 0});
    Log(zone);
    Log(crate);
    world.Step(2);
    EXPECT_TRUE(contacts.empty()) << "apart: nothing";

    // Neither object has a body, so moving the transform of a static collider must be enough to
    // start and end a contact.
    crate.transform().SetPosition({0.5f, 0, 0});
    world.Step(30);
    EXPECT_EQ(contacts, (Strings{"zone+crate", "crate+zone"})) << "one enter while it lasts";

    contacts.clear();
    crate.transform().SetPosition({5, 0, 0});
    world.Step(3);
    EXPECT_EQ(contacts, (Strings{"zone-crate", "crate-zone"}));
}

TEST_F(TriggerContacts, EventsComeAfterTheStepBeforeUpdate) {
    // Both fields hold frame numbers, with -1 for not yet. Update records only the first frame in
    // which it can see the enter.
    struct Watch : Behaviour {
        int64_t enteredAt = -1, updatedAt = -1;
        void OnTriggerEnter(Collider&) override { enteredAt = Time::frameCount(); }
        void Update() override {
            if (enteredAt >= 0 && updatedAt < 0) updatedAt = Time::frameCount();
        }
    };
    Trigger("zone", {0, 0, 0});
    SceneObject& crate = Box("crate", {0.2f, 0, 0});
    Watch& w = crate.AddComponent<Watch>();
    // A single frame is run. If the enter came after Update, updatedAt would still be -1 here.
    world.Step();
    ASSERT_GE(w.enteredAt, 0);
    EXPECT_EQ(w.updatedAt, w.enteredAt) << "the frame's Update already sees the contact";
}

// Every way an overlap between a static trigger and a static collider can stop. `otherHears`:
// whether the collider's own object still gets its exit (not when it is inactive or dying).
struct EndCase {
    const char* name;
    // Ends the overlap in its own way; it is called once, between two steps, with both enters
    // already delivered.
    std::function<void(SceneObject& zone, SceneObject& crate)> end;
    bool otherHears;
};

class OverlapEnds : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OverlapEnds, GivesOneExitWithALiveOtherCollider) {
    // Reads the collider and its object from inside the handler, which works only if they are
    // still alive when the exit is delivered, even in the cases that destroy them.
    struct CheckOther : Behaviour {
        std::string seen;
        void OnTriggerExit(Collider& other) override {
            seen = other.name() + ":" + other.sceneObject().name;
        }
    };
    SceneObject& zone = Trigger("zone", {0, 0, 0}, vec3(2));
    SceneObject& crate = Box("crate", {0.7f, 0, 0});
    Log(zone);
    CheckOther& check = zone.AddComponent<CheckOther>();
    Log(crate);
    world.Step(2);
    // An exit can only follow an enter, so the test stops here if the overlap did not begin as
    // expected.
    ASSERT_EQ(contacts, (Strings{"zone+crate", "crate+zone"}));
    contacts.clear();

    GetParam().end(zone, crate);
    // Three steps, so that an exit delivered twice would show up in the list as well as one that
    // is missing.
    world.Step(3);
    Strings want{"zone-crate"};
    if (GetParam().otherHears) want.push_back("crate-zone");
    EXPECT_EQ(contacts, want);
    EXPECT_EQ(check.seen, "crate:crate") << "the other collider is valid inside the handler";
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapEnds,
    ::testing::Values(
        EndCase{"Moved",
                [](SceneObject&, SceneObject& c) {
                    c.transform().SetPosition({9, 0, 0});
                },
                true},
        EndCase{"ColliderDisabled",
                [](SceneObject&, SceneObject& c) { c.GetComponent<Collider>()->SetEnabled(false); },
                true},
        EndCase{"ObjectDeactivated", [](SceneObject&, SceneObject& c) { c.SetActive(false); },
                false},
        EndCase{"ColliderRemoved",
                [](SceneObject&, SceneObject& c) { Destroy(c.GetComponent<Collider>()); }, true},
        EndCase{"ObjectDestroyed", [](SceneObject&, SceneObject& c) { Destroy(c); }, false},
        EndCase{"ObjectDestroyedAtOnce", [](SceneObject&, SceneObject& c) { DestroyImmediate(&c); },
                false},
        EndCase{"ParentDestroyedAtOnce",
                [](SceneObject&, SceneObject& c) {
                    // The crate dies as a child of another object, so its end has to be noticed
                    // without a destroy call that names it.
                    SceneObject& holder = c.scene().CreateObject("holder");
                    c.transform().SetParent(&holder.transform());
                    DestroyImmediate(&holder);
                },
                false},
        EndCase{"TriggerTurnedSolid",
                [](SceneObject& z, SceneObject&) { z.GetComponent<Collider>()->SetTrigger(false); },
                true},
        EndCase{
            "ShapeShrunk",
            [](SceneObject& z, SceneObject&) { z.GetComponent<BoxCollider>()->size = vec3(0.1f); },
            true},
        EndCase{"LayerIgnored",
                [](SceneObject&, SceneObject& c) {
                    // Both objects start on layer 0, so this line alone leaves their pair
                    // untouched. The overlap ends when the crate moves to layer 9.
                    Physics::IgnoreLayerCollision(0, 9);
                    c.SetLayer(9);
                },
                true},
        EndCase{"MatrixChangedWhileOverlapping",
                [](SceneObject&, SceneObject&) { Physics::IgnoreLayerCollision(0, 0); }, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerContacts, ATriggerOnAKinematicParentReportsToItsObjectAndTheBodyHolder) {
    SceneObject& player = world.Create("player");
    Body(player, true);
    // The capsule overlaps the finder from the start. Both belong to the player's body, so that
    // pair must stay silent.
    player.AddComponent<CapsuleCollider>();
    Log(player);
    SceneObject& finder = Trigger("finder", {0, 0, 0}, vec3(1), &player.transform());
    Log(finder);
    SceneObject& wall = Box("wall", {5, 0, 0});
    wall.SetTag("Env");
    Log(wall);

    world.Step(2);
    EXPECT_TRUE(contacts.empty()) << "a trigger does not report its own body's collider";
    // The finder reaches the wall after about 40 moves of 0.1 m. The loop stops at the first
    // event, so the list shows what a single step delivers: the trigger's object, then the holder
    // of its body, then the other side.
    for (int i = 0; i < 60 && contacts.empty(); ++i) {
        player.transform().Translate({0.1f, 0, 0}, Space::World);
        world.Step();
    }
    // The wall meets both the capsule (solid, no trigger: silent) and the finder trigger.
    EXPECT_EQ(contacts, (Strings{"finder+wall", "player+wall", "wall+finder"}));
    contacts.clear();
    player.transform().SetPosition({-5, 0, 0});
    // One step is enough for the exits, which come in the same order as the enters.
    world.Step();
    EXPECT_EQ(contacts, (Strings{"finder-wall", "player-wall", "wall-finder"}));
}

TEST_F(TriggerContacts, ATriggerMovedByItsTransformHitsAStaticWall) {
    // At 20 m/s the bullet moves 0.33 m in a frame of 1/60 s. With its radius it overlaps the 0.5
    // m wall over 0.7 m of travel, so it cannot jump across between two frames.
    struct Shot : Behaviour {
        float speed = 20;
        void Update() override {
            transform().SetPosition(transform().position() +
                                    transform().forward() * speed * Time::deltaTime());
        }
        void OnTriggerEnter(Collider& other) override {
            // The object is destroyed from its own handler. The wall must still hear of both the
            // enter and the exit.
            if (other.CompareTag("Env")) Destroy(sceneObject());
        }
    };
    SceneObject& wall = Box("wall", {0, 1, 10}, {4, 2, 0.5f});
    wall.SetTag("Env");
    Log(wall);
    SceneObject& bullet = world.Create("bullet");
    bullet.transform().SetPosition({0, 1, 0});
    bullet.AddComponent<SphereCollider>().radius = 0.1f;
    bullet.GetComponent<SphereCollider>()->SetTrigger(true);
    bullet.AddComponent<Shot>();
    // The reference turns empty once the bullet is destroyed, which lets the loop wait for that
    // without touching a dead object.
    Ref<SceneObject> ref(bullet);
    ASSERT_TRUE(world.StepUntil([&] { return !ref; }, 2.f));
    // One more step gives the wall's exit time to arrive after the bullet has gone.
    world.Step();
    EXPECT_EQ(contacts, (Strings{"wall+bullet", "wall-bullet"}));
}

TEST_F(TriggerContacts, SimulatedBodiesFallingIntoATriggerAreReportedWithTheirCollider) {
    Ground();
    // The underside is at 0.26 - 0.25 = 0.01. Were it to touch the floor, the ground would appear
    // in the list too.
    SceneObject& pad = Trigger("pad", {0, 0.26f, 0}, {4, 0.5f, 4});  // just clear of the ground
    Log(pad);
    SceneObject& crate = world.Create("crate");
    crate.transform().SetPosition({0, 3, 0});
    Body(crate);
    // The parts are 0.5 m wide and 0.6 m apart, so they are two separate colliders of one body.
    // The crate has none itself, and its name is not expected in the list.
    Box("part", {0, 3, 0}, vec3(0.5f), &crate.transform());
    Box("part2", {0.6f, 3, 0}, vec3(0.5f), &crate.transform());
    world.StepSeconds(2);
    EXPECT_EQ(contacts, (Strings{"pad+part", "pad+part2"})) << "each part of the compound";
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.03f)
        << "through the trigger, on the ground";
}

TEST_F(TriggerContacts, HandlersMayDestroyAndAddBodiesDuringDelivery) {
    // Destroys the other object at once and adds a new body while further events may still be
    // waiting. The debris starts at 5, above the zone's top at 2, so it causes no contact within
    // the three steps.
    struct Smash : Behaviour {
        void OnTriggerEnter(Collider& other) override {
            DestroyImmediate(&other.sceneObject());
            SceneObject& debris = sceneObject().scene().CreateObject("debris");
            debris.transform().SetPosition({0, 5, 0});
            debris.AddComponent<SphereCollider>();
            debris.AddComponent<RigidBody>();
        }
    };
    SceneObject& zone = Trigger("zone", {0, 0, 0}, vec3(4));
    // The log is attached before Smash, and the expected list has the enter noted ahead of the
    // exit that Smash causes.
    Log(zone);
    zone.AddComponent<Smash>();
    SceneObject& a = Box("a", {1, 0, 0});
    Log(a);
    Body(Box("b", {-1, 0, 0}), true);  // its body goes in the middle of the delivery
    world.Step(3);
    // Each smashed box leaves with its exit while it can still be named; a dies before its
    // own side of the enter is delivered, so it hears nothing.
    EXPECT_EQ(contacts, (Strings{"zone+a", "zone-a", "zone+b", "zone-b"}));
    // One piece of debris per smashed box: a second one for the same box would mean that its enter
    // was delivered twice.
    auto debris = world.scene().FindObjectsOfType<RigidBody>();
    ASSERT_EQ(debris.size(), 2u);
    EXPECT_LT(debris[0]->transform().position().y, 5.f) << "bodies added by a handler simulate";
}

TEST_F(TriggerContacts, TwoTriggersReportEachOtherButNotPartsOfOneBody) {
    SceneObject& a = Trigger("a", {0, 0, 0});
    // Both sides of this pair are triggers, yet each must hear of the other once, not once for
    // either trigger.
    SceneObject& b = Trigger("b", {0.5f, 0, 0});
    Log(a);
    Log(b);
    SceneObject& body = world.Create("body");
    body.transform().SetPosition({20, 0, 0});
    Body(body, true);
    SceneObject& solid = Box("solid", {20, 0, 0}, vec3(1), &body.transform());
    // It overlaps the solid box by 0.8 m, and both are logged, so their silence comes from sharing
    // a body and not from distance. They stand 20 m away to keep clear of the first pair.
    SceneObject& sensor = Trigger("sensor", {20.2f, 0, 0}, vec3(1), &body.transform());
    Log(solid);
    Log(sensor);
    world.Step(2);
    EXPECT_EQ(contacts, (Strings{"a+b", "b+a"}));
}

}  // namespace
}  // namespace physics_test
