// Baking the navmesh from a scene's static box colliders.
#include "nav_scenes.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace platform;
using namespace nav_test;
using testing_support::TestWorld;

namespace {

// True when an agent can stand at the ground point (x, 0, z).
bool Walkable(float x, float z) {
    // The nearest navmesh point may be up to 3 m away, so its place matters, not just its
    // existence. On carved ground it lies at the edge and fails the horizontal check. On a 2 m box
    // the top may be found straight above, which the height check rejects, while the top of a 0.2
    // m step still passes.
    std::optional<vec3> p = Nav().SamplePosition({x, 0, z}, 3.f);
    return p && Flat(*p, {x, 0, z}) < 0.05f && std::abs(p->y) < 0.3f;
}

TEST(NavBake, ArenaBakesOnceAtLoadAndLogsItsTimeAndSize) {
    TestWorld world;
    world.log().Clear();
    world.LoadScene(1, "Arena", BuildArenaWithBarrier);
    ASSERT_TRUE(Nav().hasNavMesh());
    EXPECT_GT(Nav().polygonCount(), 0);
    // Another test of this process may have baked the same arena already.
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "baked in") ||
                world.log().Contains(LogLevel::Info, "reuses the bake"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "from 6 boxes"));

    // The walls and the barrier carve the ground by the agent radius (0.45 m).
    EXPECT_TRUE(Walkable(-10, 0));
    // Each pair of probes straddles a carved edge. The barrier's side at x = 1 is carved out to
    // 1.45, so 1.3 is blocked and 1.7 is free; its end at z = 8 is carved to 8.45, so 8.7 is free.
    EXPECT_TRUE(Walkable(19.2f, 5));
    EXPECT_FALSE(Walkable(19.7f, 5)) << "within the agent radius of the east wall";
    EXPECT_FALSE(Walkable(0, 0)) << "inside the barrier";
    EXPECT_FALSE(Walkable(1.3f, 0)) << "within the agent radius of the barrier";
    EXPECT_TRUE(Walkable(1.7f, 0));
    EXPECT_TRUE(Walkable(0, 8.7f)) << "around the barrier's end";
}

// Open ground with a 2 m barrier centred at (barrierX, 0).
SceneList::Builder ArenaWithBarrierAt(float barrierX) {
    // The position is captured by value because the builder runs after this function has returned.
    return [barrierX](Scene& s) {
        AddBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        AddBox(s, "Barrier", {barrierX, 1, 0}, {2, 2, 2});
    };
}

// A retry or the next level loads the same geometry again: the bake is made once per process,
// and any change of the static boxes or of the settings bakes anew.
TEST(NavBake, TheSameStaticGeometryReusesItsBakeAndAnyChangeBakesAnew) {
    TestWorld world;
    // A position no other test uses, so that the first load below bakes.
    const float x = 3.37f;
    world.LoadScene(1, "Arena", ArenaWithBarrierAt(x));
    // The counts belong to the whole process and include other tests' bakes, so they are kept as a
    // copy and compared by difference.
    const NavWorld::BakeCounts first = NavWorld::bakeCounts();
    const int polygons = Nav().polygonCount();
    EXPECT_FALSE(Walkable(x, 0));

    world.LoadScene(1, "Arena", ArenaWithBarrierAt(x));
    EXPECT_EQ(NavWorld::bakeCounts().baked, first.baked) << "a reload reuses the bake";
    EXPECT_EQ(NavWorld::bakeCounts().reused, first.reused + 1);
    EXPECT_EQ(Nav().polygonCount(), polygons);
    EXPECT_FALSE(Walkable(x, 0)) << "the reused navmesh is carved as before";
    EXPECT_TRUE(Walkable(-x, 0));

    // Mirroring the barrier keeps the number and size of the boxes and changes only a position.
    // The two probes then swap their answers, which a wrongly reused bake would not give.
    world.LoadScene(1, "Arena", ArenaWithBarrierAt(-x));
    EXPECT_EQ(NavWorld::bakeCounts().baked, first.baked + 1) << "a moved box bakes anew";
    EXPECT_FALSE(Walkable(-x, 0));
    EXPECT_TRUE(Walkable(x, 0));

    // Takes effect at the next load. The barrier goes back to x, which was already baked with the
    // default radius, so a lookup by geometry alone would reuse that bake and leave the count at
    // one more instead of two.
    Nav().bakeSettings().agentRadius = 0.6f;
    world.LoadScene(1, "Arena", ArenaWithBarrierAt(x));
    EXPECT_EQ(NavWorld::bakeCounts().baked, first.baked + 2) << "other settings bake anew";
    // The radius set above outlasted a load, so the defaults are put back for whatever loads next.
    Nav().bakeSettings() = NavBakeSettings{};
}

