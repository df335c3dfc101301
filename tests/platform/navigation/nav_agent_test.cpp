// NavAgent in the crowd: placement, paths around obstacles, stopping, leaving the crowd.
#include "nav_scenes.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace nav_test;
using testing_support::TestWorld;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own world and the
// barrier arena as scene 1. Tests that need other geometry load scene 2 over it.
class NavAgents : public ::testing::Test {
protected:
    void SetUp() override { world.LoadScene(1, "Arena", BuildArenaWithBarrier); }

    NavAgent& Agent(vec3 at, const char* name = "Agent") {
        return AddAgent(world.scene(), name, at);
    }
    // Steps a few frames (an agent given a new destination is still at rest before the
    // crowd has run), then until it has come to rest with a path, or `seconds` pass.
    bool StepUntilAtRest(NavAgent& a, float seconds) {
        world.Step(5);
        // Speed alone would also accept an agent that never got a path, hence the hasPath
        // condition. The result is false when the time runs out, so callers assert it.
        return world.StepUntil([&] { return a.hasPath() && glm::length(a.velocity()) < 0.01f; },
                               seconds);
    }

    TestWorld world;
};

// Tests the barrier's own footprint, 2 m by 16 m around the origin, without the agent radius. An
// agent walking along the carved edge, about 1.45 m from the centre line, does not count as
// inside.
bool InsideBarrier(vec3 p) {
    return std::abs(p.x) < 1.f && std::abs(p.z) < 8.f;
}

TEST_F(NavAgents, WalksAroundTheBarrierAndRestsAtItsStoppingDistance) {
    NavAgent& a = Agent({-8, 0, 0});
    a.stoppingDistance = 1.5f;
    const vec3 goal{8, 0, 0};
    ASSERT_TRUE(a.SetDestination(goal));
    bool crossedInside = false;
    float farthestZ = 0;
    bool rested = world.StepUntil(
        [&] {
            vec3 p = a.transform().position();
            // Gathered on every frame, because the resting place alone would not tell a walk
            // around the barrier from a walk through it.
            crossedInside |= InsideBarrier(p);
            farthestZ = std::max(farthestZ, std::abs(p.z));
            // The distance bound is the stopping distance of 1.5 m plus 0.1 m of slack. Together
            // with the speed condition it rejects an agent that merely passes the mark while still
            // moving.
            return a.hasPath() && a.remainingDistance() <= 1.6f &&
                   glm::length(a.velocity()) < 0.01f;
        },
        20);
    ASSERT_TRUE(rested);
    EXPECT_FALSE(crossedInside);
    // The barrier ends at |z| = 8 and its carving reaches about 0.45 m further, so a path around
    // it has to swing out to roughly 8.45.
    EXPECT_GT(farthestZ, 8.4f) << "the path rounds an end of the barrier";
    vec3 at = a.transform().position();
    EXPECT_NEAR(Flat(at, goal), 1.5f, 0.12f) << "the last leg is straight, so path = line";
    EXPECT_NEAR(at.y, 0, 0.05f);

    // At rest: no creeping or jitter, and a destination nudge within the slack changes nothing.
    ASSERT_TRUE(a.SetDestination(goal + vec3(0.1f, 0, 0)));
    // The nudged goal is about 1.6 m from the resting agent instead of 1.5 m. Ninety frames give a
    // slow creep time to add up past the 1 mm bound.
    world.Step(90);
    EXPECT_LT(glm::length(a.transform().position() - at), 1e-3f);
    EXPECT_TRUE(a.hasPath());

    // The destination moves away: the agent walks again and rests short of the new point.
    const vec3 next{12, 0, 3};
    ASSERT_TRUE(a.SetDestination(next));
    world.Step(5);
    // Movement is checked before waiting for rest, otherwise the old resting state could satisfy
    // the wait without a single step walked.
    EXPECT_GT(glm::length(a.velocity()), 0.1f);
    ASSERT_TRUE(StepUntilAtRest(a, 10));
    EXPECT_NEAR(Flat(a.transform().position(), next), 1.5f, 0.12f);
}

