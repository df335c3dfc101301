// Transforms, parenting and scene loads.
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks the rotation conventions, transform hierarchies, and the loading and waking of scenes and
// prefabs. The transform tests move parents and children through world and local setters, then
// compare the resulting placement or the version counter that tells readers something moved. The
// scene tests go through SceneManager and Instantiate and watch Awake to see when objects come
// alive. Placements are mostly compared with a tolerance through this helper, since rotations
// leave small rounding errors.
void ExpectNear(vec3 a, vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, LeftHandedYUpConventions) {
    ExpectNear(Forward(Euler(0, 90, 0)), {1, 0, 0});  // positive yaw turns +z toward +x
    ExpectNear(Right(LookRotation({0, 0, 1})), {1, 0, 0});
    ExpectNear(Forward(LookRotation({-1, 0, 0})), {-1, 0, 0});
    vec3 e = EulerAngles(Euler(10, 20, 30));
    ExpectNear(e, {10, 20, 30}, 1e-3f);
    quat a = Euler(0, 0, 0), b = Euler(0, 90, 0);
    // A third of the way from 0 to 90 degrees: the limit is in degrees and is not overshot.
    EXPECT_NEAR(Angle(a, RotateTowards(a, b, 30)), 30, 1e-3f);
    // With no angle left to turn, the input must come back exactly, without a division by zero.
    EXPECT_EQ(RotateTowards(b, b, 5), b);
}

TEST(Transforms, ChildFollowsParentAndKeepsWorldPlacementWhenReparented) {
    TestWorld world;
    SceneObject& p = world.Create("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetRotation(Euler(0, 90, 0));
    SceneObject& c = world.Create("c", &p.transform());
    c.transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns the child's local +z into world +x, so (10, 0, 0) + (1, 0, 0) = (11, 0, 0).
    ExpectNear(c.transform().position(), {11, 0, 0});
    ExpectNear(c.transform().forward(), {1, 0, 0});
    // The second argument keeps the world placement. Without a parent local and world are the
    // same, so the local position becomes (11, 0, 0) too.
    c.transform().SetParent(nullptr, true);
    ExpectNear(c.transform().position(), {11, 0, 0});
    ExpectNear(c.transform().localPosition(), {11, 0, 0});
}

// Readers (the physics sync) compare versions to skip unchanged transforms; a subtree moved
// several times between two reads is walked once, yet every read must see each later move.
TEST(Transforms, VersionsGrowForEveryMoveAReaderCouldMiss) {
    TestWorld world;
    SceneObject& root = world.Create("root");
    SceneObject& mid = world.Create("mid", &root.transform());
    SceneObject& leaf = world.Create("leaf", &mid.transform());
    leaf.transform().SetLocalPosition({0, 0, 1});
    Transform& r = root.transform();
    Transform& l = leaf.transform();

    // Only a difference from this value matters to a reader, so the tests never rely on how far
    // the version grows.
    uint32_t seen = l.version();
    r.SetPosition({1, 0, 0});
    r.SetPosition({2, 0, 0});  // unread in between: no new walk needed
    EXPECT_NE(l.version(), seen);
    ExpectNear(l.position(), {2, 0, 1});

    // The leaf's version was read while its ancestors were still dirty: the next move of the
    // root must reach it again.
    r.SetPosition({3, 0, 0});
    seen = l.version();
    r.SetPosition({4, 0, 0});
    EXPECT_NE(l.version(), seen);
    seen = l.version();
    // Two ancestors move before the leaf is read. Its offset (0, 1, 1) turns to (1, 1, 0) under
    // yaw 90, and the root at (4, 0, 0) makes it (5, 1, 0).
    mid.transform().SetLocalPosition({0, 1, 0});
    r.SetRotation(Euler(0, 90, 0));
    EXPECT_NE(l.version(), seen);
    ExpectNear(l.position(), {5, 1, 0});

    // One walk for both, the same placement as the two setters one after the other.
    SceneObject& other = world.Create("other", &mid.transform());
    const vec3 p{7, 2, -3};
    const quat q = Euler(10, 40, 0);
    l.SetPositionAndRotation(p, q);
    other.transform().SetPosition(p);
    other.transform().SetRotation(q);
    // Exact equality, so the combined setter has to do the same arithmetic as the separate ones.
    // The parent is rotated and moved by now, so the local values differ from p and q.
    EXPECT_EQ(l.localPosition(), other.transform().localPosition());
    EXPECT_EQ(l.localRotation(), other.transform().localRotation());
    ExpectNear(l.position(), p);
}

TEST(Transforms, SiblingOrderAndFind) {
    TestWorld world;
    SceneObject& root = world.Create("root");
    SceneObject& a = world.Create("a", &root.transform());
    SceneObject& b = world.Create("b", &root.transform());
    world.Create("deep", &b.transform());
    EXPECT_EQ(root.transform().GetChild(0), &a.transform());
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
    // A path given to a transform starts at its children, while the scene's path below starts with
    // the root's own name.
    EXPECT_NE(root.transform().Find("b/deep"), nullptr);
    EXPECT_EQ(root.transform().Find("nope"), nullptr);
    EXPECT_EQ(world.scene().Find("root/b/deep")->name, "deep");
}

TEST(Transforms, RightAxisAssignment) {
    TestWorld world;
    SceneObject& o = world.Create("o");
    o.transform().SetRight(glm::normalize(vec3(0, 0, 1)));
    ExpectNear(o.transform().forward(), {-1, 0, 0});  // stick up (0,1) -> right (0,0,1) -> faces -x
}

// Each waking Slot takes over the static reference, so after a reload it points to the new scene's
// object.
struct Slot : Behaviour {
    static inline Ref<Slot> instance;
    void Awake() override { instance = this; }
};

TEST(Scenes, DeferredLoadReplacesTheSceneAtTheEndOfTheFrameAndStaticRefsReadAsNone) {
    TestWorld world;
    int builds = 0;
    world.LoadScene(1, "Level", [&](Scene& s) {
        ++builds;
        s.CreateObject("controller").AddComponent<Slot>();
    });
    ASSERT_TRUE(Slot::instance);
    // A copy that keeps pointing to the old object after the static one has moved on; it reads as
    // none once that object is destroyed.
    Ref<Slot> first = Slot::instance;
    // Reuses the builder given for index 1, hence the second build. The swap waits for Step, so
    // code running in the current frame keeps its objects.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(first) << "the old scene stays until the end of the frame";
    world.Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(Slot::instance) << "the reloaded scene's controller took the slot";
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(world.scene().buildIndex(), 1);
}

TEST(Scenes, PrefabBuildsDormantThenWakesAfterPlacement) {
    TestWorld world;
    // Static because a member function of a local struct can't use the automatic variables of the
    // function around it.
    static vec3 seenAtAwake;
    struct Probe : Behaviour {
        void Awake() override { seenAtAwake = transform().position(); }
    };
    Prefab prefab("thing", [](Scene& s) -> SceneObject& {
        SceneObject& root = s.CreateObject("thing");
        root.AddComponent<Probe>();
        s.CreateObject("child", &root.transform());
        return root;
    });
    SceneObject* o = Instantiate(prefab, {1, 2, 3}, Identity());
    ASSERT_NE(o, nullptr);
    // Awake saw the final position, so Instantiate places the root before waking it. Waking first
    // would have shown the place it was built at.
    ExpectNear(seenAtAwake, {1, 2, 3});
    EXPECT_EQ(o->transform().childCount(), 1);
}

}  // namespace
