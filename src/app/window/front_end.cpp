#include "app/window/front_end.h"

#include "app/window/frame_clock.h"
#include "app/window/mixer_audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/core.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_system.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

namespace app {

using platform::Log;

FrontEnd::FrontEnd(platform::Engine& engine) : engine_(engine) {}

FrontEnd::~FrontEnd() {
    Close();
}

bool FrontEnd::Open(const WindowOptions& options) {
    options_ = options;
    mapper_ = InputMapper(options.devKeys);
    // The floating joystick starts only where a press would not land on a widget.
    mapper_.SetOverUiTest(
        [this](platform::vec2 p) { return engine_.hasScene() && engine_.ui().IsPointerOverUI(p); });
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
    frame_.BuildViews(engine_, w, h, world_);
    // Cameras need not cover the whole screen, nor clear it: start from a dark frame.
    glViewport(0, 0, w, h);
    glClearColor(0.06f, 0.07f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < frame_.viewCount(); ++i) renderer_.Draw(frame_.view(i));

    window_.BeginUi();
    UiPainter painter(*ImGui::GetBackgroundDrawList(), window_.fonts(),
                      platform::vec2(static_cast<float>(w), static_cast<float>(h)));
    frame_.PaintUi(painter, engine_, ui_, mapper_.joystick());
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
              const std::function<void(platform::Engine&, FrontEnd&)>& boot,
              std::shared_ptr<platform::PrefStore> prefs) {
    platform::EngineConfig config;
    config.headless = false;
    config.dataPath = dataPath;
    config.prefStore = std::move(prefs);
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
