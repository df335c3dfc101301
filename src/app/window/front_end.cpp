#include "app/window/front_end.h"

#include "app/window/frame_clock.h"
#include "app/window/mixer_audio_backend.h"
#include "app/window/world_overlay.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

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
    mapper_.Finish(input);
    engine_.Step(dt);
    Draw();
    ++frames_;
    return running && !platform::Application::quitRequested();
}

void FrontEnd::Draw() {
    const int w = window_.width(), h = window_.height();
    list_.Clear();
    list_.view.viewport = platform::vec4(0, 0, w, h);
    if (world_) world_(list_);
    list_.view.viewport = platform::vec4(0, 0, w, h);
    renderer_.Draw(list_, w, h);

    window_.BeginUi();
    UiPainter painter(*ImGui::GetBackgroundDrawList(), window_.fonts(),
                      platform::vec2(static_cast<float>(w), static_cast<float>(h)));
    DrawWorldOverlay(painter, list_, overlayScratch_);
    if (ui_) ui_(painter);
    painter.Joystick(mapper_.joystick());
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
