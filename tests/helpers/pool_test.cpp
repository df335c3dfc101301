// Object pool: reuse order, time-based release on the scaled clock, empty references,
// templates, disposal.
#include "helpers/pool.h"

#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;
using Vardo::Helpers::IPooledObject;
using Vardo::Helpers::Pool;
using Vardo::Helpers::PoolTemplate;

// The two element types the wallet pools, instantiated whole.
template class Vardo::Helpers::Pool<platform::RigidBody>;
// Explicit instantiation compiles every member of the pool for Image too, although no test here
// makes such a pool. A member that doesn't fit that type then fails the build.
template class Vardo::Helpers::Pool<platform::Image>;

namespace {

// Counts how often the coin prefab really builds an object, which tells a new copy from a reused
// one. The fixture resets it before each of its tests.
int g_coinsBuilt = 0;

// The position is deliberately not the origin, so a test can tell the prefab's own placement from
// one that the pool's template supplies.
Prefab CoinPrefab() {
    return Prefab("Coin", [](Scene& scene) -> SceneObject& {
        SceneObject& o = scene.CreateObject("Coin");
        o.transform().SetPosition(vec3(1, 2, 3));
        o.AddComponent<RigidBody>();
        ++g_coinsBuilt;
        return o;
    });
}

// Has no RigidBody, so it serves both as a copy that lacks the pooled component and as the
// template for a pool of bare scene objects.
Prefab PlainPrefab() {
    return Prefab("Plain",
                  [](Scene& scene) -> SceneObject& { return scene.CreateObject("Plain"); });
}

class PoolTest : public ::testing::Test {
protected:
    TestWorld world;
    void SetUp() override { g_coinsBuilt = 0; }
    /// Advances scaled game time by exactly `seconds` in one frame (physics drops the backlog).
    void Advance(float seconds) {
        testing_support::AllowWarning("Physics fell behind");
        world.Step(1, seconds);
    }
};

TEST_F(PoolTest, RequestsOnAnEmptyPoolCopyTheTemplateEachTime) {
    Pool<RigidBody> pool(CoinPrefab(), false, 0);
    RigidBody* a = pool.GetAvailableObject();
    RigidBody* b = pool.GetAvailableObject();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(g_coinsBuilt, 2);
    EXPECT_EQ(a->transform().position(), vec3(1, 2, 3)) << "the prefab's own placement";
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(PoolTest, WithoutTimeModeAnObjectIsReusedOnlyAfterItIsGivenBack) {
    Pool<RigidBody> pool(CoinPrefab(), false, 0);
    RigidBody* a = pool.GetAvailableObject();
    // Far longer than any busy time used here, to show that without time mode the passing of time
    // frees nothing.
    Advance(100);
    RigidBody* b = pool.GetAvailableObject();
    EXPECT_NE(a, b);
    pool.SetObjectAvailable(a);
    EXPECT_EQ(pool.GetAvailableObject(), a);
    // Three requests but only two builds, because the third returned the object that was given
    // back.
    EXPECT_EQ(g_coinsBuilt, 2);
}

// Handed out at game time 10 with a busy time of 3: reused only strictly after 13.
TEST(PoolTime, TimeModeFreesStrictlyAfterTheBusyTime) {
    testing_support::AllowWarning("Physics fell behind");  // long frames stand for game time
    struct Case {
        float later;
        bool reused;
    };
    // The object is handed out at 10 with a busy time of 3. A request at exactly 13 still makes a
    // new copy; one at 13.01 gets the first object back.
    for (Case c : {Case{2.99f, false}, Case{3.0f, false}, Case{3.01f, true}}) {
        // A world for each case, so that the clock restarts and the entries of one case can't
        // answer the next.
        TestWorld world;  // game time starts at 0
        Pool<RigidBody> pool(CoinPrefab(), true, 3);
        world.Step(1, 10.f);
        ASSERT_EQ(Time::time(), 10.f);
        RigidBody* first = pool.GetAvailableObject();
        world.Step(1, c.later);
        RigidBody* next = pool.GetAvailableObject();
        EXPECT_EQ(next == first, c.reused) << "requested at " << Time::time();
    }
}

TEST_F(PoolTest, APausedGameFreesNothing) {
    Pool<RigidBody> pool(CoinPrefab(), true, 1.5f);
    RigidBody* first = pool.GetAvailableObject();
    Time::SetTimeScale(0);
    world.StepSeconds(10);
    EXPECT_NE(pool.GetAvailableObject(), first) << "busy time runs on the scaled clock";
    Time::SetTimeScale(1);
    world.StepSeconds(1.6f);
    // Both objects were handed out at the same game time and have expired by now, 1.6 s being more
    // than 1.5 s. The first wins because entries are searched in the order they were created.
    EXPECT_EQ(pool.GetAvailableObject(), first);
}

TEST_F(PoolTest, OnTheUnscaledClockTheGameSpeedDoesNotShortenTheBusyTime) {
    testing_support::AllowWarning("Physics fell behind");  // long frames stand for game time
    for (bool unscaled : {false, true}) {
        Pool<RigidBody> pool(CoinPrefab(), true, 1.5f);
        pool.unscaledTime = unscaled;
        Time::SetTimeScale(3);
        RigidBody* first = pool.GetAvailableObject();
        // The same frame is 0.6 s on the real clock, short of the busy time of 1.5 s, and 1.8 s on
        // the game clock, which is past it. Only the pool on the scaled clock can reuse its object
        // here.
        world.Step(1, 0.6f);  // 0.6 s of real time, 1.8 s of game time
        EXPECT_EQ(pool.GetAvailableObject() == first, !unscaled) << "unscaled " << unscaled;
        // Brings the real time to 1.6 s, so the first object is now free on the unscaled clock as
        // well.
        world.Step(1, 1.f);
        if (unscaled) {
            EXPECT_EQ(pool.GetAvailableObject(), first) << "free after 1.5 s of real time";
        }
    }
}

TEST(PoolTime, TheFirstQualifyingEntryInCreationOrderIsChosen) {
    testing_support::AllowWarning("Physics fell behind");  // long frames stand for game time
    // entries: A handed out at 0, B handed out at 0 and given back at once
    struct Case {
        const char* name;
        float later;
        int expected;  // 0: A, 1: B
    };
    // After 1 s A is still busy, so the search goes on to B. After 4 s A has passed its 3 s and is
    // taken first, although B has been free all along: the position in the pool decides, not how
    // long an entry has been free.
    for (Case c : {Case{"A busy, B free", 1, 1}, Case{"A expired, B free", 4, 0}}) {
        TestWorld world;
        Pool<RigidBody> pool(CoinPrefab(), true, 3);
        // A braced list is evaluated from left to right, so the first element is certain to be the
        // pool's first entry.
        RigidBody* objs[2] = {pool.GetAvailableObject(), pool.GetAvailableObject()};
        pool.SetObjectAvailable(objs[1]);
        world.Step(1, c.later);
        EXPECT_EQ(pool.GetAvailableObject(), objs[c.expected]) << c.name;
    }
}

TEST_F(PoolTest, WithoutATemplateNothingCanBeMade) {
    Pool<RigidBody> pool;
    EXPECT_EQ(pool.GetAvailableObject(), nullptr);
    // Without a template the request adds no entry at all, unlike a failed copy, which leaves an
    // empty one behind.
    EXPECT_EQ(pool.count(), 0u);
    pool.SetTemplate(CoinPrefab());
    EXPECT_NE(pool.GetAvailableObject(), nullptr);
}

TEST_F(PoolTest, ADestroyedObjectIsDroppedAndReplacedByAFreshCopy) {
    Pool<RigidBody> pool(CoinPrefab(), false, 0);
    RigidBody* a = pool.GetAvailableObject();
    pool.SetObjectAvailable(a);
    Ref<SceneObject> aObject(&a->sceneObject());

    // The object was given back and would be the next one chosen, so only the pending destruction
    // can make the pool pass it over.
    Destroy(a->sceneObject());  // still alive this frame, but dying
    RigidBody* b = pool.GetAvailableObject();
    EXPECT_NE(b, a) << "an object queued for destruction is never handed out";
    // The dying object's entry is dropped as the new one is added; the pool doesn't grow with dead
    // entries.
    EXPECT_EQ(pool.count(), 1u);

    pool.SetObjectAvailable(b);
    world.Step();
    EXPECT_FALSE(aObject);
    // Covers the other way to lose an object: this one is already gone when the request comes, not
    // merely queued.
    DestroyImmediate(&b->sceneObject());
    RigidBody* c = pool.GetAvailableObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.count(), 1u);
    // One build for each of a, b and c, so neither lost object was reused.
    EXPECT_EQ(g_coinsBuilt, 3);
}

TEST_F(PoolTest, ACopyWithoutThePooledComponentYieldsNullAndIsRemoved) {
    testing_support::ExpectError(
        "Pool: the copy of 'Plain' lacks the pooled component; it is removed");
    Pool<RigidBody> pool(PlainPrefab(), false, 0);
    // Taken before the request, so that the stray copy can be shown to leave the scene again.
    size_t before = world.scene().objectCount();
    EXPECT_EQ(pool.GetAvailableObject(), nullptr);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "lacks the pooled component"));
    EXPECT_EQ(pool.count(), 1u) << "the empty entry stays until the next request";
    // The stray copy is removed at the end of the frame, so the object count is right only after a
    // step.
    world.Step();
    EXPECT_EQ(world.scene().objectCount(), before) << "the stray copy is destroyed";
    pool.SetTemplate(CoinPrefab());
    EXPECT_NE(pool.GetAvailableObject(), nullptr);
    // The empty entry was cleared by this request, which leaves just the new coin.
    EXPECT_EQ(pool.count(), 1u);
}

