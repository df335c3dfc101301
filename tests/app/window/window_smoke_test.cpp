// The window end to end on the real level: an offscreen window opens the game's scenes as
// `lootwave play` registers them and renders 120 frames while scripted SDL events tap the
// tap-to-start panel and then steer the character with the floating stick and the keys.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/front_end.h"
#include "app/window/mixer_audio_backend.h"
#include "content/game.h"
#include "gl_driver_pin.h"
#include "level/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_synth.h"
#include "platform/audio/audio_system.h"
#include "platform/core.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "player/char_controller.h"
#include "support/test_world.h"
#include "window_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace platform;
using namespace window_test;

namespace {

constexpr int kWidth = 540, kHeight = 960;

/// A mouse event at an engine pixel (origin at the bottom left, as the UI counts).
void PushMouse(Uint32 type, vec2 enginePixel) {
    Push(MouseEvent(type, static_cast<int>(enginePixel.x),
                    kHeight - 1 - static_cast<int>(enginePixel.y)));
}

void PushKey(Uint32 type, SDL_Keycode key) {
    Push(KeyEvent(type, key));
}

/// True when any pixel of an engine-pixel rectangle (origin at the bottom left) differs
/// between two frames.
bool RegionChanged(const app::Image& a, const app::Image& b, const Rect& r) {
    const int x0 = std::max(0, static_cast<int>(r.x));
    const int x1 = std::min(a.width, static_cast<int>(r.x + r.width));
    const int y0 = std::max(0, a.height - static_cast<int>(r.y + r.height));
    const int y1 = std::min(a.height, a.height - static_cast<int>(r.y));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.At(x, y) != b.At(x, y)) return true;
    return false;
}

class WindowSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrintLevel(LogLevel::Warning);
        content::RegisterGame(engine);
        app::WindowOptions o;
        ASSERT_TRUE(front.Open(o)) << "no offscreen window (SDL_VIDEODRIVER=offscreen)";
        ASSERT_TRUE(front.glRenderer().ready()) << "the GL programs did not build";
        testing_support::PinGlDrivers();
        testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
        engine.LoadSceneNow(content::kLevelSceneIndex);
    }
    void TearDown() override {
        front.Close();
        engine.Shutdown();
        Log::SetPrintLevel(LogLevel::Info);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static std::string MakeDataDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lootwave-window-XXXXXX").string();
        return mkdtemp(tmpl.data()) ? tmpl : std::string();
    }

    /// A pixel where a press lands on the tap-to-start control itself (not on a button or
    /// label over it).
    std::optional<vec2> TapPoint() {
        SceneObject* tap = engine.scene().Find("Canvas/TapToStartPanel/TapToStart");
        if (!tap) return std::nullopt;
        for (float y = kHeight * 0.45f; y < kHeight * 0.8f; y += 20)
            for (float x = kWidth * 0.2f; x < kWidth * 0.8f; x += 20)
                if (Graphic* hit = engine.ui().Raycast(vec2(x, y));
                    hit && hit->transform().IsChildOf(tap->transform()))
                    return vec2(x, y);
        return std::nullopt;
    }

    std::string CountdownText() {
        SceneObject* o =
            engine.scene().Find("Canvas/Safe Area/InGameUI/LootPhasePanel/TimeSlider/Text");
        TextLabel* label = o ? o->GetComponent<TextLabel>() : nullptr;
        return label ? label->text : std::string();
    }

    /// A pixel where a press lands on no widget: the floating stick starts there.
    std::optional<vec2> FreePoint() {
        for (float y = kHeight * 0.3f; y < kHeight * 0.6f; y += 15)
            for (float x = kWidth * 0.3f; x < kWidth * 0.7f; x += 15)
                if (!engine.ui().IsPointerOverUI(vec2(x, y))) return vec2(x, y);
        return std::nullopt;
    }

    std::string dataDir = MakeDataDir();
    Engine engine{EngineConfig{.seed = 1,
                               .dataPath = dataDir,
                               .headless = false,
                               .screenWidth = kWidth,
                               .screenHeight = kHeight}};
    app::FrontEnd front{engine};
};

