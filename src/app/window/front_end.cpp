#include "app/window/front_end.h"

#include "app/window/frame_clock.h"
#include "app/window/mixer_audio_backend.h"
#include "app/window/world_overlay.h"
#include "platform/audio/audio_system.h"
#include "platform/core.h"
#include "platform/engine.h"
#include "platform/ui/image.h"
#include "platform/render/render_world.h"
#include "platform/scene.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_system.h"
#include "platform/log.h"
#include "platform/time.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

namespace app {

using platform::Log;

FrontEnd::FrontEnd(platform::Engine& engine) : engine_(engine) {}

const DrawData* FrontEnd::mainView() const {
    if (viewCount_ == 0) return nullptr;
    return &views_[mainView_ >= 0 ? static_cast<size_t>(mainView_) : 0];
}

FrontEnd::~FrontEnd() {
    Close();
}

bool FrontEnd::Open(const WindowOptions& options) {
    options_ = options;
    mapper_ = InputMapper(options.devKeys);
    // The floating joystick starts only where a press would not land on a widget.
    mapper_.SetOverUiTest([this](platform::vec2 p) {
        return engine_.hasScene() && engine_.ui().IsPointerOverUI(p);
    });
    if (!window_.Open(options)) return false;
    if (!renderer_.Init()) Log::Error("window: the 3D renderer is off; only the UI draws");
    sound_.Open();
    // Sources play through the mixer from here on (silently, on the same clock, without a
    // device).
    engine_.audio().SetBackend(std::make_unique<MixerAudioBackend>(sound_));
    audioAttached_ = true;
    mapper_.SetScreenSize(window_.width(), window_.height(), engine_.input());
    return true;
}

void FrontEnd::Close() {
    if (window_.isOpen()) renderer_.Shutdown();  // GL objects go while their context lives
    if (audioAttached_) {
        engine_.audio().SetBackend(nullptr);  // the mixer backend must not outlive the device
        audioAttached_ = false;
    }
    sound_.Close();
    window_.Close();
}

bool FrontEnd::Frame(float dt) {
    if (!window_.isOpen()) return false;
    platform::InputState& input = engine_.input();
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!mapper_.Handle(e, input)) running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            window_.RefreshSize();
            mapper_.SetScreenSize(window_.width(), window_.height(), input);
        }
    }
    SyncJoystickWidget();
    mapper_.Finish(input);
    engine_.Step(dt);
    Draw();
    ++frames_;
    return running && !platform::Application::quitRequested();
}

// The scene's joystick widget sets the stick's reach and shows the thumb where it is.
void FrontEnd::SyncJoystickWidget() {
    platform::Joystick* widget =
        engine_.hasScene() ? engine_.scene().FindObjectOfType<platform::Joystick>() : nullptr;
    FloatingJoystick& stick = mapper_.joystick();
    stick.SetRadiusOverride(widget ? widget->radiusPixels() : 0);
    if (!widget) return;
    if (stick.active())
        widget->ShowThumb(stick.origin(), stick.thumb());
    else if (widget->thumbShown())
        widget->HideThumb();
}

void FrontEnd::Draw() {
    const int w = window_.width(), h = window_.height();
    if (world_) {
        if (views_.empty()) views_.emplace_back();
        DrawData& v = views_[0];
        v.Clear();
        v.view.viewport = platform::vec4(0, 0, w, h);
        v.view.screenHeight = static_cast<float>(h);
        world_(v);
        v.view.viewport = platform::vec4(0, 0, w, h);
        v.view.screenHeight = static_cast<float>(h);
        viewCount_ = 1;
        mainView_ = 0;
    } else {
        viewCount_ = collector_.Collect(engine_, w, h, views_);
        mainView_ = collector_.mainView();
    }
    // Cameras need not cover the whole screen, nor clear it: start from a dark frame.
    glViewport(0, 0, w, h);
    glClearColor(0.06f, 0.07f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < viewCount_; ++i) renderer_.Draw(views_[i]);

    window_.BeginUi();
    UiPainter painter(*ImGui::GetBackgroundDrawList(), window_.fonts(),
                      platform::vec2(static_cast<float>(w), static_cast<float>(h)));
    const platform::UIDrawList* ui = engine_.hasScene() ? &engine_.ui().BuildDrawList() : nullptr;
    if (const DrawData* main = mainView()) {
        if (ui) canvases_.PaintWorldCanvases(painter, *ui, main->view);
        DrawWorldOverlay(painter, *main, overlayScratch_);
    }
    if (ui) canvases_.PaintScreenCanvases(painter, *ui, engine_.render().uiParticleEffects());
    if (ui_) ui_(painter);
    // The scene's joystick widget draws the stick itself when it has visuals.
    platform::Joystick* widget =
        engine_.hasScene() ? engine_.scene().FindObjectOfType<platform::Joystick>() : nullptr;
    if (!widget || !widget->background) painter.Joystick(mapper_.joystick());
    window_.EndUi();
    if (captureNext_) {
        capture_ = window_.Capture();
        captureNext_ = false;
    }
    window_.Present();
}

int FrontEnd::Run() {
    FrameClock clock;
    for (;;) {
        float dt = clock.Tick();
        bool last = options_.maxFrames > 0 && frames_ + 1 >= options_.maxFrames;
        bool shoot = !options_.screenshotPath.empty() && frames_ + 1 == options_.screenshotFrame;
        if (shoot) RequestCapture();
        bool running = Frame(dt);
        if (shoot && capture_ && !WritePng(*capture_, options_.screenshotPath)) return 1;
        if (!running || last) break;
        clock.Pace(platform::Application::targetFrameRate());
    }
    return 0;
}

int RunWindow(const WindowOptions& options, const std::string& dataPath,
              const std::function<void(platform::Engine&, FrontEnd&)>& boot) {
    platform::EngineConfig config;
    config.headless = false;
    config.dataPath = dataPath;
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    config.seed = static_cast<uint64_t>(SDL_GetPerformanceCounter());
    platform::Engine engine(config);
    int code = 1;
    {
        FrontEnd front(engine);
        if (front.Open(options)) {
            if (boot) boot(engine, front);
            code = front.Run();
        }
        engine.Shutdown();
    }
    return code;
}

}  // namespace app
