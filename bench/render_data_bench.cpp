// RenderCollect/N: one frame of Engine::Step plus RenderWorld::Collect for the main camera, in
// a scene of N mesh renderers, 10 skinned bodies, 20 looping particle effects, a shaking
// virtual camera and a damage number popped every frame.
#include "alloc_counter.h"
#include "platform/core.h"
#include "platform/render/render.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

// Each iteration advances the engine and then collects the main camera's view, so the time covers
// both simulation and collection. BuildScene sets up the load once, and NumberPopper adds to it on
// every update. One RenderList is passed to every Collect call, in the warm-up and in the timed
// loop, so capacity gained early can serve later frames. The counters are read after the loop.
struct NumberPopper : Behaviour {
    DamageNumber number;
    int frame = 0;
    void Update() override {
        ++frame;
        // The frame number is raised first, so the first value shown is 1. The x position cycles
        // through 0 to 6: frame 8 lands at x = 1.
        number.Spawn(vec3(frame % 7, 0, 5), static_cast<float>(frame));
    }
};

void BuildScene(Scene& s, int n) {
    auto wood = Material::Create("Wood", Color::Hex(0x9c6b3c));
    auto glass = Material::Create("Glass", Color(0.6f, 0.9f, 1.f, 0.5f));
    glass->blendMode = BlendMode::Transparent;
    // Finds the smallest square grid that holds n crates: 32 a side for 1000, since 31 * 31 is
    // only 961, and 100 a side for 10000.
    int side = 1;
    while (side * side < n) ++side;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = s.CreateObject("crate");
        // Integer division centres the columns and picks the row. With side = 32, crate 100 stands
        // at x = 4 - 16 = -12 and z = 3.
        o.transform().SetPosition(vec3((i % side) - side / 2, 0, i / side));
        // Every tenth crate is glass, so 1000 crates give 100 transparent ones and both draw lists
        // have work.
        o.AddComponent<MeshRenderer>(Mesh::BevelCube, i % 10 == 0 ? glass : wood);
    }
    for (int b = 0; b < 10; ++b) {
        SceneObject& body = s.CreateObject("enemy");
        body.transform().SetPosition(vec3(b, 0, 10));
        auto& skin = body.AddComponent<SkinnedMeshRenderer>();
        skin.SetSharedMaterial(wood);
        for (int p = 0; p < 8; ++p) {
            SceneObject& limb = s.CreateObject("limb", &body.transform());
            // Limbs are children of the body, stacked from 0 to 1.4 above its origin.
            limb.transform().SetLocalPosition(vec3(0, p * 0.2f, 0));
            skin.AddPart(limb.transform(), Mesh::Capsule, vec3(0), Identity(), vec3(0.2f));
        }
    }
    for (int e = 0; e < 20; ++e) {
        SceneObject& o = s.CreateObject("fx");
        o.transform().SetPosition(vec3(e, 0, 3));
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.main.looping = true;
        fx.main.startLifetime = 1.f;
        // At 30 particles a second living one second, each effect levels off near 30 alive. The
        // warm-up of 120 frames lasts two seconds, twice that lifetime.
        fx.emission.rateOverTime = 30;
    }
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.AddComponent<CameraBrain>();
    SceneObject& rig = s.CreateObject("play camera");
    rig.transform().SetRotation(Euler(50, -90, 0));
    auto& v = rig.AddComponent<VirtualCamera>();
    SceneObject& target = s.CreateObject("character");
    v.follow = &target.transform();
    v.lookAt = &target.transform();
    v.followOffset = vec3(12, 14, 0);
    v.AddNoise().amplitudeGain = 0.5f;
    s.CreateObject("sun").AddComponent<Light>();
    s.CreateObject("popper").AddComponent<NumberPopper>();
}

void RenderCollect(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.sceneList().Register(0, "Bench", [n](Scene& s) { BuildScene(s, n); });
    engine.LoadSceneNow(0);
    RenderList list;
    // warm up: effects reach their steady particle count, the number list fills
    for (int i = 0; i < 120; ++i) {
        engine.Step(1.f / 60);
        engine.render().Collect(*Camera::main(), list);
    }
    uint64_t frames = 0;
    size_t drawn = 0;
    // The count spans the whole loop, so allocations in Engine::Step are included along with those
    // in Collect.
    uint64_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        engine.Step(1.f / 60);
        engine.render().Collect(*Camera::main(), list);
        drawn = list.opaque.size() + list.transparent.size();
        benchmark::DoNotOptimize(list.opaque.data());
        ++frames;
    }
    uint64_t allocs = bench_support::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // Drawn and culled are the last frame's figures, while allocations are averaged over all timed
    // frames.
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["culled"] = list.culled;
}
BENCHMARK(RenderCollect)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