TEST_F(NavAgents, WithoutStoppingDistanceItReachesThePoint) {
    NavAgent& a = Agent({-10, 0, -10});
    ASSERT_TRUE(a.SetDestination({-4, 0, -14}));
    ASSERT_TRUE(StepUntilAtRest(a, 10));
    EXPECT_LT(Flat(a.transform().position(), {-4, 0, -14}), 0.1f);
    EXPECT_LT(a.remainingDistance(), 0.1f);
}

TEST_F(NavAgents, EnablingSnapsToTheNearestNavmeshPoint) {
    // The expected point is the nearest one on the navmesh, with its height raised by baseOffset.
    // For the barrier case that is the side at x = 1 plus the agent radius of 0.45 m, giving 1.45;
    // the carved edges get a wider tolerance than the open ground.
    struct Case {
        const char* what;
        vec3 start;
        float baseOffset;
        vec3 expected;
        float tolerance;
    };
    const Case cases[] = {
        {"above the ground", {3, 3, 2}, 0, {3, 0, 2}, 1e-3f},
        {"risen from below, pivot above the feet", {3, -1.5f, 2}, 0.8f, {3, 0.8f, 2}, 1e-3f},
        {"inside the barrier", {0.6f, 0, 3}, 0, {1.45f, 0, 3}, 0.16f},
        {"against the east wall", {19.9f, 0, -3}, 1, {19.3f, 1, -3}, 0.16f},
    };
    for (const Case& c : cases) {
        // Built dormant so that the offset is set before the agent is enabled.
        world.scene().BeginBuild();
        NavAgent& a = Agent(c.start, c.what);
        a.baseOffset = c.baseOffset;
        world.scene().EndBuild();
        // Wake enables the agent, and the snap is checked right after it with no frame stepped in
        // between.
        world.scene().Wake(a.sceneObject());
        ASSERT_TRUE(a.isOnNavMesh()) << c.what;
        vec3 p = a.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 0.02f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, c.tolerance) << c.what;
        Destroy(a.sceneObject());
    }
    // Destroy is deferred to the end of a frame, so the four agents leave the crowd only after
    // this step.
    world.Step();
    EXPECT_EQ(Nav().activeAgentCount(), 0);
}

// Sets the destination anew on every frame, as a game's enemy would. The handles turn false when
// their targets are destroyed, and a disabled agent is skipped because SetDestination off the
// navmesh fails with a warning.
struct Chaser : Behaviour {
    Ref<NavAgent> agent;
    Ref<Transform> target;
    void Update() override {
        if (agent && agent->enabled() && target) agent->SetDestination(target->position());
    }
};

TEST_F(NavAgents, AnAgentEnabledAfterRisingOutOfTheGroundChases) {
    SceneObject& character = world.Create("Character");
    character.transform().SetPosition({10, 0, -12});
    SceneObject& enemy = world.Create("Enemy");
    enemy.transform().SetPosition({-10, -1.5f, -12});
    NavAgent& a = enemy.AddComponent<NavAgent>();
    // While the agent is off, Chaser leaves it alone and only the tween moves the object. The
    // offset set next is in place by the time the agent is enabled for the chase.
    a.SetEnabled(false);
    a.baseOffset = 0.8f;
    a.stoppingDistance = 1.f;
    Chaser& chase = enemy.AddComponent<Chaser>();
    chase.agent = a;
    chase.target = character.transform();
    Ref<NavAgent> ref(a);
    // The callback runs about a second later, so it holds a Ref by value and tests it, which
    // covers an agent destroyed in the meantime.
    Tween::MoveY(enemy.transform(), 0.8f, 1.f).OnComplete([ref] {
        if (ref) ref->SetEnabled(true);
    });

    // Half of the one-second rise: the object is still on its way up and the agent is not enabled
    // yet.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FLOAT_EQ(enemy.transform().position().x, -10) << "a disabled agent leaves it alone";
    // At 1.1 s in total the tween has completed and its callback has enabled the agent.
    world.StepSeconds(0.6f);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(StepUntilAtRest(a, 10));
    vec3 p = enemy.transform().position();
    // The tween ends at 0.8 and baseOffset is 0.8 above ground level, so the handover from tween
    // to agent keeps the height.
    EXPECT_NEAR(p.y, 0.8f, 0.02f);
    EXPECT_NEAR(Flat(p, character.transform().position()), 1.f, 0.12f);
}

