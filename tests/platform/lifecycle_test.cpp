// Object lifetime and the lifecycle calls.
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Points at the running test's list while a Lifecycle test is active and is null otherwise, which
// turns recording off.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Behaviour {
    // Prefixes each entry. Tests that leave it alone expect "r:", and a test that changes it can
    // tell whether Awake already saw the new value.
    std::string tag = "r";
    void Note(const char* what) {
        // The null check matters at the end of a test: the fixture's world is destroyed after
        // TearDown has cleared the pointer, and callbacks may still run then.
        if (g_calls) g_calls->push_back(tag + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Counter : Behaviour {
    int updates = 0, starts = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};

struct Quiet : Behaviour {};  // overrides nothing: never listed for Update

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    // Declared before the world, so it is destroyed after it.
    std::vector<std::string> calls;
    TestWorld world;
};

TEST_F(Lifecycle, RefReadsAsNoneAfterTheEndOfFrameFlushButNotBefore) {
    SceneObject& o = world.Create("box");
    Ref<SceneObject> ref(o);
    // The transform belongs to the object, so this reference must go empty in the same flush.
    Ref<Transform> tref(o.transform());
    Destroy(o);
    EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
}

TEST_F(Lifecycle, SlotsAreReusedWithANewGeneration) {
    SceneObject& a = world.Create("a");
    Ref<SceneObject> ra(a);
    // The immediate form frees the slot right away, so the next object created can take it without
    // a step in between.
    DestroyImmediate(&a);
    SceneObject& b = world.Create("b");
    EXPECT_FALSE(ra) << "a stale ref must not see the object that took its slot";
    EXPECT_EQ(Ref<SceneObject>(b).get(), &b);
}

TEST_F(Lifecycle, BuilderFieldsComeBeforeAwakeAndStartRunsBeforeTheFirstUpdate) {
    world.scene().BeginBuild();
    auto& r = world.Create("o").AddComponent<Recorder>();
    r.tag = "built";
    world.scene().EndBuild();
    EXPECT_TRUE(calls.empty());
    // EndBuild alone runs no callback; Wake does. By then the tag is set, which is why even the
    // Awake entry reads "built".
    world.scene().Wake(r.sceneObject());
    // Two steps show that Start runs once, ahead of the first Update, while Update and LateUpdate
    // repeat in pairs.
    world.Step(2);
    std::vector<std::string> want{"built:Awake",     "built:OnEnable",   "built:Start",
                                  "built:Update",    "built:LateUpdate", "built:Update",
                                  "built:LateUpdate"};
    EXPECT_EQ(calls, want);
}

struct Spawner : Behaviour {
    Counter* spawned = nullptr;
    void Update() override {
        // The pointer doubles as a guard: one counter is created on the first Update and none
        // after it. Creation happens in the middle of the update pass, which is the case under
        // test.
        if (!spawned) spawned = &sceneObject().scene().CreateObject("late").AddComponent<Counter>();
    }
};

TEST_F(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstUpdateOnTheNextFrame) {
    auto& s = world.Create("spawner").AddComponent<Spawner>();
    world.Step();  // spawner starts and creates the counter during Update
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(s.spawned->starts, 0);
    EXPECT_EQ(s.spawned->updates, 0);
    // The counter missed the rest of the frame it was created in; here it gets its Start and its
    // first Update together.
    world.Step();
    EXPECT_EQ(s.spawned->starts, 1);
    EXPECT_EQ(s.spawned->updates, 1);
    world.Step(3);
    EXPECT_EQ(s.spawned->starts, 1);
}

struct Killer : Behaviour {
    // References instead of pointers, since the objects named here are destroyed by the loop that
    // walks the list.
    std::vector<Ref<SceneObject>> victims;
    bool immediate = false;
    void Update() override {
        for (auto& v : victims) {
            if (immediate)
                DestroyImmediate(v);
            else
                Destroy(v);
        }
        // Emptied so that later updates do not destroy the same objects again.
        victims.clear();
    }
};

TEST_F(Lifecycle, DestroyingDuringUpdateNeitherSkipsNorCrashes) {
    // Both rounds share one world, so each ends by destroying what it created and stepping once.
    for (bool immediate : {false, true}) {
        std::vector<Counter*> counters;
        auto& killer = world.Create("killer").AddComponent<Killer>();
        killer.immediate = immediate;
        for (int i = 0; i < 6; ++i) counters.push_back(&world.Create("c").AddComponent<Counter>());
        world.Step();  // everything starts and updates once
        // The victims have living neighbours on both sides. If removal shifted the update list
        // during the pass, counters 2 and 4 would be the ones skipped, and their count would stay
        // at 1.
        killer.victims = {Ref<SceneObject>(counters[1]->sceneObject()),
                          Ref<SceneObject>(counters[3]->sceneObject())};
        // Taken while all six are alive. After the next step two of the raw pointers in counters
        // dangle, so everything below goes through these references.
        std::vector<Ref<Counter>> refs(counters.begin(), counters.end());
        world.Step();
        for (int i : {0, 2, 4, 5}) EXPECT_EQ(refs[i]->updates, 2) << "immediate=" << immediate;
        EXPECT_FALSE(refs[1]);
        EXPECT_FALSE(refs[3]);
        Destroy(killer.sceneObject());
        // The two dead entries pass null to Destroy, which has to accept it.
        for (auto& r : refs) Destroy(r.get() ? &r->sceneObject() : nullptr);
        world.Step();
    }
}

TEST_F(Lifecycle, InactiveParentSilencesItsChildren) {
    SceneObject& parent = world.Create("parent");
    auto& c = world.Create("child", &parent.transform()).AddComponent<Counter>();
    world.Step();
    EXPECT_EQ(c.updates, 1);
    parent.SetActive(false);
    EXPECT_FALSE(c.sceneObject().activeInHierarchy());
    // The child's own flag stays on; only the combined state follows the parent, so reactivating
    // the parent brings the child back without touching it.
    EXPECT_TRUE(c.sceneObject().activeSelf());
    world.Step(3);
    EXPECT_EQ(c.updates, 1);
    parent.SetActive(true);
    world.Step();
    EXPECT_EQ(c.updates, 2);
}

TEST_F(Lifecycle, DisableAndDestroyRunTheirCallbacksInOrder) {
    auto& r = world.Create("o").AddComponent<Recorder>();
    world.Step();
    calls.clear();
    // Disabling and enabling call back at once, before the step below, and leave the component
    // enabled again.
    r.SetEnabled(false);
    r.SetEnabled(true);
    // The destruction waits for the end of the frame, so the object still gets one Update and
    // LateUpdate before OnDisable and OnDestroy.
    Destroy(r.sceneObject());
    world.Step();
    std::vector<std::string> want{"r:OnDisable",  "r:OnEnable",  "r:Update",
                                  "r:LateUpdate", "r:OnDisable", "r:OnDestroy"};
    EXPECT_EQ(calls, want);
}

TEST_F(Lifecycle, AwakeWaitsUntilTheObjectIsFirstActive) {
    SceneObject& o = world.Create("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    // Awake and OnEnable run inside this call, with no step needed. Start is missing from the list
    // because it waits for the next frame.
    o.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    (void)r;
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    SceneObject& o = world.Create("o");
    auto& c = o.AddComponent<Counter>();
    Ref<Counter> rc(c);
    // The lookup stops finding the component immediately, although it is not destroyed until the
    // flush in the next step.
    Destroy(c);
    EXPECT_EQ(o.GetComponent<Counter>(), nullptr) << "a queued component is no longer found";
    world.Step();
    EXPECT_FALSE(rc);
    EXPECT_TRUE(Ref<SceneObject>(o));
}

TEST_F(Lifecycle, DelayedDestroyUsesScaledTime) {
    SceneObject& o = world.Create("o");
    Ref<SceneObject> ref(o);
    // The delay counts 0.9 s, then nothing while the scale is zero, then 0.2 s more: 1.1 s of
    // scaled time, past the 1 s asked for.
    Destroy(o, 1.0f);
    world.StepSeconds(0.9f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    world.StepSeconds(1.0f);
    EXPECT_TRUE(ref) << "a paused game does not advance a delayed destruction";
    Time::SetTimeScale(1);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    SceneObject& p = world.Create("p");
    SceneObject& c = world.Create("c", &p.transform());
    Ref<SceneObject> rc(c);
    Destroy(p);
    world.Step();
    EXPECT_FALSE(rc);
}

struct Base : Behaviour {};
struct DerivedA : Base {};
struct DerivedB : Base {};

TEST_F(Lifecycle, FindObjectOfTypeSeesDerivedTypesAndSkipsInactive) {
    auto& a = world.Create("a").AddComponent<DerivedA>();
    auto& b = world.Create("b").AddComponent<DerivedB>();
    // Both objects match through their base class; the one created first is returned.
    EXPECT_EQ(world.scene().FindObjectOfType<Base>(), &a);
    a.sceneObject().SetActive(false);
    EXPECT_EQ(world.scene().FindObjectOfType<Base>(), &b);
    // The argument includes inactive objects, so the first match is the deactivated one again.
    EXPECT_EQ(world.scene().FindObjectOfType<Base>(true), &a);
    EXPECT_EQ(world.scene().FindObjectsOfType<Base>(true).size(), 2u);
    EXPECT_EQ(world.scene().FindObjectOfType<Quiet>(), nullptr);
}

TEST_F(Lifecycle, TagsAndLayersAreInterned) {
    SceneObject& o = world.Create("o");
    o.SetTag("Enemy");
    EXPECT_TRUE(o.CompareTag("Enemy"));
    EXPECT_FALSE(o.CompareTag("Box"));
    EXPECT_EQ(o.tag(), Tag::Get("Enemy"));
    EXPECT_EQ(Tag().name(), "Untagged");
    LayerMask::SetLayerName(9, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 9);
    // A name without a layer adds no bit, so the mask is that of layer 9 alone, 512.
    EXPECT_EQ(LayerMask::GetMask({"Player", "nothing"}), 1u << 9);
}

TEST_F(Lifecycle, MessagesReachBoundHandlersOnTheObject) {
    SceneObject& o = world.Create("o");
    auto& a = o.AddComponent<Quiet>();
    int hits = 0;
    a.BindMessage("Attack", [&] { ++hits; });
    EXPECT_TRUE(o.SendMessage("Attack"));
    // The result tells whether a handler was bound to the name; an unknown message is no error.
    EXPECT_FALSE(o.SendMessage("Nothing"));
    EXPECT_EQ(hits, 1);
}

}  // namespace

namespace {
TEST(Messages, AHandlerMayDestroyItsOwnObjectAtOnce) {
    TestWorld world;
    SceneObject& o = world.Create("o");
    auto& a = o.AddComponent<Quiet>();
    auto& b = o.AddComponent<Quiet>();
    int after = 0;
    // Runs first and destroys the object together with both components, while SendMessage is still
    // going through their handlers.
    a.BindMessage("Die", [&o] { DestroyImmediate(&o); });
    a.BindMessage("Die", [&after] { ++after; });
    b.BindMessage("Die", [&after] { ++after; });
    Ref<SceneObject> ref(o);
    // The call still returns true after the object is gone, because one handler did run.
    EXPECT_TRUE(o.SendMessage("Die"));
    EXPECT_FALSE(ref);
    // Neither the second handler on the same component nor the one on its sibling may run once the
    // object is destroyed.
    EXPECT_EQ(after, 0);
}
}  // namespace

namespace {
TEST(Actions, RunInOrderAndStopWhenAListenerDestroysTheirOwner) {
    std::vector<int> order;
    Action a;
    a.AddListener([&] { order.push_back(1); });
    a += [&] { order.push_back(2); };
    a.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    auto owned = std::make_unique<Action>();
    // Invoke goes through the raw pointer because the listener below resets the owning one. After
    // Invoke returns, raw dangles and must not be used.
    Action* raw = owned.get();
    int later = 0;
    // Destroys the action, and this listener with it, from inside Invoke; Invoke therefore has to
    // notice and stop without touching its own list again.
    raw->AddListener([&] { owned.reset(); });
    raw->AddListener([&] { ++later; });
    raw->Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(owned, nullptr);
}
}  // namespace