TEST_F(PoolTest, GivingBackAForeignObjectChangesNothing) {
    testing_support::ExpectWarning(
        "Pool: SetObjectAvailable on 'foreign', which this pool does not hold");
    testing_support::ExpectWarning("Pool: SetObjectAvailable without an object");
    Pool<RigidBody> pool(CoinPrefab(), false, 0);
    RigidBody* held = pool.GetAvailableObject();
    RigidBody& foreign = world.Create("foreign").AddComponent<RigidBody>();
    pool.SetObjectAvailable(&foreign);
    pool.SetObjectAvailable(nullptr);
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 2);
    // If either of the two calls had released an entry by mistake, this request would return the
    // held object.
    EXPECT_NE(pool.GetAvailableObject(), held) << "the held object is still in use";
}

// A returned object comes out exactly as it was left, inactive and at its last position. Whoever
// requests it has to activate and place it.
TEST_F(PoolTest, ThePoolNeverActivatesOrPlacesItsObjects) {
    Pool<RigidBody> pool(CoinPrefab(), false, 0);
    RigidBody* a = pool.GetAvailableObject();
    a->sceneObject().SetActive(false);
    a->transform().SetPosition(vec3(9));
    pool.SetObjectAvailable(a);
    RigidBody* again = pool.GetAvailableObject();
    ASSERT_EQ(again, a);
    EXPECT_FALSE(again->sceneObject().activeSelf());
    EXPECT_EQ(again->transform().position(), vec3(9));
}

