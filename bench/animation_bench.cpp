// AnimationStep/N: one frame of the animation system with N character-like animators (a 2D run
// blend of five clips over six limbs, a swing with an event), parameters set every frame.
#include "alloc_counter.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/core.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace platform;

const char* kLimbs[] = {"Hips",      "Hips/Spine", "Hips/Spine/ArmL", "Hips/Spine/ArmR",
                        "Hips/LegL", "Hips/LegR"};

// Five keys per limb, 0.2 s apart, alternate between two angles; neighbouring limbs start on
// opposite sides. With phase 0.7 the first limb goes -21, 21, -21, 21, -21. An even number of
// intervals makes the last key equal the first, so the pose at 0.8 s matches the one at 0.
AnimationClipPtr Run(const char* name, float phase) {
    auto clip = std::make_shared<AnimationClip>(name, 0.8f, true);
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k <= 4; ++k) {
            float swing = ((k + i) % 2 ? 30.f : -30.f) * phase;
            clip->Rotation(kLimbs[i], 0.2f * k, {swing, 0, 0}, ClipInterpolation::Smooth);
        }
    return clip;
}

std::shared_ptr<AnimatorController> Character() {
    auto c = std::make_shared<AnimatorController>("character");
    c->AddFloat("X");
    c->AddFloat("Y");
    c->AddBool("isWalking");
    c->AddTrigger("MeleeAttack");
    c->AddBlend2D("Run", "X", "Y",
                  {{{0, 0}, Run("idle", 0.1f)},
                   {{0, 1}, Run("fwd", 1)},
                   {{0, -1}, Run("back", -1)},
                   {{1, 0}, Run("right", 0.7f)},
                   {{-1, 0}, Run("left", -0.7f)}});
    auto swing = std::make_shared<AnimationClip>("swing", 0.4f, false);
    swing->Rotation("Hips/Spine/ArmR", 0, {0, 0, 0})
        .Rotation("Hips/Spine/ArmR", 0.4f, {-120, 0, 0});
    // The name has to match the one Driver binds in Awake for its hit counter to be reached.
    swing->AddEvent(0.2f, "CallMeleeAttack");
    c->AddState("Swing", swing);
    c->AddAnyStateTransition("Swing").If("MeleeAttack").Duration(0.05f);
    c->AddTransition("Swing", "Run").ExitTime(1).Duration(0.1f);
    return c;
}

// Feeds the animator its parameters each frame. Update uses the pointer unchecked, so whoever adds
// the component must set it before the first step.
struct Driver : Behaviour {
    Animator* animator = nullptr;
    int frame = 0, hits = 0;
    void Awake() override {
        BindMessage("CallMeleeAttack", [this] { ++hits; });
    }
    void Update() override {
        ++frame;
        // The two rates differ, so the blend point drifts through changing mixes of clips and does
        // not retrace one circle.
        animator->SetFloat("X", std::sin(frame * 0.01f));
        animator->SetFloat("Y", std::cos(frame * 0.013f));
        animator->SetBool("isWalking", true);
        // 45 frames are 0.75 s, longer than the 0.4 s swing and its 0.1 s way back to Run, so each
        // swing can finish before the next trigger.
        if (frame % 45 == 0) animator->SetTrigger("MeleeAttack");
    }
};

void AnimationStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    auto controller = Character();
    engine.sceneList().Register(0, "Bench", [n, controller](Scene& s) {
        for (int i = 0; i < n; ++i) {
            SceneObject& model = s.CreateObject("model");
            // Builds the tree that the clips' paths refer to. kLimbs must list parents before
            // children, because Find looks up a parent already made: "Hips/Spine/ArmL" finds
            // "Hips/Spine" and adds "ArmL". For "Hips" there is no slash; npos + 1 wraps to 0, so
            // substr returns the whole name.
            for (const char* path : kLimbs) {
                std::string_view p(path);
                size_t slash = p.rfind('/');
                Transform* parent = slash == std::string_view::npos
                                        ? &model.transform()
                                        : model.transform().Find(p.substr(0, slash));
                s.CreateObject(std::string(p.substr(slash + 1)), parent);
            }
            auto& a = model.AddComponent<Animator>(controller);
            model.AddComponent<Driver>().animator = &a;
        }
    });
    engine.LoadSceneNow(0);
    // Two seconds of game time, long enough for Driver to fire its trigger on updates 45 and 90.
    for (int i = 0; i < 120; ++i) engine.Step(1.f / 60);  // bind, every state visited once
    AnimationSystem& system = engine.animation();
    uint64_t frames = 0;
    // Read only after the scene is built and warmed up, so that setup allocations stay out of the
    // per-frame figure.
    const uint64_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        engine.Step(1.f / 60);
        ++frames;
    }
    const uint64_t allocs = bench_support::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["animators"] = static_cast<double>(system.animatorCount());
}
BENCHMARK(AnimationStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