// The first load of a process reads the bake an earlier process kept in the data folder; a
// kept bake of other geometry is replaced, and a damaged one is baked anew with a warning.
TEST(NavBake, TheDataFolderKeepsTheBakeForTheNextProcessAndADamagedOneIsBakedAnew) {
    // Five damages share these four messages. The flipped byte breaks the checksum and the short
    // file its size, the text is not a navmesh, and both the ten-byte and the empty file are
    // shorter than the header.
    testing_support::ExpectWarning("is damaged (its checksum does not match); baking anew");
    testing_support::ExpectWarning("is damaged (its size does not match); baking anew");
    testing_support::ExpectWarning("is damaged (not a navmesh); baking anew");
    testing_support::ExpectWarning("is damaged (shorter than its header); baking anew");
    TestWorld world;
    const float x = 4.61f;  // a position no other test uses
    // The file is named after the scene, with the space in "Kept Arena" turned into an underscore.
    const std::filesystem::path kept = world.dataDir() / "navmesh-Kept_Arena.bin";
    auto loadAnew = [&](float at) {
        // Without this the process would reuse its bake from memory, and the file would not be put
        // to the test.
        NavWorld::ForgetProcessBakes();  // as a new process would start
        world.log().Clear();
        world.LoadScene(1, "Kept Arena", ArenaWithBarrierAt(at));
        // A fatal assertion leaves only this lambda, so the test goes on to its next checks even
        // when a load gives no navmesh.
        ASSERT_TRUE(Nav().hasNavMesh());
    };

    loadAnew(x);
    // Taken after the first load, so all counts below are relative to the moment the file is known
    // to exist.
    const NavWorld::BakeCounts first = NavWorld::bakeCounts();
    const int polygons = Nav().polygonCount();
    ASSERT_TRUE(std::filesystem::exists(kept)) << "the bake is kept in the data folder";

    loadAnew(x);
    EXPECT_EQ(NavWorld::bakeCounts().baked, first.baked) << "the kept bake is read, not made";
    EXPECT_EQ(NavWorld::bakeCounts().loaded, first.loaded + 1);
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "loads its kept bake"));
    EXPECT_EQ(Nav().polygonCount(), polygons);
    EXPECT_FALSE(Walkable(x, 0)) << "the read navmesh is carved as the bake was";
    EXPECT_TRUE(Walkable(-x, 0));

    loadAnew(-x);
    EXPECT_EQ(NavWorld::bakeCounts().baked, first.baked + 1) << "other geometry bakes anew";
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "of other geometry or settings"));
    EXPECT_FALSE(Walkable(-x, 0));
    EXPECT_TRUE(Walkable(x, 0)) << "not the stale navmesh";
    // The second load from the file, after the one at x. Had the bake at -x not been written over
    // the old file, this load would have to bake again.
    loadAnew(-x);
    EXPECT_EQ(NavWorld::bakeCounts().loaded, first.loaded + 2) << "the file was replaced";

    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // The flipped byte leaves the length unchanged, so only the checksum can reveal it. The text
    // keeps the full length too, and is told apart by its content.
    const Damage damages[] = {
        {"a flipped byte in the tile", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }},
        {"cut inside the header", [](std::string& b) { b.resize(10); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"another file's text", [](std::string& b) { b = std::string(b.size(), 'x'); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes;
        {
            // The inner scope closes the file before it is opened again for writing.
            std::ifstream in(kept, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        d.apply(bytes);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the next load reads the file.
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << bytes;
        // Read afresh for each damage, since every round adds one bake of its own.
        const int baked = NavWorld::bakeCounts().baked;
        loadAnew(-x);
        EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "is damaged"));
        EXPECT_EQ(NavWorld::bakeCounts().baked, baked + 1);
        EXPECT_EQ(Nav().polygonCount(), polygons) << "the same arena, mirrored";
        EXPECT_FALSE(Walkable(-x, 0));
        // The second load reads the file that the first one wrote, which also leaves an undamaged
        // file for the next round to spoil.
        loadAnew(-x);
        EXPECT_TRUE(world.log().Contains(LogLevel::Info, "loads its kept bake"))
            << "the damaged file was replaced by a good one";
    }
}

// One box setup and one ground point to test. The probe's y holds the world z coordinate.
struct CarveCase {
    const char* what;
    std::function<void(Scene&)> add;
    vec2 probe;
    bool walkable;
};

// GoogleTest finds this overload by argument lookup and prints the case's description instead of
// the raw bytes of the struct.
void PrintTo(const CarveCase& c, std::ostream* os) {
    *os << c.what;
}

class NavBakeCarving : public ::testing::TestWithParam<CarveCase> {};

TEST_P(NavBakeCarving, StaticBoxesCarveAndOthersDoNot) {
    const CarveCase& c = GetParam();
    TestWorld world;
    world.LoadScene(1, "Open", [&](Scene& s) {
        AddBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        // Runs inside the scene builder, so every change a case makes to its box is in place
        // before the bake.
        c.add(s);
    });
    ASSERT_TRUE(Nav().hasNavMesh());
    EXPECT_EQ(Walkable(c.probe.x, c.probe.y), c.walkable) << c.what;
}

// Centred at (5, 1, 5) this cube stands on the ground and covers 4 to 6 on both axes. With the
// 0.45 m radius the carving ends at 6.45, so the probe at 6.3 is blocked and the one at 6.7 is
// free.
const vec3 kCube{2, 2, 2};

INSTANTIATE_TEST_SUITE_P(
    Cases, NavBakeCarving,
    ::testing::Values(
        CarveCase{"static box: its footprint",
                  [](Scene& s) {
                      AddBox(s, "B", {5, 1, 5}, kCube);
                  },
                  {5, 5},
                  false},
        CarveCase{"static box: within the radius of its side",
                  [](Scene& s) {
                      AddBox(s, "B", {5, 1, 5}, kCube);
                  },
                  {6.3f, 5},
                  false},
        CarveCase{"static box: clear of its side",
                  [](Scene& s) {
                      AddBox(s, "B", {5, 1, 5}, kCube);
                  },
                  {6.7f, 5},
                  true},
        CarveCase{
            "trigger box",
            [](Scene& s) {
                AddBox(s, "T", {5, 1, 5}, kCube).GetComponent<BoxCollider>()->SetTrigger(true);
            },
            {5, 5},
            true},
        CarveCase{
            "disabled box",
            [](Scene& s) {
                AddBox(s, "D", {5, 1, 5}, kCube).GetComponent<BoxCollider>()->SetEnabled(false);
            },
            {5, 5},
            true},
        CarveCase{"box with a rigid body",
                  [](Scene& s) {
                      AddBox(s, "R", {5, 1, 5}, kCube).AddComponent<RigidBody>();
                  },
                  {5, 5},
                  true},
        CarveCase{"box under a parent with a rigid body",
                  [](Scene& s) {
                      SceneObject& body = s.CreateObject("Body");
                      // The body sits on the parent and not on the box itself, so the bake has to
                      // look up the hierarchy. The parent stays at the origin, which leaves the
                      // part at (5, 1, 5).
                      body.AddComponent<RigidBody>();
                      AddBox(s, "Part", {5, 1, 5}, kCube, vec3(0), &body.transform());
                  },
                  {5, 5},
                  true},
        // A 45° turn puts the corners on the axes (1.41 m out) and clears the diagonal.
        CarveCase{"turned box: a corner on the x axis",
                  [](Scene& s) {
                      // The corner reaches 5 + 1.41 = 6.41, and the radius blocks the probe at
                      // 6.5. Unturned, the carving would end at 6.45 and leave it free.
                      AddBox(s, "B", {5, 1, 5}, kCube, {0, 45, 0});
                  },
                  {6.5f, 5},
                  false},
        CarveCase{"turned box: the cleared diagonal",
                  [](Scene& s) {
                      // The probe is 1.70 m from the centre along the diagonal, while the turned
                      // side is carved only to 1 + 0.45 = 1.45 m. Unturned, the corner at (6, 6)
                      // would be 0.28 m away and block it.
                      AddBox(s, "B", {5, 1, 5}, kCube, {0, 45, 0});
                  },
                  {6.2f, 6.2f},
                  true},
        CarveCase{"box scaled by its parent",
                  [](Scene& s) {
                      SceneObject& p = s.CreateObject("Scaled");
                      p.transform().SetPosition({5, 0, 5});
                      // Scaled by 3, the 1 m box reaches 5 + 1.5 = 6.5 and is carved to 6.95, past
                      // the probe at 6.7. With the scale ignored the carving would end at 5.95.
                      p.transform().SetLocalScale({3, 1, 3});
                      AddBox(s, "B", {0, 1, 0}, {1, 2, 1}, vec3(0), &p.transform());
                  },
                  {6.7f, 5},
                  false},
        CarveCase{
            "box offset by its collider centre",
            [](Scene& s) {
                // The object itself stays at the origin and only its collider is moved, so a bake
                // that used the object's position would leave the probe free.
                AddBox(s, "B", {0, 0, 0}, kCube).GetComponent<BoxCollider>()->center = {5, 1, 5};
            },
            {5, 5},
            false},
        CarveCase{"a low box is stepped onto",
                  [](Scene& s) {
                      // The top lies at 0.2 m, within the 0.3 m of height that Walkable accepts.
                      AddBox(s, "Step", {5, 0.1f, 5}, {3, 0.2f, 3});
                  },
                  {5, 5},
                  true}),
    [](const ::testing::TestParamInfo<CarveCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so every
        // other character becomes an underscore. The descriptions must still differ after that, as
        // test names have to be unique.
        std::string n;
        for (const char* p = info.param.what; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(NavBake, SurfaceSlopeDecidesWalkability) {
    // A 6 m ramp tilted about z; its middle is 1.5 m up, out of reach of the ground below.
    struct Case {
        float tilt;
        bool walkable;
    };
    // The slope limit lies somewhere between 40 and 55 degrees; the cases stay clear of the exact
    // value on both sides.
    for (Case c : {Case{30, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        TestWorld world;
        world.LoadScene(1, "Ramp", [&](Scene& s) {
            AddBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
            AddBox(s, "Ramp", {8, 1.5f, 8}, {6, 0.2f, 6}, {0, 0, c.tilt});
        });
        // The ramp is 0.2 m thick, and half of that measured straight up through the tilted slab
        // is 0.1 / cos(tilt). At 30 degrees the surface above the centre is at about 1.62 m.
        float top = 1.5f + 0.1f / std::cos(c.tilt * kDeg2Rad);
        // With a reach of 0.4 m the ground more than 1.5 m below cannot answer for the ramp.
        std::optional<vec3> p = Nav().SamplePosition({8, top, 8}, 0.4f);
        EXPECT_EQ(p.has_value(), c.walkable) << "tilt " << c.tilt;
    }
}

TEST(NavBake, MirroredBoxesKeepTheirTopsWalkable) {
    TestWorld world;
    world.LoadScene(1, "Mirrored", [](Scene& s) {
        // A single negative axis reverses the winding of the box's faces, so a normal computed
        // from them unadjusted would point the ground's top downwards.
        AddBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40}).transform().SetLocalScale({-1, 1, 1});
        SceneObject& flip = s.CreateObject("Flip");
        // Two negative axes amount to a half turn about x: the winding is kept, but the face that
        // was the block's bottom is now its top.
        flip.transform().SetLocalScale({1, -1, -1});
        AddBox(s, "Block", {5, -1, 5}, {4, 2, 4}, vec3(0), &flip.transform());  // world (5, 1, -5)
    });
    ASSERT_TRUE(Nav().hasNavMesh());
    EXPECT_TRUE(Walkable(-10, 0));
    EXPECT_FALSE(Walkable(5, -5));
    EXPECT_TRUE(Nav().SamplePosition({5, 2, -5}, 0.3f).has_value()) << "the block's top";
}

TEST(NavBake, ScenesWithoutStaticGeometryHaveNoNavmesh) {
    TestWorld world;
    EXPECT_FALSE(Nav().hasNavMesh()) << "the empty start scene";
    world.LoadScene(1, "Loose", [](Scene& s) {
        // As large as the usual ground, so only its being a trigger keeps it out of the bake. The
        // crate is left out for its rigid body.
        AddBox(s, "Trigger", {0, -0.5f, 0}, {40, 1, 40})
            .GetComponent<BoxCollider>()
            ->SetTrigger(true);
        AddBox(s, "Crate", {0, 0.5f, 0}, {1, 1, 1}).AddComponent<RigidBody>();
    });
    EXPECT_FALSE(Nav().hasNavMesh());
    EXPECT_FALSE(Nav().SamplePosition({0, 0, 0}, 10).has_value());
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "no static geometry"));
}

TEST(NavBake, ALoadReplacesTheNavmeshOfThePreviousScene) {
    TestWorld world;
    world.LoadScene(1, "Arena", BuildArenaWithBarrier);
    EXPECT_FALSE(Walkable(0, 0));
    world.LoadScene(2, "Open", [](Scene& s) { AddBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40}); });
    // The barrier stood here in the previous scene, so a navmesh left over from it would still be
    // carved at this point.
    EXPECT_TRUE(Walkable(0, 0));
    // A scene without geometry has to drop the old navmesh, not merely fail to build a new one.
    world.LoadScene(3, "Empty", [](Scene&) {});
    EXPECT_FALSE(Nav().hasNavMesh());
}

}  // namespace