TEST_F(NavAgents, AMovingDestinationIsFollowedWithoutPlanningEveryFrame) {
    SceneObject& target = world.Create("Target");
    target.transform().SetPosition({-10, 0, 12});
    NavAgent& a = Agent({-10, 0, -12});
    a.stoppingDistance = 1.f;
    a.speed = 4.f;
    Chaser& chase = a.sceneObject().AddComponent<Chaser>();
    chase.agent = a;
    chase.target = target.transform();

    world.Step();
    // Copied by value after the first frame, so the counts start there and the differences below
    // cover just the chase. The later read can be a reference because nothing steps after it.
    const NavWorld::Stats before = Nav().stats();
    // The target walks 20 m along the north side at 2 m/s.
    for (int frame = 0; frame < 600; ++frame) {
        vec3 p = target.transform().position();
        // At 60 frames a second, 2 / 60 m per frame makes 2 m/s, half the agent's speed, so the
        // agent can catch up.
        target.transform().SetPosition(p + vec3(2.f / 60, 0, 0));
        world.Step();
        EXPECT_FALSE(InsideBarrier(a.transform().position()));
    }
    EXPECT_LT(Flat(a.transform().position(), target.transform().position()), 1.5f)
        << "caught up and follows at about the stopping distance";
    const NavWorld::Stats& after = Nav().stats();
    // The destination changes on 600 frames, yet fewer than 20 of them may cost a full plan. More
    // than 300 adjustments show that the path's end was moved along instead, rather than the new
    // destinations being ignored.
    EXPECT_LT(after.fullPlans - before.fullPlans, 20u);
    EXPECT_GT(after.adjustments - before.adjustments, 300u);
}

TEST_F(NavAgents, ADestinationMovedBehindAWallIsPlannedAnew) {
    // A short move across a thin wall cannot slide the path's end along the surface.
    world.LoadScene(2, "Thin wall", [](Scene& s) {
        BuildArena(s);
        AddBox(s, "Thin", {10, 1, 0}, {0.3f, 2, 10});  // carved from x = 9.4 to 10.6
    });
    NavAgent& a = Agent({8.5f, 0, 0});
    ASSERT_TRUE(a.SetDestination({9.2f, 0, 0}));
    ASSERT_TRUE(StepUntilAtRest(a, 5));
    // Read once the agent rests at the first point, so the plan that brought it there is not
    // counted.
    const uint64_t plans = Nav().stats().fullPlans;
    // The new point is only 1.6 m away in a straight line, but on the far side of the wall. The
    // agent has to walk round an end of it, near z = 5 plus the radius, which takes exactly one
    // new plan.
    ASSERT_TRUE(a.SetDestination({10.8f, 0, 0}));
    ASSERT_TRUE(StepUntilAtRest(a, 20));
    EXPECT_EQ(Nav().stats().fullPlans, plans + 1);
    EXPECT_LT(Flat(a.transform().position(), {10.8f, 0, 0}), 0.1f);
}

