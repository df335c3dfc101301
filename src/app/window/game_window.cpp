#include "app/window/game_window.h"

#include "app/window/gl.h"
#include "app/window/shaders.h"
#include "platform/log.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace app {

using platform::Log;

namespace {

// A remembered place is used only while the window's top-left corner lands on a display that
// is there now (a monitor may have been unplugged since).
bool OnSomeDisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0 && x >= r.x && y >= r.y && x < r.x + r.w - 32 &&
            y < r.y + r.h - 32)
            return true;
    }
    return false;
}

}  // namespace

GameWindow::~GameWindow() {
    Close();
}

bool GameWindow::Open(const WindowOptions& o) {
    Close();
    // Touches arrive as finger events; SDL must not also fake mouse events from them (or a
    // mouse as a touch), or one press would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
#if !defined(__EMSCRIPTEN__)
    // Mesa's software rasteriser starts a thread per core. The low frame it draws is bound by
    // its vertex work, and past a few threads binning a 540 x 960 frame across them costs more
    // than they give (a 100-enemy frame on 15 cores: 13 ms with all of them, 11 ms with four);
    // high quality's multisampled pixels want them all. Only read by that driver, and only when
    // not set already.
    if (o.quality != Quality::High) {
        const int rasterThreads = std::clamp(SDL_GetCPUCount(), 1, kSoftwareRasterThreads);
        setenv("LP_NUM_THREADS", std::to_string(rasterThreads).c_str(), 0);
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("window: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    sdlVideo_ = true;
#if LOOTWAVE_GLES
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Asked for high quality, the window itself is multisampled (4x, or none when the driver
    // refuses), as the game always drew. Otherwise the renderer multisamples its own 3D target
    // once it knows the quality (auto: high on a GPU), which a software rasteriser, drawn at
    // low quality, never pays for.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // The canvas's backing store at the device's pixel ratio, so a phone's screen stays sharp.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    int x = static_cast<int>(SDL_WINDOWPOS_CENTERED), y = x;
    if (o.x && o.y && OnSomeDisplay(*o.x, *o.y)) x = *o.x, y = *o.y;
    const std::initializer_list<int> tries = {4, 0}, single = {0};
    for (int samples : o.quality == Quality::High ? tries : single) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height, flags);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
        if (gl_) {
            samples_ = samples;
            break;
        }
        if (window_) SDL_DestroyWindow(window_), window_ = nullptr;
    }
    if (!gl_) {
        Log::Error("window: no {}x{} window with an OpenGL 3.3 core context: {}", o.width, o.height,
                   SDL_GetError());
        Close();
        return false;
    }
#ifdef GL_MULTISAMPLE  // desktop GL only: OpenGL ES multisamples whenever the surface does
    if (samples_ > 0) glEnable(GL_MULTISAMPLE);
#endif
    SDL_SetWindowMinimumSize(window_, kMinimumSide, kMinimumSide);
    SDL_GL_MakeCurrent(window_, gl_);
#if !LOOTWAVE_GLES
    if (epoxy_gl_version() < 33) {
        Log::Error("window: OpenGL 3.3 needed, the driver gives {}.{}", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        Close();
        return false;
    }
#endif
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glVersion_ = version ? version : "?";
    rendererName_ = renderer ? renderer : "?";
    RefreshSize();
    Log::Info("window: {}x{} on {} ({}, OpenGL {}, vsync {}, {}x multisampling)", width_, height_,
              SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", rendererName_,
              glVersion_, vsync_ ? "on" : "off", samples_);

    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    fonts_.Load(*io.Fonts, FontSet::Locate(base));
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    imguiGl_ = imguiSdl_ && ImGui_ImplOpenGL3_Init(shaders::kGlslVersion);
    if (!imguiGl_) {
        Log::Error("window: Dear ImGui did not start on this GL context");
        Close();
        return false;
    }
    return true;
}

void GameWindow::Close() {
    if (imgui_) {
        ImGui::SetCurrentContext(imgui_);
        if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
        if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(imgui_);
        imgui_ = nullptr;
        imguiGl_ = imguiSdl_ = false;
    }
    if (gl_) SDL_GL_DeleteContext(gl_), gl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_), window_ = nullptr;
    if (sdlVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlVideo_ = false;
    }
}

void GameWindow::RefreshSize() {
    if (!window_) return;
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    pixelRatio_ = w > 0 && width_ > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.f;
}

void GameWindow::BeginUi(const ScreenLayout& layout) {
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui's screen is the play area; EndUi moves it to its place in the window.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(layout.playWidth), static_cast<float>(layout.playHeight));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    uiLayout_ = layout;
    ImGui::NewFrame();
}

void GameWindow::EndUi() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // The backend maps [DisplayPos, DisplayPos + DisplaySize] onto the whole framebuffer: a
    // negative position shifts what was drawn in play-area pixels (clip rectangles included)
    // to the play area's place.
    data->DisplayPos =
        ImVec2(-static_cast<float>(uiLayout_.playX), -static_cast<float>(uiLayout_.playY));
    data->DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    data->FramebufferScale = ImVec2(1, 1);
    glViewport(0, 0, width_, height_);
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

std::pair<int, int> GameWindow::position() const {
    int x = 0, y = 0;
    if (window_) SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

std::pair<int, int> GameWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

bool GameWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GameWindow::Submit() {
    glFlush();
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace app
