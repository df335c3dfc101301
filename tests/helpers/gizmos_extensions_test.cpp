// Box gizmo edges: corners, lengths and drawing order.
#include "helpers/gizmos_extensions.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace platform;
using Vardo::Helpers::GizmosExtensions;

namespace {

void ExpectNear(vec3 a, vec3 b, const char* what) {
    EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4f)
        << what << " (" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
        << b.z << ")";
}

TEST(GizmosExtensions, CubeEdgesBottomThenUprightsThenTop) {
    const vec3 pos(10, 20, 30);
    const auto e = GizmosExtensions::CubeEdges(pos, vec3(2, 4, 6), Identity());
    // bottom ring at y = 18 round (-r,-f), (+r,-f), (+r,+f), (-r,+f)
    ExpectNear(e[0].from, vec3(9, 18, 27), "bottom 0 from");
    ExpectNear(e[0].to, vec3(11, 18, 27), "bottom 0 to");
    ExpectNear(e[1].to, vec3(11, 18, 33), "bottom 1 to");
    ExpectNear(e[3].to, vec3(9, 18, 27), "bottom ring closes");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e[i].from.y, 18) << "bottom " << i;
        EXPECT_FLOAT_EQ(e[4 + i].to.y - e[4 + i].from.y, 4) << "upright " << i;
        EXPECT_FLOAT_EQ(e[8 + i].from.y, 22) << "top " << i;
        ExpectNear(e[4 + i].from, e[i].from, "upright starts at its bottom corner");
        ExpectNear(e[8 + i].from, e[4 + i].to, "top ring starts above");
    }
}

TEST(GizmosExtensions, CubeEdgesTurnWithTheRotation) {
    const quat yaw = Euler(0, 90, 0);  // +z turns toward +x
    const auto e = GizmosExtensions::CubeEdges(vec3(0), vec3(2, 2, 4), yaw);
    std::set<std::tuple<int, int, int>> corners;
    for (const auto& line : e) {
        for (vec3 p : {line.from, line.to})
            corners.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                            static_cast<int>(std::lround(p.z))});
        const float len = glm::length(line.to - line.from);
        EXPECT_TRUE(std::abs(len - 2) < 1e-4f || std::abs(len - 4) < 1e-4f) << len;
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& c : corners) {
        EXPECT_EQ(std::abs(std::get<0>(c)), 2) << "the long z edge now lies along x";
        EXPECT_EQ(std::abs(std::get<2>(c)), 1);
    }
}

}  // namespace
