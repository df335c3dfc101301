// Vector helpers: component copies, box and distance tests, random points in a box.
#include "helpers/vector_extensions.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using Vardo::Helpers::VectorExtensions;

namespace {

// Checks the vector helpers: copies with one component replaced, a box test, distance comparisons
// and random points in a box. Apart from the random points, the helpers are tested as plain
// functions of their arguments. The random test depends on the seed and on the order of the draws,
// so it seeds the generator before it draws.
TEST(VectorExtensions, ComponentCopies) {
    const vec3 v(1, 2, 3);
    EXPECT_EQ(VectorExtensions::SetX(v, 9), vec3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::SetY(v, 9), vec3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::SetZ(v, 9), vec3(1, 2, 9));
    EXPECT_EQ(VectorExtensions::SetX(vec2(1, 2), 9), vec2(9, 2));
    EXPECT_EQ(VectorExtensions::SetY(vec2(1, 2), 9), vec2(1, 9));
    EXPECT_EQ(VectorExtensions::Vector3XZ(vec2(4, 5)), vec3(4, 0, 5));
    EXPECT_EQ(VectorExtensions::Difference2D(vec3(3, 5, 4), vec3(0, -2, 1)), vec2(3, 3));
}

// The box is centred on the origin and given by its half sizes, with the faces inside. A
// comparison with NaN is false, so the check must accept on true comparisons; one that rejects on
// "greater than" would let NaN in.
TEST(VectorExtensions, IsInBoundAreaIncludesTheFacesAndRejectsNaN) {
    const float nan = std::nanf("");
    const vec3 half(1, 2, 3);
    struct Case {
        vec3 p;
        bool inside;
    };
    for (Case c : {
             Case{vec3(0), true},
             Case{vec3(1, 0, 0), true},
             Case{vec3(-1, -2, -3), true},
             Case{vec3(1, 2, 3), true},
             Case{vec3(1.0001f, 0, 0), false},
             Case{vec3(0, -2.0001f, 0), false},
             Case{vec3(0, 0, 3.5f), false},
             Case{vec3(nan, 0, 0), false},
             Case{vec3(0, 0, nan), false},
         })
        EXPECT_EQ(VectorExtensions::IsInBoundArea(c.p, half), c.inside)
            << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_FALSE(VectorExtensions::IsInBoundArea(vec3(0), vec3(nan, 1, 1)));
}

// Compares how far the first and third points lie from the middle one. The distances are 3 and 2
// in the first check, then 2 and 3, then 2 and 2, which must not count as bigger.
TEST(VectorExtensions, IsBiggerIsStrict) {
    const vec3 origin(1, 1, 1);
    EXPECT_TRUE(VectorExtensions::IsBigger(vec3(4, 1, 1), origin, vec3(1, 3, 1)));
    EXPECT_FALSE(VectorExtensions::IsBigger(vec3(1, 3, 1), origin, vec3(4, 1, 1)));
    EXPECT_FALSE(VectorExtensions::IsBigger(vec3(3, 1, 1), origin, vec3(1, 1, -1)))
        << "equal distances";
}

TEST(VectorExtensions, Distance2DIsSquaredAndIgnoresHeight) {
    // The x and z differences are 3 and 4, so the result is 9 + 16 = 25 without a square root. The
    // height difference of 7 has no part in it.
    EXPECT_FLOAT_EQ(VectorExtensions::Distance2D(vec3(3, 5, 4), vec3(0, -2, 0)), 25.f);
    EXPECT_FLOAT_EQ(VectorExtensions::Distance2D(vec3(0, 100, 0), vec3(0, -100, 0)), 0.f);
}

TEST(VectorExtensions, GetRandomBetween) {
    Random::InitState(7);
    const vec3 p(1.5f, -2, 8);
    // Equal corners leave no room on any axis, so the point must come back exactly.
    EXPECT_EQ(VectorExtensions::GetRandomBetween(p, p), p);

    // reversed corners work; each axis stays inside its own range
    const vec3 a(10, 0, -1), b(-10, 1, -1);
    // The limits start far outside the box, so the first point replaces them.
    vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 2000; ++i) {
        vec3 r = VectorExtensions::GetRandomBetween(a, b);
        // Both corners have z = -1, so z has to match exactly, without rounding.
        ASSERT_TRUE(r.x >= -10 && r.x <= 10 && r.y >= 0 && r.y <= 1 && r.z == -1);
        lo = glm::min(lo, r);
        hi = glm::max(hi, r);
    }
    // Shows that the draws spread over the whole range. The outer 0.5 of a width of 20 is 2.5
    // percent, so missing it in 2000 draws is practically impossible.
    EXPECT_LT(lo.x, -9.5f);
    EXPECT_GT(hi.x, 9.5f);
    EXPECT_LT(lo.y, 0.05f);
    EXPECT_GT(hi.y, 0.95f);

    // draws are taken in the order x, y, z
    Random::InitState(11);
    // Variables in one declaration are initialised from left to right, so these are the first,
    // second and third draws. Seeding again with 11 replays them inside the helper, where a box
    // from 0 to (1, 2, 4) turns them into rx, 2 * ry and 4 * rz.
    const float rx = Random::value(), ry = Random::value(), rz = Random::value();
    Random::InitState(11);
    EXPECT_EQ(VectorExtensions::GetRandomBetween(vec3(0), vec3(1, 2, 4)), vec3(rx, 2 * ry, 4 * rz));
}

}  // namespace