TEST_F(PoolTest, ALiveTemplatePlacesCopiesWhereTheLiveObjectIsAndEmptiesWithIt) {
    Transform& holder = world.Create("holder").transform();
    holder.SetPosition(vec3(5, 0, 0));
    SceneObject& live = world.Create("icon", &holder);
    live.transform().SetLocalPosition(vec3(0, 1, 0));
    live.transform().SetLocalRotation(Euler(0, 90, 0));

    // The copy takes the live object's world pose: the holder's (5, 0, 0) plus the local (0, 1, 0)
    // gives (5, 1, 0), not the prefab's (1, 2, 3). It isn't put under the holder, so it doesn't
    // move with it.
    Pool<RigidBody> pool(PoolTemplate(CoinPrefab(), live.transform()), true, 1.5f);
    RigidBody* copy = pool.GetAvailableObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), vec3(5, 1, 0));
    EXPECT_LT(Angle(copy->transform().rotation(), Euler(0, 90, 0)), 0.01f);

    // Destroyed at once and not at the end of the frame, since the template is checked right
    // below. The earlier copy is still busy and no new one can be made, so the request gives null.
    DestroyImmediate(&live);
    EXPECT_TRUE(pool.Template().IsEmpty());
    EXPECT_EQ(pool.GetAvailableObject(), nullptr);
}

TEST_F(PoolTest, AFixedPlacementTemplate) {
    // A placement given with the template overrides the one the prefab sets for itself.
    Pool<RigidBody> pool(PoolTemplate(CoinPrefab(), vec3(0, 7, 0), Identity()), false, 0);
    EXPECT_EQ(pool.GetAvailableObject()->transform().position(), vec3(0, 7, 0));
}

// Disposal treats the two kinds of entry differently: an object still handed out is destroyed,
// while one that was given back stays in the scene and is merely no longer held by the pool.
TEST_F(PoolTest, DisposeDestroysObjectsInUseAndLetsFreeOnesGo) {
    Pool<RigidBody> pool(CoinPrefab(), false, 0);
    Ref<RigidBody> busy(pool.GetAvailableObject());
    Ref<RigidBody> free(pool.GetAvailableObject());
    pool.SetObjectAvailable(free.get());
    pool.Dispose();
    EXPECT_EQ(pool.count(), 0u);
    EXPECT_TRUE(busy) << "destruction is deferred to the end of the frame";
    world.Step();
    EXPECT_FALSE(busy);
    EXPECT_TRUE(free);
}

