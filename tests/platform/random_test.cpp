// The seeded random source: a seed gives the same game whatever compiler built it.
#include "platform/random.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A point's axes are drawn one after the other, last axis first, never as the arguments of one
// call (whose order compilers choose differently).
TEST(Random, PointsDrawTheirAxesInOneOrderOnEveryCompiler) {
    for (uint64_t seed : {1u, 7u, 1234u}) {
        Random::InitState(seed);
        vec2 circle;
        do {
            circle.y = Random::Range(-1.f, 1.f);
            circle.x = Random::Range(-1.f, 1.f);
        } while (glm::dot(circle, circle) > 1.f);
        vec3 sphere;
        do {
            sphere.z = Random::Range(-1.f, 1.f);
            sphere.y = Random::Range(-1.f, 1.f);
            sphere.x = Random::Range(-1.f, 1.f);
        } while (glm::dot(sphere, sphere) > 1.f);

        Random::InitState(seed);
        EXPECT_EQ(Random::insideUnitCircle(), circle) << "seed " << seed;
        EXPECT_EQ(Random::insideUnitSphere(), sphere) << "seed " << seed;
    }
}

}  // namespace
