// The window's parts that need no window: where the play area sits in a window of any shape,
// the input script, the remembered window place, the frame pacer, the quality choice, the
// controller stick's dead zone and the frame statistics.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/frame_clock.h"
#include "app/window/frame_stats.h"
#include "app/window/gamepads.h"
#include "app/window/gl_renderer.h"
#include "app/window/input_script.h"
#include "app/window/screen_layout.h"
#include "app/window/window_memory.h"
#include "platform/files/files.h"
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

using namespace app;
using platform::Mesh;
using platform::vec2;

namespace {

TEST(ScreenLayout, PortraitWindowsAreTheScreenWholeAndWiderOnesKeepAPortraitPlayArea) {
    struct Case {
        int w, h;
        int playX, playWidth;
    };
    const Case cases[] = {
        {540, 960, 0, 540},      // 9:16
        {540, 1170, 0, 540},     // 9:19.5
        {768, 1024, 0, 768},     // 3:4, a tablet
        {1000, 1000, 218, 563},  // square: a 9:16 column
        {1280, 720, 437, 405},   // 16:9 landscape
        {3000, 200, 1443, 113},  // a thin strip
    };
    for (const Case& c : cases) {
        const ScreenLayout l = ScreenLayout::For(c.w, c.h);
        EXPECT_EQ(l.playX, c.playX) << c.w << "x" << c.h;
        EXPECT_EQ(l.playWidth, c.playWidth) << c.w << "x" << c.h;
        EXPECT_EQ(l.playHeight, c.h);
        EXPECT_EQ(l.pillarboxed(), c.playWidth < c.w);
    }
    // Nonsense sizes still give a usable area.
    const ScreenLayout zero = ScreenLayout::For(0, -5);
    EXPECT_GE(zero.playWidth, 1);
    EXPECT_GE(zero.playHeight, 1);
}

TEST(ScreenLayout, WindowPixelsAndPlayPixelsMapBothWays) {
    const ScreenLayout l = ScreenLayout::For(1280, 720);
    // The play area's top-left pixel is its (0, height - 1) with the origin at the bottom-left.
    EXPECT_EQ(l.ToPlay(437, 0), vec2(0, 719));
    EXPECT_EQ(l.ToPlay(437 + 404, 719), vec2(404, 0));
    EXPECT_LT(l.ToPlay(10, 300).x, 0) << "left of the play area";
    for (vec2 p : {vec2(0, 0), vec2(100, 650), vec2(404, 719)})
        EXPECT_EQ(l.ToPlay(l.ToWindow(p).x, l.ToWindow(p).y), p);
    // A touch in the middle of the window is the middle of the play area.
    EXPECT_EQ(l.FromNormalized(0.5f, 0.5f), vec2(203, 360));
    EXPECT_FLOAT_EQ(l.widening(), 1280.f / 405.f);
}

TEST(InputScript, ParsesTimedActionsInTimeOrder) {
    std::string error;
    auto script = InputScript::Parse(
        "# steer, then tap\n"
        "5.0 down d\n"
        "\n"
        "1.5 tap 0.5 0.6   # tap to start\n"
        "6 up d\n"
        "2 press 0.25 0.75\n"
        "2.5 move 0.25 0.5\n"
        "3 release 0.25 0.5\n"
        "9 quit\n",
        &error);
    ASSERT_TRUE(script) << error;
    using A = InputScript::Action;
    const auto& s = script->steps();
    ASSERT_EQ(s.size(), 8u);  // the tap is a press and a release
    const A order[] = {A::Press,   A::Release, A::Press, A::Move,
                       A::Release, A::KeyDown, A::KeyUp, A::Quit};
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].action, order[i]) << i;
    EXPECT_DOUBLE_EQ(s[0].at, 1.5);
    EXPECT_GT(s[1].at, s[0].at);
    EXPECT_EQ(s[5].key, SDLK_d);

    // Points become window pixels from the top-left; keys keep their codes.
    SDL_Event tap = InputScript::EventOf(s[0], 541, 961);
    EXPECT_EQ(tap.type, static_cast<Uint32>(SDL_MOUSEBUTTONDOWN));
    EXPECT_EQ(tap.button.x, 270);
    EXPECT_EQ(tap.button.y, 576);
    EXPECT_EQ(InputScript::EventOf(s[7], 10, 10).type, static_cast<Uint32>(SDL_QUIT));
}

