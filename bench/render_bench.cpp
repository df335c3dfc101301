// RenderBuild/N: CPU cost of one frame's draw data for N moving capsules, N boxes, their life
// bars and a HUD: the render list, the world overlay and the UI draw lists (ImGui without GL).
// The GL submission itself is not measured.
#if LOOTWAVE_HAS_WINDOW
#include "alloc_counter.h"
#include "app/window/font_set.h"
#include "app/window/draw_data.h"
#include "app/window/ui_painter.h"
#include "app/window/world_overlay.h"

#include <benchmark/benchmark.h>
#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>

namespace {

using platform::vec2;
using platform::vec3;
using platform::vec4;

void BuildFrame(app::DrawData& list, int n, float t) {
    list.Clear();
    list.view.eye = vec3(14, 18, 0);
    list.view.view = glm::lookAtLH(list.view.eye, vec3(0), vec3(0, 1, 0));
    list.view.projection = glm::perspectiveLH_NO(glm::radians(48.f), 540.f / 960, 0.3f, 200.f);
    list.view.viewport = vec4(0, 0, 540, 960);
    app::SurfaceLook ground;
    ground.color = vec4(0.9f, 0.78f, 0.6f, 1);
    list.AddMesh(app::Mesh::Plane, platform::TRS(vec3(0), platform::Identity(), vec3(20, 1, 30)),
                 ground, false);
    app::SurfaceLook red, wood;
    red.color = vec4(0.9f, 0.25f, 0.3f, 1);
    wood.color = vec4(0.65f, 0.44f, 0.24f, 1);
    wood.pattern = app::SurfacePattern::Stripes;
    for (int i = 0; i < n; ++i) {
        float a = t + i * 0.0628f;
        vec3 p(std::cos(a) * (4 + i % 7), 1, std::sin(a) * (4 + i % 5));
        red.flash = (i % 10 == 0) ? 0.8f : 0;
        list.AddMesh(app::Mesh::Capsule,
                     platform::TRS(p, platform::Euler(0, a * 57.3f, 0), vec3(0.8f, 0.9f, 0.8f)),
                     red);
        list.AddMesh(app::Mesh::BevelCube,
                     platform::TRS(vec3(-p.z, 0.6f, p.x), platform::Euler(0, 15, 0), vec3(1.2f)),
                     wood);
        app::WorldBar bar;
        bar.position = p + vec3(0, 1.4f, 0);
        bar.fill = 0.5f + 0.5f * std::sin(a);
        list.AddBar(bar);
    }
    for (int i = 0; i < 64; ++i) {
        app::ParticleQuad q;
        q.position = vec3(std::cos(i * 2.4f), 1 + i * 0.01f, std::sin(i * 2.4f)) * (1 + t);
        list.AddParticle(q);
    }
}

void PaintHud(app::UiPainter& p, int frame) {
    const float u = p.unit();
    p.Panel(ImVec2(20, 48), ImVec2(200, 100), vec4(0.1f, 0.1f, 0.2f, 0.6f), 26 * u);
    p.Icon(app::Glyph::Coin, ImVec2(48, 74), 38 * u, vec4(1, 0.76f, 0.1f, 1));
    p.Text(ImVec2(76, 58), std::to_string(1000 + frame % 500), 32 * u, vec4(1));
    p.Text(ImVec2(270, 120), "0:" + std::to_string(25 - frame % 25), 64 * u, vec4(1),
           app::TextAlign::Center);
    p.Bar(ImVec2(100, 200), ImVec2(440, 226), (frame % 100) / 100.f, vec4(0.2f, 0.9f, 0.95f, 1));
    for (int i = 0; i < 3; ++i) {
        float x = 30 + i * 170.f;
        app::ButtonLook look;
        look.pressed = i == frame % 3;
        p.Button(ImVec2(x, 760), ImVec2(x + 150, 910), look);
        p.Icon(app::Glyph::Bolt, ImVec2(x + 75, 805), 50 * u, vec4(1));
        p.TextInBox(ImVec2(x + 6, 835), ImVec2(x + 144, 860), "UPGRADE", 24 * u, vec4(1));
        p.Text(ImVec2(x + 60, 870), std::to_string(120 * (i + 1)), 22 * u, vec4(1));
    }
}

void RenderBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    app::FontSet fonts;
    fonts.Load(*io.Fonts);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // built on the CPU; never uploaded
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1.f / 60;

    app::DrawData list;
    std::vector<app::OverlayMark> marks;
    int frame = 0;
    auto one = [&] {
        BuildFrame(list, n, frame / 60.f);
        ImGui::NewFrame();
        app::UiPainter painter(*ImGui::GetBackgroundDrawList(), fonts, vec2(540, 960));
        app::DrawWorldOverlay(painter, list, marks);
        PaintHud(painter, frame);
        ImGui::Render();
        ++frame;
    };
    for (int i = 0; i < 3; ++i) one();  // grow every buffer once
    uint64_t frames = 0;
    uint64_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        one();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
        ++frames;
    }
    uint64_t allocs = bench_support::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["instances"] = static_cast<double>(list.instanceCount());
    state.counters["ui_vertices"] = ImGui::GetDrawData()->TotalVtxCount;
    ImGui::DestroyContext(ctx);
}
BENCHMARK(RenderBuild)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
