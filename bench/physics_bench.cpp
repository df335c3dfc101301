// PhysicsStep/N: one fixed physics step (sync, simulation, write-back, trigger pairs, delivery)
// of an arena with N/2 kinematic capsules moved by game code every step, 3N/10 static boxes and
// N/5 simulated debris bodies kept awake.
//
// PhysicsReactivate/N: N pooled bodies (a sphere collider and a body each, as a burst of coins)
// activated, placed, stopped and pushed, simulated for a while, deactivated and stepped again;
// allocations per whole cycle once the world is warm.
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

/// Counts the trigger calls it receives, so that deliveries take place as in a game.
struct TriggerCounter : Behaviour {
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

struct CoinPool {
    std::vector<RigidBody*> coins;
    TriggerCounter* counter = nullptr;

    void Build(Scene& s, int n) {
        SceneObject& ground = s.CreateObject("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {40, 1, 40};
        // The spawn point sits in a trigger, so every burst enters and leaves it.
        SceneObject& zone = s.CreateObject("zone");
        zone.transform().SetPosition({0, 1, 0});
        BoxCollider& box = zone.AddComponent<BoxCollider>();
        box.size = vec3(2);
        box.SetTrigger(true);
        counter = &zone.AddComponent<TriggerCounter>();
        for (int i = 0; i < n; ++i) {
            SceneObject& o = s.CreateObject("coin");
            o.transform().SetLocalScale(vec3(0.3f));
            o.AddComponent<SphereCollider>();
            coins.push_back(&o.AddComponent<RigidBody>());
            o.SetActive(false);
        }
    }

    void Burst(int cycle) {
        for (size_t i = 0; i < coins.size(); ++i) {
            RigidBody& rb = *coins[i];
            float a = 0.9f * static_cast<float>(i) + 0.3f * static_cast<float>(cycle);
            rb.sceneObject().SetActive(true);
            rb.transform().SetPosition({0, 1, 0});
            rb.SetVelocity(vec3(0));
            rb.SetAngularVelocity(vec3(0));
            rb.AddForce(vec3(std::cos(a) * 150, 350, std::sin(a) * 150));
            rb.AddTorque(vec3(std::sin(a), std::cos(a), 0.5f) * 200.f);
        }
    }

    void Park() {
        for (RigidBody* rb : coins) rb->sceneObject().SetActive(false);
    }
};

void PhysicsReactivate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kFlightSteps = 60, kParkedSteps = 10;
    Log::SetQuiet(true);
    Engine engine;
    CoinPool pool;
    engine.sceneList().Register(0, "Bench", [&](Scene& s) { pool.Build(s, n); });
    engine.LoadSceneNow(0);
    PhysicsWorld& physics = engine.physics();
    int cycle = 0;
    auto run = [&] {
        pool.Burst(cycle++);
        for (int i = 0; i < kFlightSteps; ++i) {
            physics.Simulate(kDt);
            physics.DispatchContacts();
        }
        pool.Park();
        for (int i = 0; i < kParkedSteps; ++i) {
            physics.Simulate(kDt);
            physics.DispatchContacts();
        }
    };
    for (int i = 0; i < 20; ++i) run();  // fill Bullet's pools and our lists
    uint64_t cycles = 0, allocs = 0;
    const int callsBefore = pool.counter->calls;
    for (auto _ : state) {
        uint64_t before = bench_support::AllocationCount();
        run();
        allocs += bench_support::AllocationCount() - before;
        ++cycles;
    }
    state.counters["allocs_per_cycle"] = cycles ? static_cast<double>(allocs) / cycles : 0;
    // Enters and exits of the spawn trigger: each coin leaves it at least once a cycle.
    state.counters["trigger_calls_per_cycle"] =
        cycles ? static_cast<double>(pool.counter->calls - callsBefore) / cycles : 0;
}
BENCHMARK(PhysicsReactivate)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
