// Real-time deferred changes: the three helpers share one contract, so each behaviour is
// checked on all three through a small table of "start a change / read the state".
#include "helpers/behaviour_extensions.h"
#include "helpers/rigidbody_extensions.h"
#include "helpers/scene_object_extensions.h"

#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using testing_support::TestWorld;
using namespace Vardo::Helpers;

namespace {

// Serves both as a plain component to own or receive a change and as a counter of OnEnable calls.
// The counter belongs to the test and may be shared by several toggles; without one, nothing is
// counted.
struct Toggle : Behaviour {
    int* enables = nullptr;
    void OnEnable() override {
        if (enables) ++*enables;
    }
};

/// One helper bound to its own target; the change under test always sets the flag to true.
struct Helper {
    // Printed with each failure, since the checks run in loops and would otherwise not tell which
    // helper failed.
    const char* name;
    std::function<void(Behaviour& owner, float delay)> start;
    // Reads the target's present state. It gives false for a target that is gone, so false alone
    // doesn't show whether a change was skipped or its target destroyed.
    std::function<bool()> applied;
    std::function<void()> destroyTarget;
};

// Holds one target for each helper, all starting in the false state, and one owner on whose object
// the delayed changes run. The owner and the targets are separate objects, so each can be
// destroyed or switched off alone.
class DeferredChanges : public ::testing::Test {
protected:
    TestWorld world;
    Behaviour& owner = world.Create("owner").AddComponent<Toggle>();
    Toggle& behaviour = world.Create("behaviour target").AddComponent<Toggle>();
    SceneObject& object = world.Create("object target");
    RigidBody& body = world.Create("body target").AddComponent<RigidBody>();

    // Also called from inside tests to put the targets back to false between passes of a loop.
    // Without that, a change applied in one pass would make the next one look applied already.
    void SetUp() override {
        behaviour.SetEnabled(false);
        object.SetActive(false);
        body.SetKinematic(false);
    }

    // Refs made once: the targets may be destroyed by a test, and the table reads them after.
    Ref<Toggle> b{&behaviour};
    Ref<SceneObject> o{&object};
    Ref<RigidBody> r{&body};