TEST_F(NavAgents, AnUnreachableDestinationIsApproachedAsCloseAsThePathGoes) {
    // The barrier's top is navmesh too, but no path climbs 2 m.
    NavAgent& a = Agent({-8, 0, 3});
    ASSERT_TRUE(a.SetDestination({0, 2, 3}));
    world.Step();
    // Taken after a frame has run with the first destination, so its initial plan stays out of the
    // count.
    const uint64_t plans = Nav().stats().fullPlans;
    for (int frame = 0; frame < 300; ++frame) {
        // Swings the target up to 0.2 m either way along x, so the requested point keeps changing
        // while it stays over the barrier's top.
        float wobble = 0.2f * std::sin(static_cast<float>(frame) * 0.1f);
        ASSERT_TRUE(a.SetDestination({wobble, 2, 3}));  // across the top: same nearest point
        world.Step();
    }
    EXPECT_LE(Nav().stats().fullPlans - plans, 1u) << "a moving unreachable point is not replanned";
    EXPECT_TRUE(a.hasPath());
    EXPECT_LT(glm::length(a.velocity()), 0.01f) << "at rest where the path ends";
    vec3 p = a.transform().position();
    EXPECT_NEAR(p.y, 0, 0.02f);
    // The nearest reachable ground beside the barrier is about 1.45 m from its centre line, so a
    // rest within 2 m means the agent came right up to the side.
    EXPECT_LT(Flat(p, {0, 0, 3}), 2.f) << "beside the barrier";
}

TEST_F(NavAgents, ADisabledAgentDoesNotMove) {
    testing_support::ExpectWarning(
        "NavAgent 'Dormant': SetDestination on an agent that is not on a navmesh");
    world.LoadScene(2, "Authored", [](Scene& s) {
        BuildArenaWithBarrier(s);
        // Disabled while the scene is still being built, so the agent is never enabled and never
        // joins the crowd.
        AddAgent(s, "Dormant", {-8, 0.5f, 0}).SetEnabled(false);
    });
    NavAgent& a = *world.scene().FindObjectOfType<NavAgent>();
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(Nav().activeAgentCount(), 0);
    // Cleared so that the count below covers just the two SetDestination calls.
    world.log().Clear();
    EXPECT_FALSE(a.SetDestination({8, 0, 0}));
    EXPECT_FALSE(a.SetDestination({8, 0, 0}));
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1) << "one warning, not one per call";
    world.Step(60);
    // The start height of 0.5 m is kept exactly. An enabled agent would have been put on the
    // ground.
    EXPECT_EQ(a.transform().position(), vec3(-8, 0.5f, 0)) << "not even snapped";
}

TEST_F(NavAgents, DisablingMidPathStopsWhereItStandsAndForgetsThePath) {
    // At z = -12 the way east passes beyond the barrier's end at z = -8, so the walk is straight
    // and progress can be read from x.
    NavAgent& a = Agent({-8, 0, -12});
    ASSERT_TRUE(a.SetDestination({8, 0, -12}));
    world.StepSeconds(1);
    vec3 at = a.transform().position();
    // Makes sure that the agent is under way, at least a metre from its start, since disabling an
    // agent at rest would prove nothing.
    ASSERT_GT(at.x, -7.f);
    a.SetEnabled(false);
    EXPECT_EQ(Nav().activeAgentCount(), 0);
    EXPECT_EQ(a.velocity(), vec3(0));
    world.Step(60);
    EXPECT_EQ(a.transform().position(), at);

    a.SetEnabled(true);
    EXPECT_FALSE(a.hasPath());
    world.Step(30);
    // Enabling snaps to the navmesh again, so a millimetre is allowed here, while the position
    // during the disabled second is compared exactly.
    EXPECT_LT(glm::length(a.transform().position() - at), 1e-3f);
}

