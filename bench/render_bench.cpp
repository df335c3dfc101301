// RenderBuild/N: CPU cost of one window frame's draw data, apart from GL, for a scene with N
// moving capsules, N boxes, N world-space life bars and a HUD: the render world's view of the
// main camera converted to draw data, and the whole UI layer painted into ImGui draw lists.
// The engine step that moves the scene runs outside the timing.
#if LOOTWAVE_HAS_WINDOW
#include "alloc_counter.h"
#include "app/window/floating_joystick.h"
#include "app/window/font_set.h"
#include "app/window/frame_builder.h"
#include "app/window/ui_painter.h"
#include "platform/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>
#include <string>

namespace {

using namespace platform;

// The scene is advanced by Engine::Step with the clock paused, then its views and UI are built
// with the clock running. Circler moves the enemies during the step, so each timed build sees new
// positions, and the life bars parented to them move too. RenderBuild supplies by hand what ImGui
// needs without a window: a context, a font atlas, a display size and a frame time. The same
// FrameBuilder serves warm-up and timed frames, so storage it has already grown can be reused.
struct Circler : Behaviour {
    float phase = 0, radius = 5;
    void Update() override {
        float a = Time::time() * 0.5f + phase;
        transform().SetPosition(vec3(std::cos(a) * radius, 0.9f, std::sin(a) * radius));
    }
};

void BuildScene(Scene& s, int n) {
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(vec3(16, 20, 0));
    cam.transform().LookAt(vec3(-3, 0, 0));
    cam.AddComponent<Camera>().fieldOfView = 55;
    s.CreateObject("Sun").AddComponent<Light>();
    auto ground = Material::Create("Ground", Color::Hex(0xE9C89B));
    SceneObject& g = s.CreateObject("Ground");
    g.transform().SetLocalScale(vec3(24, 1, 34));
    g.AddComponent<MeshRenderer>(Mesh::Plane, ground);
    auto red = Material::Create("Enemy", Color::Hex(0xE8414B));
    auto wood = Material::Create("Crate", Color::Hex(0xA8703D));
    wood->mainTexture = TexturePattern::Stripes;
    for (int i = 0; i < n; ++i) {
        SceneObject& e = s.CreateObject("Enemy");
        e.AddComponent<MeshRenderer>(Mesh::Capsule, red);
        Circler& c = e.AddComponent<Circler>();
        // At n = 100 the phases run from 0 to about 6.22, which spreads the enemies over nearly a
        // full turn.
        c.phase = i * 0.0628f;
        // Radii cycle through 3 to 11, so the enemies circle on nine rings.
        c.radius = 3.f + (i % 9);
        SceneObject& b = s.CreateObject("Crate");
        // Crates stand ten to a row, with integer division choosing the row: i = 37 gives x = 2
        // and z = -4.
        b.transform().SetPosition(vec3((i % 10) - 5.f, 0.6f, (i / 10) * 2.f - 10));
        b.AddComponent<MeshRenderer>(Mesh::BevelCube, wood);
        Canvas& bars = CreateUICanvas(s, "Bar");
        bars.renderMode = RenderMode::WorldSpace;
        RectTransform& rt = *bars.rectTransform();
        rt.SetSizeDelta({1.6f, 0.25f});
        // The local position is set after parenting, so the 1.5 is measured from the enemy and the
        // bar travels with it.
        rt.SetParent(&e.transform(), false);
        rt.SetLocalPosition(vec3(0, 1.5f, 0));
        CreateUIImage(s, "Track", rt, {0, 0}, UIPillSprite(), Color(0.1f, 0.1f, 0.1f, 0.8f))
            .rectTransform()
            ->StretchToParent();
        Image& fill = CreateUIImage(s, "Fill", rt, {0, 0}, UIPillSprite(), Color::Hex(0xFF4D4D));
        fill.rectTransform()->StretchToParent();
        fill.type = Image::Type::Filled;
        // Fill amounts cycle from 0.3 to 0.9 in steps of 0.1; i = 4 gives 0.7. The bars are
        // therefore partly filled shapes of differing widths.
        fill.SetFillAmount(0.3f + (i % 7) * 0.1f);
    }
    Canvas& hud = CreateUICanvas(s, "HUD");
    RectTransform& safe = CreateUISafeArea(s, *hud.rectTransform());
    CreateUIText(s, "Level", safe, {1600, 300}, "LEVEL 12", 200);
    CreateUIText(s, "Coins", safe, {900, 200}, "12.5K", 150);
    CreateUISlider(s, "Evolution", safe, {2000, 140});
    for (int i = 0; i < 3; ++i) {
        Button& b = CreateUIButton(s, "Upgrade", safe, {800, 800}, "SPEED\n120");
        // Centres at -900, 0 and 900 leave a gap of 100 between buttons 800 wide.
        b.sceneObject().rectTransform()->SetAnchoredPosition(vec2(-900 + i * 900.f, -1800));
    }
    CreateUIJoystick(s, "Joystick", safe, 700);
}

void RenderBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetQuiet(true);
    // The screen size here matches the view size, the painter size and ImGui's DisplaySize below;
    // change them together.
    Engine engine(EngineConfig{
        .seed = 1, .dataPath = {}, .headless = true, .screenWidth = 540, .screenHeight = 960});
    engine.sceneList().Register(0, "Bench", [n](Scene& s) { BuildScene(s, n); });
    engine.LoadSceneNow(0);

    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops ImGui from reading or writing its settings file during the run.
    io.IniFilename = nullptr;
    app::FontSet fonts;
    fonts.Load(*io.Fonts);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The atlas has to be built before the first NewFrame, and asking for its pixels does that.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // built on the CPU; never uploaded
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1.f / 60;

    app::FrameBuilder frame;
    app::FloatingJoystick stick;
    // NewFrame must come before the background draw list is fetched and painted, and Render must
    // come last, since it finalises the draw data whose vertex count is read afterwards.
    auto build = [&] {
        frame.BuildViews(engine, 540, 960, {});
        ImGui::NewFrame();
        app::UiPainter painter(*ImGui::GetBackgroundDrawList(), fonts, vec2(540, 960));
        frame.PaintUi(painter, engine, {}, stick);
        ImGui::Render();
    };
    for (int i = 0; i < 3; ++i) {  // grow every buffer once
        engine.Step(1.f / 60);
        build();
    }
    uint64_t frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Step(1.f / 60);
        // The count is read after the step and again after the build, so allocations made by the
        // engine step are left out of the total.
        uint64_t before = bench_support::AllocationCount();
        state.ResumeTiming();
        build();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
        allocs += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // The view and vertex figures describe the last frame built, not an average; a null view
    // reports 0 instances.
    const app::DrawData* view = frame.mainView();
    state.counters["instances"] = view ? static_cast<double>(view->instanceCount()) : 0;
    state.counters["ui_vertices"] = ImGui::GetDrawData()->TotalVtxCount;
    // The draw data belongs to the context, so the context is destroyed only after the last
    // counter has been read.
    ImGui::DestroyContext(ctx);
    engine.Shutdown();
}
BENCHMARK(RenderBuild)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
