// PhysicsStep/N: one fixed physics step (sync, simulation, write-back, trigger pairs, delivery)
// of an arena with N/2 kinematic capsules moved by game code every step, 3N/10 static boxes and
// N/5 simulated debris bodies kept awake.
#include "alloc_counter.h"
#include "platform/core.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace platform;

constexpr float kDt = 0.02f;

struct Arena {
    std::vector<Transform*> walkers;
    std::vector<vec3> centres;
    float t = 0;

    void Build(Scene& s, int n) {
        const int kinematic = n / 2, statics = n * 3 / 10, debris = n / 5;
        SceneObject& ground = s.CreateObject("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {60, 1, 60};
        for (int i = 1; i < statics; ++i) {
            SceneObject& o = s.CreateObject("pillar");
            o.SetTag("Env");
            o.transform().SetPosition({-27.f + 6.f * (i % 10), 1, -27.f + 9.f * (i / 10)});
            o.AddComponent<BoxCollider>().size = {1, 2, 1};
        }
        for (int i = 0; i < kinematic; ++i) {
            SceneObject& o = s.CreateObject("walker");
            o.AddComponent<CapsuleCollider>().radius = 0.4f;
            o.GetComponent<CapsuleCollider>()->height = 1.8f;
            o.AddComponent<RigidBody>().SetKinematic(true);
            walkers.push_back(&o.transform());
            centres.push_back({-24.f + 5.f * (i % 10), 1, -24.f + 5.f * (i / 10)});
        }
        for (int i = 0; i < debris; ++i) {
            SceneObject& o = s.CreateObject("debris");
            o.transform().SetPosition(
                {-20.f + 4.f * (i % 10), 0.5f + 0.5f * (i % 3), -18.f + 9.f * (i / 10)});
            o.transform().SetRotation(Euler(0, 17.f * i, 0));
            o.AddComponent<BoxCollider>().size = vec3(0.4f);
            RigidBody& rb = o.AddComponent<RigidBody>();
            rb.sleepThreshold = 0;  // stays active: the cost measured is that of moving debris
        }
        Move();
    }

    // Each walker circles its own centre, as game code moving a character would.
    void Move() {
        t += kDt;
        for (size_t i = 0; i < walkers.size(); ++i) {
            float a = t * 1.5f + 0.7f * static_cast<float>(i);
            walkers[i]->SetPosition(centres[i] + vec3(std::cos(a), 0, std::sin(a)) * 1.8f);
        }
    }
};

void PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    Engine engine;
    Arena arena;
    engine.sceneList().Register(0, "Bench", [&](Scene& s) { arena.Build(s, n); });
    engine.LoadSceneNow(0);
    PhysicsWorld& physics = engine.physics();
    for (int i = 0; i < 300; ++i) {  // settle the debris, fill Bullet's pools and our lists
        arena.Move();
        physics.Simulate(kDt);
        physics.DispatchContacts();
    }
    // Counted around the step itself: the benchmark loop allocates a little per run.
    uint64_t steps = 0, allocs = 0;
    for (auto _ : state) {
        uint64_t before = bench_support::AllocationCount();
        arena.Move();
        physics.Simulate(kDt);
        physics.DispatchContacts();
        allocs += bench_support::AllocationCount() - before;
        ++steps;
    }
    state.counters["allocs_per_frame"] = steps ? static_cast<double>(allocs) / steps : 0;
}
BENCHMARK(PhysicsStep)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
