#include "app/window/front_end.h"

#include "app/window/frame_clock.h"
#include "app/window/gl.h"
#include "app/window/mixer_audio_backend.h"
#include "app/window/window_memory.h"
#include "platform/audio/audio_system.h"
#include "platform/core.h"
#include "platform/files/files.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_system.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace app {

using platform::Log;
using platform::vec2;
using platform::vec4;

namespace {

constexpr vec4 kWindowClear{0.06f, 0.07f, 0.09f, 1};
// A haptic selection pulse on a controller: short and light.
constexpr float kRumbleStrength = 0.35f;
constexpr int kRumbleMilliseconds = 60;

double MillisecondsBetween(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

/// A view as the window draws it: moved to the play area's place, and a view that spans the
/// play area's width widened over a pillarboxed window's sides (the same pixels in the
/// middle, more of the world at the sides). `shadowScale` is how far the shadow map stretches.
ViewSetup PlaceView(const ViewSetup& v, const ScreenLayout& l, float& shadowScale) {
    ViewSetup out = v;
    const float bottom = static_cast<float>(l.windowHeight - l.playY - l.playHeight);
    out.viewport.x += static_cast<float>(l.playX);
    out.viewport.y += bottom;
    out.screenHeight = static_cast<float>(l.windowHeight);
    shadowScale = 1;
    const bool fullWidth =
        v.viewport.x <= 0.5f && v.viewport.z >= static_cast<float>(l.playWidth) - 0.5f;
    if (l.pillarboxed() && fullWidth) {
        const float k = l.widening();
        platform::mat4 narrow(1);
        narrow[0][0] = 1 / k;
        out.projection = narrow * v.projection;
        out.viewport.x = 0;
        out.viewport.z = static_cast<float>(l.windowWidth);
        shadowScale =
            std::max(1.f, k * static_cast<float>(l.playWidth) / static_cast<float>(l.playHeight));
    }
    return out;
}

}  // namespace

FrontEnd::FrontEnd(platform::Engine& engine) : engine_(engine) {}

FrontEnd::~FrontEnd() {
    Close();
}

bool FrontEnd::Open(const WindowOptions& options) {
    options_ = options;
    showFps_ = options.showFps;
    mapper_ = InputMapper(options.devKeys);
    // The floating joystick starts only where a press would not land on a widget.
    mapper_.SetOverUiTest(
        [this](platform::vec2 p) { return engine_.hasScene() && engine_.ui().IsPointerOverUI(p); });
    if (!window_.Open(options)) return false;
    if (!renderer_.Init(options.quality, window_.samples()))
        Log::Error("window: the 3D renderer is off; only the UI draws");
    // Low quality keeps the shadow map for the arena and gives characters contact shadows.
    frame_.SetBlobShadows(renderer_.quality() == Quality::Low);
    sound_.Open();
    // Sources play through the mixer from here on (silently, on the same clock, without a
    // device).
    engine_.audio().SetBackend(std::make_unique<MixerAudioBackend>(sound_));
    audioAttached_ = true;
    if (gamepads_.Open()) {
        // Haptic pulses (only given while vibration is on) rumble the controller in use.
        platform::Haptics::SetBackend([this](platform::HapticPulse) {
            gamepads_.Rumble(kRumbleStrength, kRumbleMilliseconds);
        });
        hapticsAttached_ = true;
    }
    if (!options.frameLogPath.empty()) frameLog_.Open(options.frameLogPath);
    if (!options.inputScriptPath.empty()) script_ = InputScript::Load(options.inputScriptPath);
    ApplyLayout();
    return true;
}

void FrontEnd::Close() {
    if (window_.isOpen() && options_.rememberPlace && !window_.fullscreen()) {
        const auto [w, h] = window_.windowSize();
        const auto [x, y] = window_.position();
        WindowMemory::Save(platform::Files::DataFolder(), WindowPlace{w, h, x, y});
    }
    if (window_.isOpen()) renderer_.Shutdown();  // GL objects go while their context lives
    if (audioAttached_) {
        engine_.audio().SetBackend(nullptr);  // the mixer backend must not outlive the device
        audioAttached_ = false;
    }
    if (hapticsAttached_) {
        platform::Haptics::SetBackend(nullptr);
        hapticsAttached_ = false;
    }
    frameLog_.Close();
    gamepads_.Close();
    sound_.Close();
    window_.Close();
}

void FrontEnd::ApplyLayout() {
    window_.RefreshSize();
    layout_ = ScreenLayout::For(window_.width(), window_.height());
    mapper_.SetLayout(layout_, engine_.input());
    mapper_.SetPixelRatio(window_.pixelRatio());
}

// The controller's buttons: B and Start are the back key (Escape), which pauses in play,
// resumes and closes screens; the d-pad moves the focus and A presses the focused control.
void FrontEnd::HandleControllers() {
    platform::InputState& input = engine_.input();
    using B = Gamepads::Button;
    const bool escape = gamepads_.held(B::B) || gamepads_.held(B::Start);
    if (escape != escapeHeld_) mapper_.ControllerKey(platform::Key::Escape, escape, input);
    escapeHeld_ = escape;
    const vec2 stick = gamepads_.stick();
    mapper_.SetControllerStick(stick);
    if (gamepads_.count() == 0) {
        focus_.Clear();
        focusShown_ = false;
        return;
    }
    // Steering hides the ring; a d-pad or face button brings it back.
    if (stick != vec2(0)) focusShown_ = false;
    const vec2 moves[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    const B pads[] = {B::Up, B::Down, B::Left, B::Right};
    bool pressedAny =
        gamepads_.pressed(B::A) || gamepads_.pressed(B::B) || gamepads_.pressed(B::Start);
    focus_.Refresh(engine_, layout_.playWidth, layout_.playHeight);
    for (int i = 0; i < 4; ++i)
        if (gamepads_.pressed(pads[i])) {
            // The first press shows where the focus is; the next ones move it.
            if (focusShown_) focus_.Move(moves[i]);
            pressedAny = true;
        }
    if (gamepads_.pressed(B::A))
        if (const ControllerFocus::Control* c = focus_.focused())
            mapper_.ControllerPress(c->pressPoint, input);
    if (gamepads_.released(B::A)) mapper_.ControllerRelease(input);
    if (pressedAny) focusShown_ = true;
}

bool FrontEnd::Frame(float dt) {
    if (!window_.isOpen()) return false;
    const uint64_t start = SDL_GetPerformanceCounter();
    const std::clock_t cpu = std::clock();
    FrameTimes times;
    times.frameMs = lastFrameStart_ ? MillisecondsBetween(lastFrameStart_, start) : 0;
    times.cpuMs = lastFrameStart_ ? 1000.0 * static_cast<double>(cpu - lastFrameCpu_) /
                                        static_cast<double>(CLOCKS_PER_SEC)
                                  : 0;
    lastFrameStart_ = start;
    lastFrameCpu_ = cpu;

    platform::InputState& input = engine_.input();
    if (script_) script_->Play(scriptClock_, layout_.windowWidth, layout_.windowHeight);
    scriptClock_ += dt;
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (gamepads_.Handle(e)) continue;
        if (!mapper_.Handle(e, input)) running = false;
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplyLayout();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) showFps_ = !showFps_;
                focusShown_ = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_FINGERDOWN:
                focusShown_ = false;
                break;
            default:
                break;
        }
    }
    HandleControllers();
    gamepads_.EndFrame();
    SyncJoystickWidget();
    mapper_.Finish(input);
    const uint64_t stepStart = SDL_GetPerformanceCounter();
    if (!gate_ || gate_(input)) engine_.Step(dt);
    const uint64_t stepEnd = SDL_GetPerformanceCounter();
    Draw();
    times.stepMs = MillisecondsBetween(stepStart, stepEnd);
    times.drawMs = MillisecondsBetween(stepEnd, SDL_GetPerformanceCounter());
    renderer_.AdaptRenderScale(times.drawMs);
    ++frames_;
    if (frames_ > 1) {
        stats_.Add(times);
        const DrawData* main = mainView();
        frameLog_.Write(times, {main ? main->instanceCount() : 0, renderer_.renderScale(),
                                renderer_.frameDrawCalls(), renderer_.frameVertices()});
    }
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
    // The last frame is shown only now, after this frame's step: the GL driver worked on it
    // meanwhile (a software rasteriser finishes it on its own threads while the game steps).
    if (presentPending_) window_.Present();
    presentPending_ = false;
    const ScreenLayout& l = layout_;
    frame_.BuildViews(engine_, l.playWidth, l.playHeight, world_, l.widening());
    // Cameras need not cover the whole screen, nor clear it: start from a dark frame.
    renderer_.BeginFrame(l.windowWidth, l.windowHeight, kWindowClear);
    for (size_t i = 0; i < frame_.viewCount(); ++i) {
        float shadowScale = 1;
        const ViewSetup placed = PlaceView(frame_.view(i).view, l, shadowScale);
        renderer_.Draw(frame_.view(i), placed, shadowScale);
    }
    renderer_.EndFrame();

    window_.BeginUi(l);
    const vec2 play(static_cast<float>(l.playWidth), static_cast<float>(l.playHeight));
    UiPainter painter(*ImGui::GetBackgroundDrawList(), window_.fonts(), play);
    frame_.PaintUi(painter, engine_, ui_, mapper_.joystick());
    PaintOverlays(painter);
    window_.EndUi();

    if (captureNext_) {
        capture_ = window_.Capture();
        captureNext_ = false;
    }
    window_.Submit();
    presentPending_ = true;
}

