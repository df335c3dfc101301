#pragma once
// An offscreen window on the real level, as `lootwave play` opens it, for the window tests that
// play it through SDL events: the game registered, the level loaded, a fresh data folder, and
// where the level's controls are on screen.
#include "app/window/front_end.h"
#include "content/game.h"
#include "gl_driver_pin.h"
#include "platform/core.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"
#include "window_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace window_test {

class LevelWindow : public ::testing::Test {
protected:
    /// Opens the window at `width` × `height`; false (with a failure) when it cannot.
    bool OpenAt(int width, int height) {
        platform::Log::SetPrintLevel(platform::LogLevel::Warning);
        content::RegisterGame(engine);
        app::WindowOptions o;
        o.width = width;
        o.height = height;
        o.quality = app::Quality::Low;  // the same game, quicker under a software renderer
        if (!front.Open(o)) {
            ADD_FAILURE() << "no offscreen window (SDL_VIDEODRIVER=offscreen)";
            return false;
        }
        testing_support::PinGlDrivers();
        testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
        engine.LoadSceneNow(content::kLevelSceneIndex);
        return true;
    }

    void TearDown() override {
        front.Close();
        engine.Shutdown();
        platform::Log::SetPrintLevel(platform::LogLevel::Info);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static std::string MakeDataDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lootwave-window-XXXXXX").string();
        return mkdtemp(tmpl.data()) ? tmpl : std::string();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(front.Frame(1.f / 60));
    }

    platform::SceneObject* Find(const std::string& path) { return engine.scene().Find(path); }
    platform::Button* ButtonAt(const std::string& path) {
        platform::SceneObject* o = Find(path);
        return o ? o->GetComponent<platform::Button>() : nullptr;
    }

    /// A play-area pixel where a press lands on the tap-to-start control itself (not on a
    /// button or a label over it).
    std::optional<platform::vec2> TapPoint() {
        platform::SceneObject* tap = Find("Canvas/TapToStartPanel/TapToStart");
        if (!tap) return std::nullopt;
        const float w = static_cast<float>(Screen()), h = static_cast<float>(ScreenHeight());
        for (float y = h * 0.45f; y < h * 0.8f; y += 20)
            for (float x = w * 0.2f; x < w * 0.8f; x += 20)
                if (platform::Graphic* hit = engine.ui().Raycast(platform::vec2(x, y));
                    hit && hit->transform().IsChildOf(tap->transform()))
                    return platform::vec2(x, y);
        return std::nullopt;
    }

    /// A play-area pixel where a press lands on no widget: the floating stick starts there.
    std::optional<platform::vec2> FreePoint() {
        const float w = static_cast<float>(Screen()), h = static_cast<float>(ScreenHeight());
        for (float y = h * 0.3f; y < h * 0.6f; y += 15)
            for (float x = w * 0.3f; x < w * 0.7f; x += 15)
                if (!engine.ui().IsPointerOverUI(platform::vec2(x, y))) return platform::vec2(x, y);
        return std::nullopt;
    }

    /// The middle of a widget in play-area pixels.
    std::optional<platform::vec2> Centre(const platform::Component* widget) {
        return widget ? engine.ui().ScreenCenter(*widget) : std::nullopt;
    }

    /// A mouse event at a play-area pixel, placed in the window as the layout says.
    void PushMouse(Uint32 type, platform::vec2 play) {
        const platform::vec2 w = front.layout().ToWindow(play);
        Push(MouseEvent(type, static_cast<int>(w.x), static_cast<int>(w.y)));
    }
    /// A touch of finger `id` at a play-area pixel.
    void PushFinger(Uint32 type, SDL_FingerID id, platform::vec2 play) {
        const app::ScreenLayout& l = front.layout();
        const platform::vec2 w = l.ToWindow(play);
        Push(FingerEvent(type, id, (w.x + 0.5f) / static_cast<float>(l.windowWidth),
                         (w.y + 0.5f) / static_cast<float>(l.windowHeight)));
    }

    int Screen() const { return platform::Screen::width(); }
    int ScreenHeight() const { return platform::Screen::height(); }

    std::string dataDir = MakeDataDir();
    platform::Engine engine{platform::EngineConfig{.seed = 1,
                                                   .dataPath = dataDir,
                                                   .headless = false,
                                                   .screenWidth = 540,
                                                   .screenHeight = 960}};
    app::FrontEnd front{engine};
};

}  // namespace window_test
