#pragma once
// The desktop front end around one Engine: each frame it turns SDL events into input, steps the
// engine, gathers the draw data, draws the 3D pass and the UI, and presents. It owns the
// window, the renderer and the sound device; the engine belongs to the caller and must outlive
// it.
#include "app/window/draw_data.h"
#include "app/window/frame_builder.h"
#include "app/window/game_window.h"
#include "app/window/gl_renderer.h"
#include "app/window/input_mapper.h"
#include "app/window/sound_device.h"
#include "app/window/ui_painter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
class PrefStore;
}  // namespace platform

namespace app {

class FrontEnd {
public:
    using WorldHook = FrameBuilder::WorldHook;
    using UiHook = FrameBuilder::UiHook;

    explicit FrontEnd(platform::Engine& engine);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    /// Opens the window, the renderer and the sound device (silent when none opens). False
    /// when no window or GL context could be had.
    bool Open(const WindowOptions& options);
    void Close();

    /// One frame stepped by `dt` seconds. False once the player closed the window or the game
    /// asked to quit.
    bool Frame(float dt);
    /// Frames with measured, clamped times until quit (or options.maxFrames); the exit code.
    int Run();

    void SetWorldHook(WorldHook hook) { world_ = std::move(hook); }
    void SetUiHook(UiHook hook) { ui_ = std::move(hook); }
    void SetOverUiTest(InputMapper::OverUiTest test) { mapper_.SetOverUiTest(std::move(test)); }
    /// Keeps a copy of the next finished frame (before the swap) in lastCapture().
    void RequestCapture() { captureNext_ = true; }
    const std::optional<Image>& lastCapture() const { return capture_; }

    GameWindow& window() { return window_; }
    GlRenderer& glRenderer() { return renderer_; }
    SoundDevice& sound() { return sound_; }
    const InputMapper& mapper() const { return mapper_; }
    /// The main view of the last frame (the first view when no camera is the main one).
    const DrawData* mainView() const { return frame_.mainView(); }
    size_t viewCount() const { return frame_.viewCount(); }
    int frameCount() const { return frames_; }

private:
    void Draw();
    void SyncJoystickWidget();

    platform::Engine& engine_;
    WindowOptions options_;
    GameWindow window_;
    GlRenderer renderer_;
    SoundDevice sound_;
    InputMapper mapper_;
    FrameBuilder frame_;
    WorldHook world_;
    UiHook ui_;
    bool audioAttached_ = false;
    bool captureNext_ = false;
    std::optional<Image> capture_;
    int frames_ = 0;
};

/// Runs the desktop game: an engine for a window (not headless) on the data folder (with the
/// preference store opened there, when given), `boot` to register and load its scenes, then
/// frames until quit. The exit code.
int RunWindow(const WindowOptions& options, const std::string& dataPath,
              const std::function<void(platform::Engine&, FrontEnd&)>& boot,
              std::shared_ptr<platform::PrefStore> prefs = nullptr);

}  // namespace app