// Over the game's UI: the sides of a pillarboxed window dimmed, the focus ring and the frame
// readout.
void FrontEnd::PaintOverlays(UiPainter& painter) {
    const ScreenLayout& l = layout_;
    ImDrawList& dl = painter.drawList();
    // Window pixels, relative to the play area's top-left (where ImGui's origin is).
    const ImVec2 windowMin(-static_cast<float>(l.playX), -static_cast<float>(l.playY));
    const ImVec2 windowMax(windowMin.x + static_cast<float>(l.windowWidth),
                           windowMin.y + static_cast<float>(l.windowHeight));
    const float playW = static_cast<float>(l.playWidth), playH = static_cast<float>(l.playHeight);
    dl.PushClipRect(windowMin, windowMax, false);
    if (l.pillarboxed()) {
        // The backdrop at the sides recedes behind the play area: darker toward the edges.
        const ImU32 edge = IM_COL32(8, 10, 16, 150), inner = IM_COL32(8, 10, 16, 40);
        dl.AddRectFilledMultiColor(windowMin, ImVec2(0, windowMax.y), edge, inner, inner, edge);
        dl.AddRectFilledMultiColor(ImVec2(playW, windowMin.y), windowMax, inner, edge, edge, inner);
    }
    if (focusShown_)
        if (const ControllerFocus::Control* c = focus_.focused()) {
            const float u = painter.unit();
            const float t = static_cast<float>(SDL_GetTicks() % 1000) / 1000.f;
            const float glow = 0.8f + 0.2f * std::sin(t * 6.2831853f);
            ImVec2 min(c->rect.x, playH - (c->rect.y + c->rect.height));
            ImVec2 max(c->rect.x + c->rect.width, playH - c->rect.y);
            const bool wholeScreen = c->rect.width * c->rect.height > 0.6f * playW * playH;
            const float pad = wholeScreen ? -10 * u : 6 * u;
            min = ImVec2(std::max(min.x - pad, 2.f), std::max(min.y - pad, 2.f));
            max = ImVec2(std::min(max.x + pad, playW - 2), std::min(max.y + pad, playH - 2));
            const float round = std::min(max.x - min.x, max.y - min.y) * 0.2f;
            const float r = wholeScreen ? 24 * u : std::min(round, 40 * u);
            dl.AddRect(min, max, ToImColor(vec4(0, 0, 0, 0.5f)), r, 0, 11 * u);
            dl.AddRect(min, max, ToImColor(vec4(1, 0.88f, 0.2f, glow)), r, 0, 6 * u);
        }
    if (showFps_) {
        const float px = 16;
        const ImVec2 at(windowMin.x + 8, windowMin.y + 8);
        const std::string a = stats_.FirstLine(), b = stats_.SecondLine();
        const ImVec2 sa = UiPainter::MeasureText(painter.fonts(), a, px);
        const ImVec2 sb = UiPainter::MeasureText(painter.fonts(), b, px);
        dl.AddRectFilled(ImVec2(at.x - 4, at.y - 3),
                         ImVec2(at.x + std::max(sa.x, sb.x) + 4, at.y + sa.y + sb.y + 5),
                         IM_COL32(0, 0, 0, 150), 4);
        painter.Text(at, a, px, vec4(1));
        painter.Text(ImVec2(at.x, at.y + sa.y + 2), b, px, vec4(0.8f, 0.9f, 1, 1));
    }
    dl.PopClipRect();
}