TEST_F(NavAgents, LeavingTheCrowdMidPathLeavesTheOthersGoing) {
    enum class How { RemoveComponent, DestroyObject, DeactivateObject };
    for (How how : {How::RemoveComponent, How::DestroyObject, How::DeactivateObject}) {
        // Loading the arena again in each round replaces the previous round's agents, so the count
        // starts from the two added here.
        world.LoadScene(2, "Arena", BuildArenaWithBarrier);
        NavAgent& leaver = Agent({-8, 0, -12}, "Leaver");
        NavAgent& stayer = Agent({-8, 0, -14}, "Stayer");
        // The object survives removal of the component and deactivation but not its own
        // destruction. The handle tells these cases apart, and the leaver reference is not used
        // after the switch.
        Ref<SceneObject> leaverObject(leaver.sceneObject());
        ASSERT_TRUE(leaver.SetDestination({8, 0, -12}));
        ASSERT_TRUE(stayer.SetDestination({8, 0, -14}));
        world.StepSeconds(1);
        ASSERT_EQ(Nav().activeAgentCount(), 2);
        switch (how) {
            case How::RemoveComponent:
                Destroy(leaver);
                break;
            case How::DestroyObject:
                Destroy(leaver.sceneObject());
                break;
            case How::DeactivateObject:
                leaver.sceneObject().SetActive(false);
                break;
        }
        world.Step();  // a deferred destruction lands at the end of this frame
        EXPECT_EQ(Nav().activeAgentCount(), 1);
        const vec3 at = leaverObject ? leaverObject->transform().position() : vec3(0);
        ASSERT_TRUE(StepUntilAtRest(stayer, 10));
        EXPECT_LT(Flat(stayer.transform().position(), {8, 0, -14}), 0.1f);
        // Where the object still exists, it must stay exactly where it stood when its agent left,
        // while the other agent walks on to its goal.
        if (leaverObject) {
            EXPECT_EQ(leaverObject->transform().position(), at);
        }
    }
}

TEST_F(NavAgents, IsStoppedBrakesAndHoldsThePath) {
    NavAgent& a = Agent({-8, 0, -12});
    ASSERT_TRUE(a.SetDestination({8, 0, -12}));
    world.StepSeconds(1);
    a.isStopped = true;
    // Leaves a second for braking, since the agent slows down instead of halting on the spot.
    world.StepSeconds(1);
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
    EXPECT_TRUE(a.hasPath());
    vec3 at = a.transform().position();
    world.Step(30);
    EXPECT_LT(glm::length(a.transform().position() - at), 1e-3f);
    a.isStopped = false;
    // No destination is set again: clearing isStopped is enough to finish the walk along the kept
    // path.
    ASSERT_TRUE(StepUntilAtRest(a, 10));
    EXPECT_LT(Flat(a.transform().position(), {8, 0, -12}), 0.1f);
}

TEST_F(NavAgents, TurnsTowardItsMovementOnlyWhenAskedTo) {
    for (bool turn : {true, false}) {
        NavAgent& a = Agent({-8, 0, -12});
        a.updateRotation = turn;
        // The agent starts facing +z and walks along +x, a quarter turn. At 360 degrees a second
        // that takes 0.25 s, so after one second the turn is complete.
        a.angularSpeed = 360;
        ASSERT_TRUE(a.SetDestination({8, 0, -12}));
        world.StepSeconds(1);
        vec3 forward = a.transform().forward();
        if (turn)
            EXPECT_GT(forward.x, 0.99f);
        else
            EXPECT_EQ(forward, vec3(0, 0, 1));
        Destroy(a.sceneObject());
        // Lets the deferred destruction land before the next round puts its agent on the same
        // spot, where two agents would push each other.
        world.Step();
    }
}

TEST_F(NavAgents, WarpMovesAtOnceAndKeepsTheDestination) {
    NavAgent& a = Agent({-8, 0, -12});
    a.baseOffset = 1;
    ASSERT_TRUE(a.SetDestination({-8, 0, 12}));
    // The agent is already walking when it is warped, so the destination being kept is one in use.
    world.Step(10);
    ASSERT_TRUE(a.Warp({10, 3, 12}));
    vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    // The height asked for was 3, but the agent lands on the ground and its pivot stands
    // baseOffset above it, at 1.
    EXPECT_NEAR(p.y, 1, 1e-3f);
    ASSERT_TRUE(StepUntilAtRest(a, 10));
    // Nothing sets the destination again after the warp, so reaching it shows that the agent plans
    // from its new place.
    EXPECT_LT(Flat(a.transform().position(), {-8, 0, 12}), 0.1f);
    EXPECT_FALSE(a.Warp({60, 0, 60})) << "off the navmesh";
}