TEST(InputScript, RefusesBadLinesNamingThem) {
    testing_support::ExpectError("input script: cannot read /nonexistent/lootwave.script");
    const char* bad[] = {"tap 0.5 0.5", "1 jump",       "1 tap 0.5",   "-1 quit",
                         "1 down",      "1 down nokey", "nan tap 0 0", "1 move x y"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(std::string("0 quit\n") + text + "\n", &error)) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
    platform::Log::Capture log;
    EXPECT_FALSE(InputScript::Load("/nonexistent/lootwave.script"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "cannot read"));
}

TEST(WindowMemory, KeepsASaneSizeAndPlaceAndRefusesAnythingElse) {
    auto round = WindowMemory::Parse(WindowMemory::Format({800, 600, -40, 20}), nullptr);
    ASSERT_TRUE(round);
    EXPECT_EQ(round->width, 800);
    EXPECT_EQ(round->height, 600);
    EXPECT_EQ(round->x, -40);
    EXPECT_EQ(round->y, 20);
    auto sizeOnly = WindowMemory::Parse(R"({"width": 540, "height": 960})", nullptr);
    ASSERT_TRUE(sizeOnly);
    EXPECT_FALSE(sizeOnly->x);

    const char* bad[] = {"",
                         "[540, 960]",
                         R"({"width": 540})",
                         R"({"width": 10, "height": 960})",
                         R"({"width": 540, "height": 1e9})",
                         R"({"width": "540", "height": 960})",
                         R"({"width": 540.5, "height": 960})",
                         R"({"width": 540, "height": 960, "x": 5})",
                         R"({"width": 540, "height": 960, "x": 5, "y": 99999999})",
                         R"({"width": 540, "height": 960)"};
    for (const char* text : bad) {
        std::string why;
        EXPECT_FALSE(WindowMemory::Parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(WindowMemory, ADamagedFileIsLoggedAndLeavesTheDefaults) {
    testing_support::ExpectWarning(
        "window.json is damaged (not a JSON object); the default size is used");
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "lootwave-place-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    const fs::path dir = tmpl;
    platform::Log::Capture log;
    EXPECT_FALSE(WindowMemory::Load(dir)) << "no file yet";
    EXPECT_TRUE(log.lines().empty());

    WindowMemory::Save(dir, {720, 1280, 100, 50});
    auto back = WindowMemory::Load(dir);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 720);
    EXPECT_EQ(back->y, 50);

    std::ofstream(dir / WindowMemory::kFileName) << "{\"width\": 720, \"hei";
    EXPECT_FALSE(WindowMemory::Load(dir));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "is damaged"));
    fs::remove_all(dir);
}

TEST(FrameClock, PacingWaitsOnlyForWhatIsLeftOfTheFrame) {
    // A frame that ran long waits for nothing: the pacer used to sleep most of a frame after
    // every frame, slow ones included, which added 16 ms to each slow frame.
    EXPECT_DOUBLE_EQ(FrameClock::TimeLeft(0.030, 60), 0);
    EXPECT_DOUBLE_EQ(FrameClock::TimeLeft(1.0 / 60, 60), 0);
    EXPECT_NEAR(FrameClock::TimeLeft(0.004, 60), 1.0 / 60 - 0.004, 1e-12);
    EXPECT_NEAR(FrameClock::TimeLeft(0, 30), 1.0 / 30, 1e-12);
    EXPECT_DOUBLE_EQ(FrameClock::TimeLeft(0, 0), 0) << "no cap";
    EXPECT_DOUBLE_EQ(FrameClock::TimeLeft(0, -1), 0);
}

