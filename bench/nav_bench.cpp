// NavCrowd/N: N agents chasing a moving target across a 40 x 40 m arena with obstacles; one
// iteration is one frame of navigation (every agent's SetDestination, the crowd update and
// the transform writes). NavBake/40: baking that arena's navmesh.
#include "alloc_counter.h"
#include "platform/core.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_baker.h"
#include "platform/navigation/nav_world.h"
#include "platform/physics/collider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

constexpr float kFrame = 1.f / 60;

// The size goes to the collider and the transform's scale is left alone; yaw is in degrees.
void AddBox(Scene& s, vec3 position, vec3 size, float yaw = 0) {
    SceneObject& o = s.CreateObject("Box");
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles({0, yaw, 0});
    o.AddComponent<BoxCollider>().size = size;
}

// Ground, four walls and eight obstacles, some turned.
void BuildArena(Scene& s) {
    // One metre thick and centred at -0.5, so its top lies at y = 0, where the walls and
    // obstacles, 2 m high and centred at 1, stand.
    AddBox(s, {0, -0.5f, 0}, {40, 1, 40});
    AddBox(s, {0, 1, 20}, {40, 2, 0.5f});
    AddBox(s, {0, 1, -20}, {40, 2, 0.5f});
    AddBox(s, {20, 1, 0}, {0.5f, 2, 40});
    AddBox(s, {-20, 1, 0}, {0.5f, 2, 40});
    AddBox(s, {0, 1, 0}, {4, 2, 4}, 45);
    AddBox(s, {8, 1, 8}, {2, 2, 6});
    AddBox(s, {-8, 1, 8}, {6, 2, 2}, 30);
    AddBox(s, {8, 1, -8}, {3, 2, 3});
    AddBox(s, {-8, 1, -8}, {2, 2, 8}, -20);
    AddBox(s, {14, 1, 0}, {1, 2, 6});
    AddBox(s, {-14, 1, 0}, {1, 2, 6});
    AddBox(s, {0, 1, 14}, {6, 2, 1});
}

// Calls the navigation update directly and not Engine::Step, so physics, scripts and the other
// systems stay out of the measured time.
void NavCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.sceneList().Register(0, "Arena", [n](Scene& s) {
        BuildArena(s);
        for (int i = 0; i < n; ++i) {
            SceneObject& o = s.CreateObject("Enemy");
            // Places agents in rows of 12, 3 m apart, with 4 m between rows: agent 99 is in column
            // 3 of row 8, at x = -8, z = 15. The tenth row lies at z = 19, just inside the wall,
            // so more than 120 agents would need another layout.
            float x = -17.f + static_cast<float>(i % 12) * 3.f;
            float z = -17.f + static_cast<float>(i / 12) * 4.f;
            o.transform().SetPosition({x, 0.8f, z});
            NavAgent& a = o.AddComponent<NavAgent>();
            a.baseOffset = 0.8f;
            a.stoppingDistance = 1.5f;
        }
    });
    engine.LoadSceneNow(0);
    // Collected after the load, which creates the agents. The raw pointers are good for the whole
    // run because nothing here reloads the scene or destroys an object.
    std::vector<NavAgent*> agents = engine.scene().FindObjectsOfType<NavAgent>();
    NavWorld& nav = engine.navigation();

    // The target circles the centre at 3 m/s, threading between the obstacles.
    float angle = 0;
    auto frame = [&] {
        // Speed over radius gives the turn rate: 3 / 11 is about 0.27 rad/s, or 0.0045 rad a
        // frame. The 600 warm-up frames move the target 30 m, a little under half of the 69 m
        // circle.
        angle += 3.f / 11.f * kFrame;
        vec3 target(11.f * std::cos(angle), 0.f, 11.f * std::sin(angle));
        for (NavAgent* a : agents) a->SetDestination(target);
        nav.Update(kFrame);
    };
    for (int i = 0; i < 600; ++i) frame();  // paths planned, the crowd gathered behind the target

    // A copy, not a reference, since the counters keep running and the warm-up's plans are
    // subtracted from them later.
    const NavWorld::Stats before = nav.stats();
    uint64_t frames = 0;
    const uint64_t allocsBefore = bench_support::AllocationCount() + NavWorld::libraryAllocations();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const uint64_t allocs =
        bench_support::AllocationCount() + NavWorld::libraryAllocations() - allocsBefore;
    double f = frames ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
    state.counters["plans_per_frame"] =
        static_cast<double>(nav.stats().fullPlans - before.fullPlans) / f;
    state.counters["agents"] = nav.activeAgentCount();
    float speed = 0;
    // Samples the speeds left by the last frame, so mean_speed is an average over agents and not
    // over time.
    for (NavAgent* a : agents) speed += glm::length(a->velocity());
    state.counters["mean_speed"] = speed / static_cast<float>(agents.size());
}
BENCHMARK(NavCrowd)->Arg(100)->Unit(benchmark::kMicrosecond);

void NavBake(benchmark::State& state) {
    Engine engine;
    engine.sceneList().Register(0, "Arena", BuildArena);
    engine.LoadSceneNow(0);
    // Gathered once, outside the loop, so that only the bake is timed and each iteration gets the
    // same input.
    const NavGeometry geometry = NavMeshBaker::CollectStaticGeometry(engine.scene());
    int polygons = 0;
    for (auto _ : state) {
        NavBakeResult baked = NavMeshBaker::Bake(geometry);
        polygons = baked.polygonCount;
    }
    state.counters["polygons"] = polygons;
}
// The argument only labels the result: BuildArena has its 40 m side written in, so another number
// here would not change the arena.
BENCHMARK(NavBake)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