TEST_F(PoolTest, APoolGoingAwayOrAssignedOverDisposes) {
    // Declared outside the block so that it can still be read after the scoped pool has ended.
    Ref<RigidBody> fromScoped;
    {
        Pool<RigidBody> scoped(CoinPrefab(), true, 3);
        fromScoped = scoped.GetAvailableObject();
    }
    Pool<RigidBody> pool(CoinPrefab(), true, 3);
    Ref<RigidBody> fromOld(pool.GetAvailableObject());
    // Assignment first disposes what the old pool had handed out, then takes over the new
    // settings, here a busy time of 1.5, with no entries.
    pool = Pool<RigidBody>(CoinPrefab(), true, 1.5f);
    EXPECT_FLOAT_EQ(pool.busyDuration, 1.5f);
    EXPECT_EQ(pool.count(), 0u);

    Pool<RigidBody> moved(std::move(pool));
    Ref<RigidBody> fromMoved(moved.GetAvailableObject());
    // One step carries out the deferred destruction for both pools. The object from the moved-to
    // pool survives it, which shows that moving a pool doesn't dispose the new owner's objects.
    world.Step();
    EXPECT_FALSE(fromScoped);
    EXPECT_FALSE(fromOld);
    EXPECT_TRUE(fromMoved);
}

TEST_F(PoolTest, ObjectsLostWithTheSceneAreNotHandedOut) {
    Pool<RigidBody> pool(CoinPrefab(), true, 3);
    pool.GetAvailableObject();
    // The first coin goes with its scene while the pool, a local of the test, lives on holding a
    // dead entry. A count of 1 afterwards means that entry was dropped.
    world.LoadScene(1, "Next", [](Scene&) {});
    EXPECT_NE(pool.GetAvailableObject(), nullptr);
    EXPECT_EQ(pool.count(), 1u);
}

// A pool owned by a component ends with it: at its destruction and at a scene unload.
struct CoinOwner : Behaviour {
    Pool<RigidBody> coins;
    // Until Awake the pool is default-constructed and has no template, so it can't supply coins.
    void Awake() override { coins = Pool<RigidBody>(CoinPrefab(), true, 3); }
};

TEST_F(PoolTest, APoolOwnedByAComponentDisposesWithIt) {
    CoinOwner& owner = world.Create("wallet").AddComponent<CoinOwner>();
    Ref<RigidBody> coin(owner.coins.GetAvailableObject());
    Destroy(owner.sceneObject());
    world.Step();
    EXPECT_FALSE(coin);

    CoinOwner& next = world.Create("wallet").AddComponent<CoinOwner>();
    // Three coins in use at once give the unload several objects to tear down together with the
    // pool that holds them.
    for (int i = 0; i < 3; ++i) next.coins.GetAvailableObject();
    world.LoadScene(1, "Next", [](Scene&) {});  // torn down together, in any order
    // The new scene builds nothing, so a count above 0 would mean that a coin had outlived its
    // pool or had been made during the teardown.
    EXPECT_EQ(world.scene().objectCount(), 0u);
}

// An element type that hands itself back when it has finished its work.
struct SelfReturning : Component, IPooledObject<SelfReturning> {
    bool finished = false;
    // Counts the pool's queries, which shows when the pool asks its objects.
    int asked = 0;
    // Called by the pool during a request. Giving itself back here frees the object in time for
    // the search of that same request.
    void CheckAvailable(Pool<SelfReturning>& pool) override {
        ++asked;
        if (finished) pool.SetObjectAvailable(this);
    }
};

TEST_F(PoolTest, PooledObjectsAreAskedBeforeTheSearch) {
    Prefab prefab("Self", [](Scene& scene) -> SceneObject& {
        SceneObject& o = scene.CreateObject("Self");
        o.AddComponent<SelfReturning>();
        return o;
    });
    Pool<SelfReturning> pool(prefab, false, 0);
    SelfReturning* a = pool.GetAvailableObject();
    SelfReturning* b = pool.GetAvailableObject();
    // The first request found the pool empty and had no one to ask; the second asked a, which was
    // not finished, and so made b.
    EXPECT_EQ(a->asked, 1);
    b->finished = true;
    EXPECT_EQ(pool.GetAvailableObject(), b);
    // The third request asked both objects. Only b had finished, so b was returned and a stays in
    // use.
    EXPECT_EQ(a->asked, 2);
}

// With SceneObject as the element type the pool hands out the copy itself, so a prefab without any
// component is a valid template here, while the same prefab fails for a pool of rigid bodies.
TEST_F(PoolTest, APoolOfSceneObjects) {
    Pool<SceneObject> pool(PlainPrefab(), false, 0);
    SceneObject* a = pool.GetAvailableObject();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Plain");
    pool.SetObjectAvailable(a);
    EXPECT_EQ(pool.GetAvailableObject(), a);
}

}  // namespace