int FrontEnd::Run() {
    FrameClock clock;
    for (;;) {
        float dt = clock.Tick();
        bool last = options_.maxFrames > 0 && frames_ + 1 >= options_.maxFrames;
        const bool byTime = options_.screenshotSeconds >= 0;
        bool shoot =
            !options_.screenshotPath.empty() && (byTime ? scriptClock_ >= options_.screenshotSeconds
                                                        : frames_ + 1 == options_.screenshotFrame);
        if (shoot) RequestCapture();
        if (shoot && byTime) last = true;
        bool running = Frame(dt);
        if (shoot && capture_ && !WritePng(*capture_, options_.screenshotPath)) return 1;
        if (!running || last) break;
        clock.Pace(platform::Application::targetFrameRate());
    }
    return 0;
}

int RunWindow(const WindowOptions& given, const std::string& dataPath,
              const std::function<void(platform::Engine&, FrontEnd&)>& boot,
              std::shared_ptr<platform::PrefStore> prefs) {
    WindowOptions options = given;
    options.rememberPlace = true;
    if (std::optional<WindowPlace> place = WindowMemory::Load(dataPath)) {
        if (!options.sizeGiven) {
            options.width = place->width;
            options.height = place->height;
        }
        options.x = place->x;
        options.y = place->y;
    }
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
