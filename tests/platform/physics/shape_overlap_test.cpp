// The trigger overlap tests of box, sphere and capsule pairs, against the geometry worked out
// by hand: touching by a hair, separated by a hair, turned, and the cases that defeat simple
// bounds (a diagonal capsule past a box's corner, boxes turned 45 degrees).
#include "platform/physics/shape_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using platform::physics_detail::ShapesTouch;

// Bullet's constructor takes the rotation first; this helper puts the position first so that the
// rotation can be left out.
btTransform At(btVector3 p, btQuaternion q = btQuaternion::getIdentity()) {
    return btTransform(q, p);
}
// Bullet takes angles in radians. A yaw of 45 lays the x axis along a line where x + z is
// constant, as the diagonal capsules need.
btQuaternion Yaw(float degrees) {
    return btQuaternion(btVector3(0, 1, 0), degrees * SIMD_RADS_PER_DEG);
}
btQuaternion Roll(float degrees) {
    return btQuaternion(btVector3(0, 0, 1), degrees * SIMD_RADS_PER_DEG);
}

// The shapes are stored as factories because googletest copies its parameters and a unique_ptr
// cannot be copied. Every run then builds its own pair.
struct OverlapCase {
    const char* what;
    std::function<std::unique_ptr<btCollisionShape>()> a, b;
    btTransform ta, tb;
    bool touch;
};

// googletest finds this by argument type and prints the case's description in place of its raw
// bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes half extents, as Bullet does. The value is captured by copy because the factory runs long
// after the argument is gone.
auto Box(btVector3 half) {
    return [half] { return std::unique_ptr<btCollisionShape>(new btBoxShape(half)); };
}
auto Sphere(float r) {
    return [r] { return std::unique_ptr<btCollisionShape>(new btSphereShape(r)); };
}
// Total height along y: 2 * (half + radius).
auto Capsule(float r, float cylinder) {
    // The second argument is the cylinder without its caps: radius 0.5 and cylinder 2 reach from
    // -1.5 to 1.5.
    return [r, cylinder] {
        return std::unique_ptr<btCollisionShape>(new btCapsuleShape(r, cylinder));
    };
}
// The same measure laid along x, so radius 0.1 and cylinder 10 end at 5.1 on either side, well
// outside a unit box.
auto CapsuleX(float r, float cylinder) {
    return [r, cylinder] {
        return std::unique_ptr<btCollisionShape>(new btCapsuleShapeX(r, cylinder));
    };
}

class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, TouchesExactlyWhenTheGeometryDoes) {
    const OverlapCase& c = GetParam();
    auto a = c.a();
    auto b = c.b();
    EXPECT_EQ(ShapesTouch(*a, c.ta, *b, c.tb), c.touch) << c.what;
    // The answer must not depend on which shape comes first, so the table needs each pair of kinds
    // in one order only.
    EXPECT_EQ(ShapesTouch(*b, c.tb, *a, c.ta), c.touch) << c.what << " (swapped)";
}

const btVector3 kUnit(0.5f, 0.5f, 0.5f);
// Half of this is the reach of a unit box's corner when it is turned 45 degrees: 0.707. Such a
// corner meets the face at 0.5 when the centres are 1.207 apart, and the two cases sit 1 cm to
// either side.
const float kDiag = std::sqrt(2.f);

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"spheres just apart", Sphere(1), Sphere(1), At({0, 0, 0}), At({2.01f, 0, 0}),
                    false},
        OverlapCase{"spheres just touching", Sphere(1), Sphere(1), At({0, 0, 0}), At({1.99f, 0, 0}),
                    true},
        OverlapCase{"sphere beside a capsule's cylinder", Capsule(0.5f, 2), Sphere(0.5f),
                    At({0, 0, 0}), At({0.99f, 0.9f, 0}), true},
        OverlapCase{"sphere above a capsule's cap", Capsule(0.5f, 2), Sphere(0.5f), At({0, 0, 0}),
                    At({0, 2.01f, 0}), false},
        OverlapCase{"crossed capsules at their middles", Capsule(0.2f, 4), CapsuleX(0.2f, 4),
                    At({0, 0, 0}), At({0, 0, 0.39f}), true},
        OverlapCase{"parallel capsules just apart", Capsule(0.45f, 1), Capsule(0.45f, 1),
                    At({0, 0, 0}), At({0.91f, 0.3f, 0}), false},
        OverlapCase{"sphere against a box face", Box(kUnit), Sphere(0.5f), At({0, 0, 0}),
                    At({0.99f, 0, 0}), true},
        OverlapCase{"sphere off a box corner, inside the bounds", Box(kUnit), Sphere(0.5f),
                    At({0, 0, 0}), At({0.9f, 0.9f, 0.9f}), false},
        OverlapCase{"sphere inside a box", Box({5, 5, 5}), Sphere(0.1f), At({0, 0, 0}),
                    At({1, 2, 3}), true},
        OverlapCase{"capsule standing on a floor", Box({20, 0.5f, 20}), Capsule(0.45f, 1),
                    At({0, -0.5f, 0}), At({3, 0.94f, -2}), true},
        OverlapCase{"capsule hovering over a floor", Box({20, 0.5f, 20}), Capsule(0.45f, 1),
                    At({0, -0.5f, 0}), At({3, 0.96f, -2}), false},
        OverlapCase{"capsule through a box, its ends outside", Box(kUnit), CapsuleX(0.1f, 10),
                    At({0, 0, 0}), At({0, 0.55f, 0}), true},
        // Lying along x + z = c, 0.12 or 0.08 from the box's vertical edge at x = z = 0.5.
        OverlapCase{"diagonal capsule passing a box's edge", Box(kUnit), CapsuleX(0.1f, 4),
                    At({0, 0, 0}), At(btVector3(1, 0, 1) * (0.5f + 0.06f * kDiag), Yaw(45)), false},
        OverlapCase{"diagonal capsule grazing a box's edge", Box(kUnit), CapsuleX(0.1f, 4),
                    At({0, 0, 0}), At(btVector3(1, 0, 1) * (0.5f + 0.04f * kDiag), Yaw(45)), true},
        OverlapCase{"boxes face to face", Box(kUnit), Box(kUnit), At({0, 0, 0}),
                    At({0.99f, 0.3f, 0}), true},
        OverlapCase{"a turned box's corner short of a face", Box(kUnit), Box(kUnit), At({0, 0, 0}),
                    At({0.5f + 0.5f * kDiag + 0.01f, 0, 0}, Yaw(45)), false},
        OverlapCase{"a turned box's corner into a face", Box(kUnit), Box(kUnit), At({0, 0, 0}),
                    At({0.5f + 0.5f * kDiag - 0.01f, 0, 0}, Yaw(45)), true},
        OverlapCase{"boxes turned two ways, apart", Box(kUnit), Box(kUnit), At({0, 0, 0}, Yaw(45)),
                    At({1.05f, 0, 1.05f}, Roll(45)), false}));

}  // namespace