    // Builds a fresh table on each call, but all tables refer to the same targets. A test can
    // therefore start the changes through one table and read the results through another. The
    // lambdas capture copies of the references and don't depend on the fixture pointer.
    std::vector<Helper> Helpers() {
        Ref<Toggle> b = this->b;
        Ref<SceneObject> o = this->o;
        Ref<RigidBody> r = this->r;
        return {
            {"SetEnabledDelayed",
             [b](Behaviour& owner, float d) {
                 BehaviourExtensions::SetEnabledDelayed(*b, true, owner, d);
             },
             [b] { return b && b->enabled(); }, [b] { Destroy(b); }},
            {"SetActive",
             [o](Behaviour& owner, float d) {
                 SceneObjectExtensions::SetActive(*o, true, owner, d);
             },
             [o] { return o && o->activeSelf(); }, [o] { Destroy(o); }},
            {"SetKinematic",
             [r](Behaviour& owner, float d) {
                 RigidbodyExtensions::SetKinematic(*r, true, owner, d);
             },
             [r] { return r && r->isKinematic(); }, [r] { Destroy(r); }},
        };
    }
};

TEST_F(DeferredChanges, WaitOnTheRealTimeClockWhilePaused) {
    // With a scale of 0 the game clock stands still, so only a real-time wait can end. The delay
    // of 1 s is still pending at 0.95 s and done at 1.05 s. The scale is global state and is set
    // back at the end.
    Time::SetTimeScale(0);
    for (const Helper& h : Helpers()) h.start(owner, 1);
    world.StepSeconds(0.95f);
    for (const Helper& h : Helpers()) EXPECT_FALSE(h.applied()) << h.name;
    world.StepSeconds(0.1f);
    for (const Helper& h : Helpers()) EXPECT_TRUE(h.applied()) << h.name;
    Time::SetTimeScale(1);
}

TEST_F(DeferredChanges, ZeroOrNegativeDelayAppliesOnTheNextFrameNotDuringTheCall) {
    for (const char* helper : {"SetActive", "SetEnabledDelayed", "SetKinematic"})
        testing_support::ExpectWarning(std::string(helper) + ": the delay is not a number");
    // NaN is included because it compares false with everything, so a plain test for a negative
    // delay would miss it. It has to behave like 0, with a warning from each helper.
    for (float delay : {0.f, -1.f, std::nanf("")}) {
        SetUp();
        for (const Helper& h : Helpers()) {
            h.start(owner, delay);
            // Read before any frame has run: even a delay of 0 must not change the target inside
            // the call itself.
            EXPECT_FALSE(h.applied()) << h.name << " delay " << delay;
        }
        world.Step();
        for (const Helper& h : Helpers()) EXPECT_TRUE(h.applied()) << h.name << " delay " << delay;
    }
}

TEST_F(DeferredChanges, ADestroyedTargetIsSkipped) {
    for (const Helper& h : Helpers()) {
        h.start(owner, 0.2f);
        h.destroyTarget();
    }
    world.StepSeconds(0.3f);
    for (const Helper& h : Helpers()) EXPECT_FALSE(h.applied()) << h.name;
    // This is the telling check. A destroyed target reads as not applied in any case, so only the
    // empty error log shows that the pending change ended quietly.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

// Destroyed during this frame's updates: still there in its sequence step, gone after the flush.
struct Killer : Behaviour {
    std::vector<std::function<void()>> kills;
    void Update() override {
        for (auto& k : kills) k();
        kills.clear();
    }
};

TEST_F(DeferredChanges, ATargetQueuedForDestructionEarlierInTheFrameIsSkipped) {
    int enables = 0;
    // Both toggles add to one counter. The second sits on the inactive object, so activating that
    // object would count just as enabling the first one would.
    behaviour.enables = &enables;
    object.AddComponent<Toggle>().enables = &enables;
    Killer& killer = world.Create("killer").AddComponent<Killer>();
    // A delay of 0 makes each change due in the very frame in which the killer queues its target
    // for destruction. The targets still exist at that point, so being alive isn't enough for a
    // change to be applied.
    for (const Helper& h : Helpers()) {
        h.start(owner, 0);
        killer.kills.push_back(h.destroyTarget);
    }
    world.Step();
    EXPECT_EQ(enables, 0) << "no OnEnable on a target about to go";
}

TEST_F(DeferredChanges, DeactivatingOrDestroyingTheOwnerCancels) {
    for (bool destroy : {false, true}) {
        SetUp();
        // Each pass needs an owner of its own, because the one from the pass before has been
        // deactivated.
        Behaviour& o = world.Create("short-lived owner").AddComponent<Toggle>();
        for (const Helper& h : Helpers()) h.start(o, 0.2f);
        // Lets the sequences get under way first, so the test covers cancelling a running wait and
        // not a refused start.
        world.Step();
        if (destroy)
            Destroy(o.sceneObject());
        else
            o.sceneObject().SetActive(false);
        world.StepSeconds(0.3f);
        for (const Helper& h : Helpers())
            EXPECT_FALSE(h.applied()) << h.name << (destroy ? " destroyed" : " deactivated");
    }
}

// The wait hangs on the owner's object being active, not on the component being enabled, so
// switching off only the component leaves the changes running.
TEST_F(DeferredChanges, ADisabledOwnerComponentStillFinishes) {
    owner.SetEnabled(false);
    for (const Helper& h : Helpers()) h.start(owner, 0.1f);
    world.StepSeconds(0.2f);
    for (const Helper& h : Helpers()) EXPECT_TRUE(h.applied()) << h.name;
}

// The later call has the shorter delay. At 0.2 s only the false has been applied, and at 0.35 s
// the true has followed. If the order of the calls decided, the final state would be false.
TEST_F(DeferredChanges, PendingChangesApplyInTheOrderTheirDelaysEnd) {
    BehaviourExtensions::SetEnabledDelayed(behaviour, true, owner, 0.3f);
    BehaviourExtensions::SetEnabledDelayed(behaviour, false, owner, 0.1f);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(behaviour.enabled());
    world.StepSeconds(0.15f);
    EXPECT_TRUE(behaviour.enabled()) << "the change whose delay ends last wins";
}

TEST_F(DeferredChanges, AnInactiveOwnerCannotStartAChange) {
    testing_support::ExpectError("StartSequence: 'owner' is inactive, the sequence cannot start");
    owner.sceneObject().SetActive(false);
    // A delay of 0 would normally be applied within the next frame, so two frames are enough to
    // show that nothing was started.
    BehaviourExtensions::SetEnabledDelayed(behaviour, true, owner, 0);
    world.Step(2);
    EXPECT_FALSE(behaviour.enabled());
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "inactive"));
}

}  // namespace
