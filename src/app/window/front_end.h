#pragma once
// The desktop front end around one Engine: each frame it turns SDL events (keyboard, mouse,
// touch, game controllers, an input script) into input, steps the engine, gathers the draw
// data, draws the 3D pass and the UI into the play area of the window, and presents. It owns
// the window, the renderer, the controllers and the sound device; the engine belongs to the
// caller and must outlive it.
#include "app/window/controller_focus.h"
#include "app/window/draw_data.h"
#include "app/window/frame_builder.h"
#include "app/window/frame_stats.h"
#include "app/window/game_window.h"
#include "app/window/gamepads.h"
#include "app/window/gl_renderer.h"
#include "app/window/input_mapper.h"
#include "app/window/input_script.h"
#include "app/window/screen_layout.h"
#include "app/window/sound_device.h"
#include "app/window/ui_painter.h"

#include <cstdint>
#include <ctime>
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
    /// Called each frame once the window's events are in the input, before the engine steps:
    /// it may replace the input (a replay drives the game) and return false to hold the
    /// picture without stepping (a paused replay).
    using StepGate = std::function<bool(platform::InputState&)>;

    explicit FrontEnd(platform::Engine& engine);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    /// Opens the window, the renderer, the controllers and the sound device (silent when none
    /// opens), the frame log and the input script the options name. False when no window or
    /// GL context could be had.
    bool Open(const WindowOptions& options);
    /// Closes everything; remembers the window's size and place in the data folder when the
    /// options asked for it.
    void Close();

    /// One frame stepped by `dt` seconds. False once the player closed the window or the game
    /// asked to quit.
    bool Frame(float dt);
    /// Frames with measured, clamped times until quit (or options.maxFrames); the exit code.
    int Run();

    void SetWorldHook(WorldHook hook) { world_ = std::move(hook); }
    void SetUiHook(UiHook hook) { ui_ = std::move(hook); }
    void SetStepGate(StepGate gate) { gate_ = std::move(gate); }
    void SetOverUiTest(InputMapper::OverUiTest test) { mapper_.SetOverUiTest(std::move(test)); }
    /// Keeps a copy of the next finished frame (before the swap) in lastCapture().
    void RequestCapture() { captureNext_ = true; }
    const std::optional<Image>& lastCapture() const { return capture_; }
    /// Shows or hides the frame-time readout (F3 toggles it).
    void SetShowFps(bool show) { showFps_ = show; }
    bool showFps() const { return showFps_; }

    GameWindow& window() { return window_; }
    GlRenderer& glRenderer() { return renderer_; }
    SoundDevice& sound() { return sound_; }
    Gamepads& gamepads() { return gamepads_; }
    const InputMapper& mapper() const { return mapper_; }
    const ControllerFocus& focus() const { return focus_; }
    /// The focus ring is drawn (a controller was used last, and not to steer).
    bool focusShown() const { return focusShown_; }
    const ScreenLayout& layout() const { return layout_; }
    const FrameStats& stats() const { return stats_; }
    /// The main view of the last frame (the first view when no camera is the main one).
    const DrawData* mainView() const { return frame_.mainView(); }
    size_t viewCount() const { return frame_.viewCount(); }
    int frameCount() const { return frames_; }

private:
    void ApplyLayout();
    void HandleControllers();
    void Draw();
    void PaintOverlays(UiPainter& painter);
    void SyncJoystickWidget();

    platform::Engine& engine_;
    WindowOptions options_;
    GameWindow window_;
    GlRenderer renderer_;
    SoundDevice sound_;
    InputMapper mapper_;
    Gamepads gamepads_;
    ControllerFocus focus_;
    FrameBuilder frame_;
    ScreenLayout layout_;
    WorldHook world_;
    UiHook ui_;
    StepGate gate_;
    std::optional<InputScript> script_;
    FrameLog frameLog_;
    FrameStats stats_;
    bool showFps_ = false;
    bool focusShown_ = false;
    bool escapeHeld_ = false;
    bool audioAttached_ = false;
    bool hapticsAttached_ = false;
    bool captureNext_ = false;
    std::optional<Image> capture_;
    bool presentPending_ = false;  // a frame is drawn and waits to be shown
    int frames_ = 0;
    double scriptClock_ = 0;
    uint64_t lastFrameStart_ = 0;
    std::clock_t lastFrameCpu_ = 0;
};

/// Runs the desktop game: an engine for a window (not headless) on the data folder (with the
/// preference store opened there, when given), `boot` to register and load its scenes, then
/// frames until quit. Without --window the size and place remembered in the data folder are
/// used. The exit code.
int RunWindow(const WindowOptions& options, const std::string& dataPath,
              const std::function<void(platform::Engine&, FrontEnd&)>& boot,
              std::shared_ptr<platform::PrefStore> prefs = nullptr);

}  // namespace app
