// The window on the renderer's demo arena (draw data built straight from hooks, no game): an
// offscreen window renders it for 120 frames while scripted SDL events press, drag and release
// the pointer and steer with the keys. The real level has its own smoke test.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/front_end.h"
#include "demo_scene.h"
#include "gl_driver_pin.h"
#include "platform/core.h"
#include "window_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace window_test;

namespace {

struct PointerRecorder : Behaviour {
    int downs = 0, ups = 0;
    void Update() override {
        downs += Input::GetMouseButtonDown(0);
        ups += Input::GetMouseButtonUp(0);
    }
};

/// True when any pixel of the rectangle (top-left origin) differs between two frames.
bool RegionChanged(const app::Image& a, const app::Image& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.At(x, y) != b.At(x, y)) return true;
    return false;
}

class DemoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrintLevel(LogLevel::Warning);
        engine.sceneList().Register(0, "Demo", [this](Scene& s) {
            recorder =
                Ref<PointerRecorder>(&s.CreateObject("recorder").AddComponent<PointerRecorder>());
        });
        engine.LoadSceneNow(0);
        app::WindowOptions o;
        ASSERT_TRUE(front.Open(o)) << "no offscreen window (SDL_VIDEODRIVER=offscreen)";
        ASSERT_TRUE(front.glRenderer().ready()) << "the GL programs did not build";
        testing_support::PinGlDrivers();
        front.SetWorldHook([this](app::DrawData& list) {
            float aspect = static_cast<float>(front.window().width()) / front.window().height();
            demo::BuildWorld(list, Time::time(), 12, aspect);
        });
        front.SetUiHook([](app::UiPainter& p) {
            demo::DemoHud hud;
            hud.countdown = std::max(0.f, 25 - Time::time());
            demo::PaintHud(p, hud);
        });
    }
    void TearDown() override {
        front.Close();
        engine.Shutdown();
        Log::SetPrintLevel(LogLevel::Info);
    }
    Engine engine{EngineConfig{
        .seed = 1, .dataPath = {}, .headless = false, .screenWidth = 540, .screenHeight = 960}};
    app::FrontEnd front{engine};
    Ref<PointerRecorder> recorder;
};

TEST_F(DemoWindow, RendersTheArenaAndRoutesScriptedInput) {
    const float dt = 1.f / 60;
    vec2 dragStick(0), keyStick(0), afterRelease(1);
    std::optional<app::Image> early;
    for (int frame = 1; frame <= 120; ++frame) {
        if (frame == 10) Push(MouseEvent(SDL_MOUSEBUTTONDOWN, 270, 600));
        if (frame > 10 && frame < 30)
            Push(MouseEvent(SDL_MOUSEMOTION, 270 + (frame - 10) * 5, 600));
        if (frame == 30) dragStick = engine.input().stick();
        if (frame == 31) Push(MouseEvent(SDL_MOUSEBUTTONUP, 365, 600));
        if (frame == 33) afterRelease = engine.input().stick();
        if (frame == 40) Push(KeyEvent(SDL_KEYDOWN, SDLK_w));
        if (frame == 45) keyStick = engine.input().stick();
        if (frame == 46) Push(KeyEvent(SDL_KEYUP, SDLK_w));
        if (frame == 20 || frame == 60 || frame == 120) front.RequestCapture();
        ASSERT_TRUE(front.Frame(dt)) << "frame " << frame;
        if (frame == 20) SaveIfRequested(*front.lastCapture(), "demo_window_drag.png");
        if (frame == 60) early = front.lastCapture();
    }
    ASSERT_TRUE(early && front.lastCapture());
    const app::Image& img = *front.lastCapture();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    SaveIfRequested(*early, "demo_window_60.png");
    SaveIfRequested(img, "demo_window_120.png");

    // Not blank: shaded geometry gives many colours, and the middle is not the sky colour.
    EXPECT_GT(DistinctColours(img), 200);
    EXPECT_NE(img.At(270, 480) >> 8, 0xBFE3F5u);
    // The countdown ticks in the HUD.
    EXPECT_TRUE(RegionChanged(*early, img, 150, 100, 390, 190));

    // Drag to the right: 95 px of a 64.8 px radius is a full push right.
    EXPECT_NEAR(dragStick.x, 1, 1e-3);
    EXPECT_NEAR(dragStick.y, 0, 1e-3);
    EXPECT_EQ(afterRelease, vec2(0));
    EXPECT_EQ(keyStick, vec2(0, 1));
    ASSERT_TRUE(recorder);
    EXPECT_EQ(recorder->downs, 1);
    EXPECT_EQ(recorder->ups, 1);
    EXPECT_GT(front.glRenderer().drawCalls(), 0);
}

}  // namespace

#endif
