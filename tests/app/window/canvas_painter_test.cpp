// The UI layer painted into ImGui draw lists on the CPU (no GL): text alignment, scroll-view
// clipping, bar fills and world-space billboards land where the widgets say.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/frame_builder.h"

#include "app/window/floating_joystick.h"
#include "app/window/font_set.h"
#include "platform/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

using namespace platform;

namespace {

constexpr int kW = 1000, kH = 2000;

class Painter : public ::testing::Test {
protected:
    Painter() : world(Config()) {
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts.Load(*io.Fonts);
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        io.DisplaySize = ImVec2(kW, kH);
        io.DeltaTime = 1.f / 60;
        canvas = &CreateUICanvas(world.scene(), "Canvas");
        auto* scaler = canvas->sceneObject().GetComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        canvas->Refresh();
    }
    ~Painter() override { ImGui::DestroyContext(ctx); }
    static EngineConfig Config() {
        EngineConfig c;
        c.screenWidth = kW;
        c.screenHeight = kH;
        return c;
    }
    /// Paints one frame and returns the background draw list.
    const ImDrawList& Paint(const app::FrameBuilder::WorldHook& hook = {}) {
        world.Step();
        frame.BuildViews(world.engine(), kW, kH, hook);
        ImGui::NewFrame();
        app::UiPainter p(*ImGui::GetBackgroundDrawList(), fonts, vec2(kW, kH));
        frame.PaintUi(p, world.engine(), {}, stick);
        ImGui::Render();
        return *ImGui::GetDrawData()->CmdLists[0];
    }
    /// Bounds of the vertices drawn in `colour` (ImGui packs colours as ABGR).
    static bool Bounds(const ImDrawList& dl, ImU32 colour, ImVec2& min, ImVec2& max) {
        min = ImVec2(1e9f, 1e9f);
        max = ImVec2(-1e9f, -1e9f);
        bool any = false;
        for (const ImDrawVert& v : dl.VtxBuffer)
            if (v.col == colour) {
                any = true;
                min = ImVec2(std::min(min.x, v.pos.x), std::min(min.y, v.pos.y));
                max = ImVec2(std::max(max.x, v.pos.x), std::max(max.y, v.pos.y));
            }
        return any;
    }
    testing_support::TestWorld world;
    ImGuiContext* ctx = nullptr;
    app::FontSet fonts;
    app::FrameBuilder frame;
    app::FloatingJoystick stick;
    Canvas* canvas = nullptr;
};

TEST_F(Painter, TextSitsWhereItsAlignmentSays) {
    struct Case {
        TextAlignment align;
        bool right, top;
    };
    const Case cases[] = {{TextAlignment::UpperRight, true, true},
                          {TextAlignment::LowerLeft, false, false}};
    for (const Case& c : cases) {
        TextLabel& t =
            CreateUIText(world.scene(), "T", *canvas->rectTransform(), {600, 300}, "GO", 80);
        t.alignment = c.align;
        t.color = Color(1, 0, 1, 1);
        t.shadowColor = Color::Clear();
        const ImDrawList& dl = Paint();
        ImVec2 min, max;
        ASSERT_TRUE(Bounds(dl, IM_COL32(255, 0, 255, 255), min, max));
        // The label's box is x 200..800, y 850..1150 from the top.
        if (c.right)
            EXPECT_NEAR(max.x, 800, 12);
        else
            EXPECT_NEAR(min.x, 200, 12);
        // The size is the height of the capitals, and they touch the box's edge.
        EXPECT_NEAR(max.y - min.y, 80, 6);
        if (c.top)
            EXPECT_NEAR(min.y, 850, 4);
        else
            EXPECT_NEAR(max.y, 1150, 4);
        EXPECT_GE(min.x, 195);
        EXPECT_LE(max.x, 805);
        DestroyImmediate(&t.sceneObject());
    }
}

TEST_F(Painter, ScrollViewsClipAndBarsShowTheirFill) {
    ScrollView& view =
        CreateUIScrollView(world.scene(), "List", *canvas->rectTransform(), {400, 400});
    RectTransform& content = *view.content.get();
    content.SetSizeDelta(vec2(0, 1200));
    CreateUIImage(world.scene(), "Row", content, {300, 1000}, {}, Color(0, 1, 0, 1));
    Slider& bar = CreateUISlider(world.scene(), "Bar", *canvas->rectTransform(), {800, 100},
                                 Color(1, 0, 0, 1));
    bar.sceneObject().rectTransform()->SetAnchoredPosition(vec2(0, -700));
    bar.SetValue(0.25f);
    const ImDrawList& dl = Paint();

    // The row is drawn only inside the 400 x 400 viewport at the centre of the screen.
    bool clipped = false;
    for (const ImDrawCmd& cmd : dl.CmdBuffer)
        clipped |= std::abs(cmd.ClipRect.x - 300) < 1 && std::abs(cmd.ClipRect.z - 700) < 1 &&
                   std::abs(cmd.ClipRect.y - 800) < 1 && std::abs(cmd.ClipRect.w - 1200) < 1;
    EXPECT_TRUE(clipped);

    // The bar's red fill is drawn over the fill rectangle the slider laid out.
    ImVec2 min, max;
    ASSERT_TRUE(Bounds(dl, IM_COL32(255, 0, 0, 255), min, max));
    Image* fill = bar.fillRect.get()->sceneObject().GetComponent<Image>();
    ASSERT_TRUE(fill);
    std::optional<Rect> r = world.engine().ui().ScreenRect(*fill);
    ASSERT_TRUE(r);
    EXPECT_NEAR(min.x, r->x, 2);
    EXPECT_NEAR(max.x, r->x + r->width, 2);
    EXPECT_LT(r->width, 800 * 0.4f) << "a quarter of the bar, not all of it";
}

TEST_F(Painter, WorldSpaceCanvasesFaceTheScreenAtTheirPoint) {
    Canvas& bars = CreateUICanvas(world.scene(), "Bars");
    bars.renderMode = RenderMode::WorldSpace;
    RectTransform& rt = *bars.rectTransform();
    rt.SetSizeDelta({2, 0.5f});
    rt.SetPosition(vec3(0, 0, 10));
    rt.SetRotation(Euler(0, 90, 0));  // edge-on to the camera: still drawn face on
    CreateUIImage(world.scene(), "Fill", rt, {0, 0}, {}, Color(0, 0, 1, 1))
        .rectTransform()
        ->StretchToParent();
    const ImDrawList& dl = Paint([](app::DrawData& d) {
        d.view.eye = vec3(0);
        d.view.view = glm::lookAtLH(vec3(0), vec3(0, 0, 1), vec3(0, 1, 0));
        d.view.projection = glm::perspectiveLH_NO(glm::radians(90.f), 0.5f, 0.1f, 100.f);
    });
    ImVec2 min, max;
    ASSERT_TRUE(Bounds(dl, IM_COL32(0, 0, 255, 255), min, max));
    // 10 units away with a 90 degree view 2000 px high: 100 px per unit, centred.
    EXPECT_NEAR((min.x + max.x) / 2, 500, 1);
    EXPECT_NEAR((min.y + max.y) / 2, 1000, 1);
    EXPECT_NEAR(max.x - min.x, 200, 2);
    EXPECT_NEAR(max.y - min.y, 50, 2);
}

}  // namespace

#endif
