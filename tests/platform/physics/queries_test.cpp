// Ray casts and sphere overlaps: nearest hit, layer masks, distance limits, triggers ignored,
// and the scene as it is now (changes since the last step included).
#include "physics_fixture.h"

#include <functional>

namespace physics_test {
namespace {

// Casts rays and overlap spheres into small scenes whose distances can be worked out by hand, and
// compares collider, distance, point and normal with those values. The row of objects built here
// serves the mask, reach and overlap tests, while the shape tests place a single collider in an
// empty world. Some tests change the scene after the step and query again without stepping, so the
// queries themselves have to pick up pending edits.
class Queries : public PhysicsTest {
protected:
    // Along +z from (0, 1, 0): a trigger at z 3, a crate (layer 8) at z 5, a wall at z 9.
    Queries() {
        Ground();
        Trigger("zone", {0, 1, 3});
        crate = &Box("crate", {0, 1, 5});
        crate->SetLayer(8);
        wall = &Box("wall", {0, 1, 9}, {4, 4, 1});
        // The scene is stepped once here so that whatever a test alters afterwards counts as a
        // change since the last step.
        world.Step();
    }
    SceneObject* crate = nullptr;
    SceneObject* wall = nullptr;
};

struct RayCase {
    const char* name;
    vec3 direction;
    float maxDistance;
    uint32_t mask;
    const char* expected;  // nullptr: no hit
    float distance;
};

class Rays : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheNearestSolidColliderInTheMaskWithinReach) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast({0, 1, 0}, c.direction, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.expected != nullptr);
    // On a miss the hit holds nothing to compare, which is why the table gives those cases a
    // distance of 0.
    if (!got) return;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // Distance is in metres along the unit direction, not in multiples of the vector passed in:
    // {0, 0, 3} still gives 4.5, not 1.5.
    ExpectNear(hit.point, vec3(0, 1, 0) + Normalized(c.direction) * c.distance);
    // Holds because the rays in the table that hit something meet a box face head on.
    ExpectNear(hit.normal, -Normalized(c.direction), 1e-3f);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
}

constexpr uint32_t kAll = LayerMask::kEverything;
// Every layer except 8, the crate's.
constexpr uint32_t kNotCrate = ~(1u << 8);

// The crate is 1 m deep around z = 5, so its face is at 4.5, and reaches of 4.51 and 4.49 fall on
// either side of it. The wall's face is at 9 - 0.5 = 8.5. A zero direction or zero reach counts as
// a miss rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Physics, Rays,
    ::testing::Values(
        RayCase{"TriggerIgnored", {0, 0, 1}, Physics::kInfinity, kAll, "crate", 4.5f},
        RayCase{"DirectionNotUnit", {0, 0, 3}, Physics::kInfinity, kAll, "crate", 4.5f},
        RayCase{"MaskSkipsCrate", {0, 0, 1}, Physics::kInfinity, kNotCrate, "wall", 8.5f},
        RayCase{"JustInReach", {0, 0, 1}, 4.51f, kAll, "crate", 4.5f},
        RayCase{"JustShort", {0, 0, 1}, 4.49f, kAll, nullptr, 0},
        RayCase{"ZeroReach", {0, 0, 1}, 0, kAll, nullptr, 0},
        RayCase{"Down", {0, -1, 0}, 10, kAll, "ground", 1},
        RayCase{"Up", {0, 1, 0}, 100, kAll, nullptr, 0},
        RayCase{"ZeroDirection", {0, 0, 0}, 100, kAll, nullptr, 0},
        RayCase{"NothingInMask", {0, 0, 1}, 100, 0, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> make;
    float distance;  // from 5 m in front of the shape's centre
};

class RayShapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// The ray starts at z = 0 and the shape sits at z = 5, so the expected distance is 5 minus the
// shape's extent towards the ray. The second ray starts at the shape's centre and must not report
// the surface it leaves through.
TEST_P(RayShapes, AreHitExactlyAndNotFromInside) {
    SceneObject& o = world.Create("shape");
    o.transform().SetPosition({3, 2, 5});
    GetParam().make(o);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 2, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({3, 2, 5}, {0, 0, 1}, hit)) << "a ray from inside misses it";
}

