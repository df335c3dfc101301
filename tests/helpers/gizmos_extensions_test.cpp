// Box gizmo: corners, lengths and drawing order on the engine's debug lines.
#include "helpers/gizmos_extensions.h"

#include "platform/render/gizmos.h"
#include "platform/render/render_world.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

using namespace platform;
using testing_support::TestWorld;
using Vardo::Helpers::GizmosExtensions;

namespace {

class DrawCube : public ::testing::Test {
protected:
    TestWorld world;
    // Copies the engine's lines in the order they were drawn, so that tests can index single
    // edges.
    std::vector<GizmoLine> Lines() {
        auto lines = world.engine().render().gizmoLines();
        return {lines.begin(), lines.end()};
    }
};

// Checks the distance between the points and prints both in full, since one number would not show
// which corner is wrong.
void ExpectNear(vec3 a, vec3 b, const char* what) {
    EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4f)
        << what << " (" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << ","
        << b.z << ")";
}

TEST_F(DrawCube, BottomFaceThenUprightsThenTopFace) {
    Gizmos::SetColor(Color::Red());
    // The size is a full extent, so the half sizes are (1, 2, 3) and the corners span x 9 to 11, y
    // 18 to 22 and z 27 to 33.
    GizmosExtensions::DrawCube(vec3(10, 20, 30), vec3(2, 4, 6), Identity());
    const auto e = Lines();
    ASSERT_EQ(e.size(), 12u);
    // the bottom ring at y = 18 goes round (-r,-f), (+r,-f), (+r,+f), (-r,+f)
    ExpectNear(e[0].from, vec3(9, 18, 27), "bottom 0 from");
    ExpectNear(e[0].to, vec3(11, 18, 27), "bottom 0 to");
    ExpectNear(e[1].to, vec3(11, 18, 33), "bottom 1 to");
    ExpectNear(e[3].to, vec3(9, 18, 27), "the bottom ring closes");
    // Edges 0 to 3 are the bottom ring, 4 to 7 the uprights and 8 to 11 the top ring. Edge i of
    // each group starts at the same corner, which the two point checks tie together.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(e[i].from.y, 18) << "bottom " << i;
        EXPECT_FLOAT_EQ(e[4 + i].to.y - e[4 + i].from.y, 4) << "upright " << i;
        EXPECT_FLOAT_EQ(e[8 + i].from.y, 22) << "top " << i;
        ExpectNear(e[4 + i].from, e[i].from, "an upright starts at its bottom corner");
        ExpectNear(e[8 + i].from, e[4 + i].to, "the top ring starts above it");
    }
    for (const auto& line : e) EXPECT_EQ(line.color, Color::Red());
}

TEST_F(DrawCube, TurnsWithTheRotation) {
    GizmosExtensions::DrawCube(vec3(0), vec3(2, 2, 4), Euler(0, 90, 0));  // +z toward +x
    // The 12 edges have 24 end points. Rounding to whole numbers removes float noise from the
    // rotation, so shared corners fall together and 8 remain.
    std::set<std::tuple<long, long, long>> corners;
    for (const auto& line : Lines()) {
        for (vec3 p : {line.from, line.to})
            corners.insert({std::lround(p.x), std::lround(p.y), std::lround(p.z)});
        const float len = glm::length(line.to - line.from);
        EXPECT_TRUE(std::abs(len - 2) < 1e-4f || std::abs(len - 4) < 1e-4f) << len;
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& c : corners) {
        // Before the turn the half sizes are (1, 1, 2); a quarter turn about y swaps x and z,
        // giving 2 along x and 1 along z.
        EXPECT_EQ(std::abs(std::get<0>(c)), 2) << "the long z edge now lies along x";
        EXPECT_EQ(std::abs(std::get<2>(c)), 1);
    }
}

TEST_F(DrawCube, NothingWhileGizmosAreOff) {
    // The switch is off before the call, so a line that was recorded anyway would show up in the
    // list.
    Gizmos::SetEnabled(false);
    GizmosExtensions::DrawCube(vec3(0), vec3(1), Identity());
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