TEST(RenderQuality, AutoIsLowOnSoftwareRasterisersOnly) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
        EXPECT_EQ(ResolveQuality(Quality::Auto, c.renderer),
                  c.software ? Quality::Low : Quality::High)
            << c.renderer;
        EXPECT_EQ(ResolveQuality(Quality::High, c.renderer), Quality::High);
        EXPECT_EQ(ResolveQuality(Quality::Low, c.renderer), Quality::Low);
    }
}

TEST(RenderQuality, AShapesSizeOnScreenFollowsDistanceScaleAndViewport) {
    // 60° vertical field of view: a sphere of radius 0.5 ten units ahead is
    // 0.5 / tan(30°) / 10 of the half height across.
    const platform::mat4 viewProjection =
        glm::perspective(glm::radians(60.f), 9.f / 16.f, 0.1f, 100.f) *
        glm::lookAt(platform::vec3(0, 0, 0), platform::vec3(0, 0, -1), platform::vec3(0, 1, 0));
    const float at10 = 0.5f / std::tan(glm::radians(30.f)) / 10 * 480;
    auto placed = [](platform::vec3 at, platform::vec3 scale) {
        return glm::scale(glm::translate(platform::mat4(1), at), scale);
    };
    struct Case {
        platform::mat4 model;
        float viewportHeight;
        float pixels;
    };
    const Case cases[] = {
        {placed({0, 0, -10}, {1, 1, 1}), 960, at10},
        {placed({3, -2, -10}, {1, 1, 1}), 960, at10},  // off centre, same depth
        {placed({0, 0, -20}, {1, 1, 1}), 960, at10 / 2},
        {placed({0, 0, -10}, {1, 1, 1}), 480, at10 / 2},
        {placed({0, 0, -10}, {0.2f, 2, 0.2f}), 960, at10 * 2},  // the longest axis counts
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ProjectedRadius(viewProjection, c.viewportHeight, c.model, 0.5f), c.pixels,
                    c.pixels * 1e-3f);
    EXPECT_TRUE(
        std::isinf(ProjectedRadius(viewProjection, 960, placed({0, 0, 5}, {1, 1, 1}), 0.5f)))
        << "behind the eye counts as large";
}

TEST(RenderQuality, LowPicksAShapesSlicesByItsCurvesAndItsShadowCastersBySize) {
    // Low's three details by the radius of a curve on screen.
    EXPECT_EQ(LowMeshDetail(40), app::MeshDetail::Coarse);
    EXPECT_EQ(LowMeshDetail(GlRenderer::kSmallMeshPixels), app::MeshDetail::Coarse);
    EXPECT_EQ(LowMeshDetail(8), app::MeshDetail::Small);
    EXPECT_EQ(LowMeshDetail(GlRenderer::kTinyMeshPixels), app::MeshDetail::Small);
    EXPECT_EQ(LowMeshDetail(2), app::MeshDetail::Tiny);
    EXPECT_EQ(LowMeshDetail(std::numeric_limits<float>::infinity()), app::MeshDetail::Coarse);

    // A crowd's limb: a capsule 0.24 thick and 0.76 long, 10 units ahead on a 480-pixel
    // viewport. Its slices go round its sides, which are a third of its bounding sphere.
    const platform::mat4 viewProjection =
        glm::perspective(glm::radians(60.f), 9.f / 16.f, 0.1f, 100.f) *
        glm::lookAt(platform::vec3(0, 0, 0), platform::vec3(0, 0, -1), platform::vec3(0, 1, 0));
    const platform::mat4 limb =
        glm::scale(glm::translate(platform::mat4(1), {0, 0, -10}), {0.24f, 0.38f, 0.24f});
    const float sides = ProjectedRadius(viewProjection, 480, limb, app::RoundingRadius(Mesh::Capsule));
    const float whole =
        ProjectedRadius(viewProjection, 480, limb, platform::MeshLocalRadius(Mesh::Capsule));
    EXPECT_NEAR(sides / whole, 0.5f / platform::MeshLocalRadius(Mesh::Capsule), 1e-4f);
    // Boxes are measured whole (their bevels shade the pieces a box is built of); flat shapes
    // need no slices.
    EXPECT_FLOAT_EQ(app::RoundingRadius(Mesh::BevelCube), platform::MeshLocalRadius(Mesh::BevelCube));
    EXPECT_FLOAT_EQ(app::RoundingRadius(Mesh::Cube), 0);
    EXPECT_FLOAT_EQ(app::RoundingRadius(Mesh::Quad), 0);

    // The shadow map: an orthographic light 40 units across on 512 texels (12.8 per unit).
    const platform::mat4 light = glm::ortho(-20.f, 20.f, -20.f, 20.f, 0.f, 80.f);
    auto at = [](float scale) { return glm::scale(platform::mat4(1), platform::vec3(scale)); };
    const float box = platform::MeshLocalRadius(Mesh::BevelCube);
    EXPECT_TRUE(CastsAtLow(light, 512, at(1.f), box)) << "a box, 11 texels round";
    EXPECT_FALSE(CastsAtLow(light, 512, at(0.3f), box)) << "a splinter, 3.3 texels round";
    EXPECT_TRUE(CastsAtLow(light, 1024, at(0.3f), box)) << "the same in a finer map";
}