TEST_F(WindowSmoke, TheLevelRendersTapsToStartAndSteers) {
    const float dt = 1.f / 60;
    std::optional<vec2> tap, free;
    std::optional<app::Image> early;
    std::optional<Rect> countdown;
    std::string countdownText;
    vec3 atTap(0);
    vec2 dragStick(0), keyStick(0);
    for (int frame = 1; frame <= 120; ++frame) {
        if (frame == 10) {
            tap = TapPoint();
            ASSERT_TRUE(tap) << "the tap-to-start panel is covered everywhere";
            PushMouse(SDL_MOUSEBUTTONDOWN, *tap);
        }
        if (frame == 11) PushMouse(SDL_MOUSEBUTTONUP, *tap);
        if (frame == 14) {
            ASSERT_NE(GameManager::instance.get(), nullptr);
            ASSERT_TRUE(GameManager::instance->lootPhaseStarted) << "the tap started the level";
            ASSERT_NE(CharController::charController.get(), nullptr);
            atTap = CharController::charController->transform().position();
            free = FreePoint();
            ASSERT_TRUE(free) << "no free spot for the stick";
            PushMouse(SDL_MOUSEBUTTONDOWN, *free);
        }
        // Drag up (screen up is world -x) and hold there.
        if (frame > 14 && frame < 20)
            PushMouse(SDL_MOUSEMOTION, *free + vec2(0, 30 * (frame - 14)));
        if (frame == 50) dragStick = engine.input().stick();
        if (frame == 60) PushMouse(SDL_MOUSEBUTTONUP, *free + vec2(0, 150));
        if (frame == 70) PushKey(SDL_KEYDOWN, SDLK_d);
        if (frame == 80) keyStick = engine.input().stick();
        if (frame == 100) PushKey(SDL_KEYUP, SDLK_d);
        if (frame == 40 || frame == 120) front.RequestCapture();
        ASSERT_TRUE(front.Frame(dt)) << "frame " << frame;
        if (frame == 40) {
            early = front.lastCapture();
            SceneObject* slider =
                engine.scene().Find("Canvas/Safe Area/InGameUI/LootPhasePanel/TimeSlider");
            ASSERT_NE(slider, nullptr);
            countdown = engine.ui().ScreenRect(*slider->GetComponent<Slider>());
            countdownText = CountdownText();
        }
    }
    ASSERT_TRUE(early && front.lastCapture() && countdown);
    const app::Image& img = *front.lastCapture();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    SaveIfRequested(*early, "window_level_40.png");
    SaveIfRequested(img, "window_level_120.png");

    // Not blank: the shaded arena gives many colours, and the middle is not the clear colour.
    EXPECT_GT(DistinctColours(img), 200);
    EXPECT_NE(img.At(kWidth / 2, kHeight / 2) >> 8, 0x0F1217u);
    // The countdown runs in the HUD, inside the screen and clear of its top 5 %.
    EXPECT_GT(countdown->width, 0);
    EXPECT_LT(countdown->y + countdown->height, kHeight * 0.95f);
    EXPECT_TRUE(RegionChanged(*early, img, *countdown));
    EXPECT_NE(CountdownText(), countdownText) << "a second has gone from " << countdownText;
    EXPECT_LT(GameManager::instance->lootTimeCurrent, GameManager::instance->lootTime);

    EXPECT_NEAR(dragStick.y, 1, 1e-3) << "a drag up past the stick's reach is a full push up";
    EXPECT_EQ(keyStick, vec2(1, 0));
    const vec3 now = CharController::charController->transform().position();
    EXPECT_GT(Distance(now, atTap), 1.f) << "the character was steered";
    EXPECT_LT(now.x, atTap.x) << "stick up runs toward world -x";
    // The tap came before the tap-to-start view rises (a second into the scene): the play view
    // still holds after it.
    CameraBrain* brain = engine.scene().FindObjectOfType<CameraBrain>();
    ASSERT_TRUE(brain && brain->activeVirtualCamera());
    EXPECT_EQ(brain->activeVirtualCamera()->name(), "CM PlayCamera");
    // The play camera's view holds the arena's boxes.
    ASSERT_NE(front.mainView(), nullptr);
    EXPECT_GT(front.mainView()->instances(Mesh::BevelCube).size(), 10u);
}

TEST_F(WindowSmoke, EscapeOnTheKeyboardPausesAndResumesTheLevel) {
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(front.Frame(1.f / 60));
    };
    frames(5);
    std::optional<vec2> tap = TapPoint();
    ASSERT_TRUE(tap);
    PushMouse(SDL_MOUSEBUTTONDOWN, *tap);
    frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, *tap);
    frames(3);
    ASSERT_TRUE(GameManager::instance && GameManager::instance->lootPhaseStarted);
    SceneObject* panel = engine.scene().Find("Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);

    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    frames(2);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.f);

    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    frames(1);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    frames(30);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(panel->activeInHierarchy());
}

TEST_F(WindowSmoke, AudioSourcesPlayThroughTheMixer) {
    auto* mixer = dynamic_cast<app::MixerAudioBackend*>(&engine.audio().backend());
    ASSERT_NE(mixer, nullptr);
    SceneObject& o = engine.scene().CreateObject("music");
    AudioSource& music = o.AddComponent<AudioSource>();
    music.playOnAwake = false;
    music.SetClip(Synth::Tone("hum", 220, 2.f));
    music.SetLoop(true);
    music.SetVolume(0.3f);
    music.Play();
    front.Frame(1.f / 60);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GE(mixer->ChannelOf(music.voice()), 0);
    music.Stop();
    EXPECT_EQ(mixer->ChannelOf(music.voice()), -1);
}

TEST_F(WindowSmoke, ClosingTheWindowOrQuittingEndsTheLoop) {
    EXPECT_TRUE(front.Frame(1.f / 60));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(front.Frame(1.f / 60));

    Application::Quit();
    EXPECT_FALSE(front.Frame(1.f / 60));
}

TEST_F(WindowSmoke, AResizeReachesTheScreenAndTheLevelCanvas) {
    SDL_SetWindowSize(front.window().sdlWindow(), 600, 800);
    for (int i = 0; i < 3; ++i) front.Frame(1.f / 60);
    EXPECT_EQ(Screen::width(), 600);
    EXPECT_EQ(Screen::height(), 800);
    front.RequestCapture();
    front.Frame(1.f / 60);
    ASSERT_TRUE(front.lastCapture());
    EXPECT_EQ(front.lastCapture()->width, 600);
    // The start screen's controls follow the new size and stay reachable.
    SceneObject* cards =
        engine.scene().Find("Canvas/TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    ASSERT_NE(cards, nullptr);
    std::optional<Rect> r = engine.ui().ScreenRect(*cards->GetComponent<Button>());
    ASSERT_TRUE(r);
    EXPECT_GE(r->x, 0);
    EXPECT_LE(r->x + r->width, 600);
    EXPECT_TRUE(engine.ui().IsReachable(*cards->GetComponent<Button>()));
}

}  // namespace

#endif