TEST_F(NavAgents, TheCrowdHoldsMoreThan128Agents) {
    std::vector<NavAgent*> agents;
    // Thirteen columns by ten rows, 2.8 m and 1.5 m apart. The last agent, i = 129, takes column
    // 12 and row 9, which puts it at (15.6, 0, -4.5).
    for (int i = 0; i < 130; ++i)
        agents.push_back(&Agent({-18.f + static_cast<float>(i % 13) * 2.8f, 0,
                                 -18.f + static_cast<float>(i / 13) * 1.5f}));
    EXPECT_EQ(Nav().activeAgentCount(), 130);
    for (NavAgent* a : agents) ASSERT_TRUE(a->SetDestination({12, 0, 12}));
    // Read after the agents were enabled, so a snap onto the navmesh does not count as movement.
    std::vector<vec3> start;
    for (NavAgent* a : agents) start.push_back(a->transform().position());
    world.StepSeconds(2);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        moved += glm::length(agents[i]->transform().position() - start[i]) > 0.5f;
    EXPECT_EQ(moved, 130) << "every agent is served by the path queue within two seconds";
}

// A wave of forty is steered every other frame; its agents must still move on every frame, at
// an even pace (no stalls and no catch-up jumps), and arrive as a small crowd does.
TEST_F(NavAgents, AWaveMovesEveryFrameAtAnEvenPaceAndArrives) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        NavAgent& a = Agent({-18.f + static_cast<float>(i % 10) * 1.5f, 0,
                             -18.f + static_cast<float>(i / 10) * 1.5f});
        a.speed = 3;
        // Full speed is reached in 3 / 100 = 0.03 s, so the pace measured below is not that of a
        // slow start.
        a.acceleration = 100;
        a.stoppingDistance = 0.5f;
        agents.push_back(&a);
    }
    for (NavAgent* a : agents) ASSERT_TRUE(a->SetDestination({-10, 0, 14}));
    world.StepSeconds(1);  // the paths are planned and everyone is up to speed
    // Agent 35 is in column 5 of the fourth row, the one nearest the goal. It starts at (-10.5, 0,
    // -13.5) with no row ahead to slow it down.
    NavAgent& lead = *agents[35];
    // One frame at 3 m/s is 0.05 m, so the bounds below are 0.025 and 0.075 m. An agent moved only
    // on its steered frames would alternate between 0 and 0.1 m and break both.
    const float step = lead.speed * TestWorld::kFrame;
    for (int f = 0; f < 30; ++f) {
        const vec3 was = lead.transform().position();
        world.Step();
        const float moved = Flat(lead.transform().position(), was);
        EXPECT_GT(moved, step * 0.5f) << "frame " << f;
        EXPECT_LT(moved, step * 1.5f) << "frame " << f;
    }
    world.StepSeconds(20);
    // Forty agents share one destination and cannot all stand on it, so the bound leaves room for
    // a ring of them around the point.
    for (NavAgent* a : agents)
        EXPECT_LT(Flat(a->transform().position(), {-10, 0, 14}), 6.f) << "gathered at the goal";
}

TEST(NavAgentsWithoutNavmesh, StayPutWithAWarning) {
    testing_support::ExpectWarning(
        "NavAgent 'Lost': the scene has no navmesh; the agent stays put");
    TestWorld world;  // the empty start scene: no geometry
    // Cleared before the agent is added, so the counts at the end cover everything this agent
    // logs.
    world.log().Clear();
    // The scene is already running, so the agent is enabled as it is added, and the warning is
    // there before any frame.
    NavAgent& a = AddAgent(world.scene(), "Lost", {1, 2, 3});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "no navmesh"));
    EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    EXPECT_FALSE(a.Warp({5, 0, 5}));
    EXPECT_EQ(a.velocity(), vec3(0));
    EXPECT_EQ(a.remainingDistance(), 0.f);
    world.Step(30);
    EXPECT_EQ(a.transform().position(), vec3(1, 2, 3));
    // The refused SetDestination and Warp add nothing to the first warning, nor do the thirty
    // frames.
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
}

}  // namespace