TEST(Gamepads, TheStickHasADeadZoneAndReachesFullTravel) {
    struct Case {
        int16_t raw;
        float shaped;
    };
    const Case cases[] = {{0, 0},       {3000, 0},     {-7800, 0},     {32767, 1},
                          {-32768, -1}, {20316, 0.5f}, {-20316, -0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(Gamepads::Shape(c.raw), c.shaped, 2e-3) << c.raw;
    EXPECT_EQ(Gamepads::FromSdl(SDL_CONTROLLER_BUTTON_A), Gamepads::Button::A);
    EXPECT_EQ(Gamepads::FromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Gamepads::Button::Left);
    EXPECT_EQ(Gamepads::FromSdl(SDL_CONTROLLER_BUTTON_X), Gamepads::Button::Count);
}

TEST(FrameStats, AveragesEachHalfSecondAndLogsEveryFrame) {
    testing_support::ExpectError("frame log: cannot write /nonexistent/folder/frames.txt");
    FrameStats stats;
    for (int i = 0; i < 29; ++i) stats.Add({16, 2, 10});
    EXPECT_EQ(stats.fps(), 0) << "not half a second yet";
    stats.Add({36, 4, 30});
    EXPECT_NEAR(stats.fps(), 30 * 1000.0 / 500, 1e-9);
    EXPECT_NEAR(stats.average().frameMs, 500.0 / 30, 1e-9);
    EXPECT_EQ(stats.FirstLine(), "16.7 ms  60 fps");
    EXPECT_EQ(stats.SecondLine(), "step 2.1 ms  draw 10.7 ms");

    const std::string path =
        (std::filesystem::temp_directory_path() / "lootwave-frame-log-test.txt").string();
    {
        FrameLog log;
        ASSERT_TRUE(log.Open(path));
        log.Write({16.5, 1.25, 9.75, 30.5}, {1234, 0.75f, 21, 98765});
        log.Write({17, 2, 11, 17}, {10, 1, 3, 40});
    }
    std::ifstream in(path);
    std::string header, first, second, extra;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(header.rfind("# frame_ms step_ms draw_ms", 0), 0u) << header;
    EXPECT_EQ(first, "16.500 1.250 9.750 1234 0.75 30.500 21 98765");
    EXPECT_EQ(second, "17.000 2.000 11.000 10 1 17.000 3 40");
    EXPECT_FALSE(std::getline(in, extra));
    std::filesystem::remove(path);

    platform::Log::Capture capture;
    FrameLog nowhere;
    EXPECT_FALSE(nowhere.Open("/nonexistent/folder/frames.txt"));
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "frame log"));
    nowhere.Write({1, 1, 1, 1}, {});  // harmless when it did not open
}

}  // namespace

#endif