// A default box or sphere reaches 0.5 m from its centre, giving 4.5; scaling the box by 3 along z
// makes that 1.5, giving 3.5. A capsule lying along z reaches 1 m, giving 4, whether turned by its
// direction or by its transform. The off-centre sphere is centred at z = 4, so 4 - 0.5 = 3.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayShapes,
    ::testing::Values(
        ShapeCase{"Box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, 4.5f},
        ShapeCase{"ScaledBox",
                  [](SceneObject& o) {
                      o.transform().SetLocalScale({1, 1, 3});
                      o.AddComponent<BoxCollider>();
                  },
                  3.5f},
        ShapeCase{"Sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>(); }, 4.5f},
        ShapeCase{"Capsule", [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); }, 4.5f},
        ShapeCase{"CapsuleAlongZ",
                  [](SceneObject& o) { o.AddComponent<CapsuleCollider>().direction = 2; }, 4.f},
        ShapeCase{"TurnedCapsule",
                  [](SceneObject& o) {
                      o.transform().SetRotation(Euler(90, 0, 0));  // its y axis along z
                      o.AddComponent<CapsuleCollider>();
                  },
                  4.f},
        ShapeCase{"OffCentre",
                  [](SceneObject& o) {
                      o.AddComponent<SphereCollider>().center = {0, 0, -1};
                  },
                  3.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The body is added after the last step, yet the hit must already name it as the collider's owner.
TEST_F(Queries, TheRayOverloadAndTheHitBody) {
    RigidBody& rb = Body(*crate, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 1, 0}, {0, 0, 1}}, hit, 20));
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_EQ(hit.transform(), &crate->transform());
}

TEST_F(Queries, RaysSeeChangesMadeSinceTheLastStep) {
    crate->transform().SetPosition({0, 1, 7});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "moved this frame";

    // With the crate out, the ray goes on to the wall behind it.
    crate->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "wall") << "disabled this frame";

    SceneObject& post = Box("post", {0, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "post") << "added this frame";
    // Centred at z = 2 and now 3 m deep, the post starts at 2 - 1.5 = 0.5, still in front of the
    // ray's origin.
    post.GetComponent<BoxCollider>()->size = {1, 1, 3};
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f) << "resized this frame";
}

// Both boxes are parts of the cart's one body, so the mask has to be tested against the part's
// layer, not the body's. Masking out layer 3 removes the front part alone, and the ray reaches the
// back one at 3 - 0.25 = 2.75.
TEST_F(Queries, ACompoundPartIsHitWithItsOwnLayer) {
    SceneObject& cart = world.Create("cart");
    cart.transform().SetPosition({0, 1, 2});
    Body(cart, true);
    SceneObject& front = Box("front", {0, 1, 2}, vec3(0.5f), &cart.transform());
    front.SetLayer(3);
    Box("back", {0, 1, 3}, vec3(0.5f), &cart.transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "front");
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, ~(1u << 3)));
    EXPECT_EQ(hit.collider->name(), "back");
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersInAStableOrder) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->name());
        return out;
    };
    using S = std::vector<std::string>;
    // The crate's face and the zone's back face are both 0.5 m from this centre, within the 0.8 m
    // radius, while the ground is 1 m below and out of reach. The zone is listed only when the
    // last argument asks for triggers.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 4}, 0.8f)), (S{"crate"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 4}, 0.8f, kAll, true)), (S{"zone", "crate"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1, 4}, 0.8f, kNotCrate)), S{});
    // The ground is 0.4 m below the centre. The crate's nearest edge is 0.1 m up and 0.3 m ahead,
    // about 0.32 m away, so both are within 0.45. They come in the order they were created.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.4f, 4.2f}, 0.45f)), (S{"ground", "crate"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 10, 0}, 1).empty());
}

}  // namespace
}  // namespace physics_test
