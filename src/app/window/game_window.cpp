#include "app/window/game_window.h"

#include "app/window/gl.h"
#include "app/window/shaders.h"
#include "platform/log.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace app {

using platform::Log;

namespace {
#if LOOTWAVE_GLES
constexpr const char* kGlName = "OpenGL ES 3.0";
#else
constexpr const char* kGlName = "OpenGL 3.3 core";
#endif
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
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // The canvas's backing store at the device's pixel ratio, so a phone's screen stays sharp.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    // 4x multisampling smooths the silhouettes that carry the look; a driver that refuses it
    // gets a plain framebuffer.
    for (int samples : {4, 0}) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
        if (gl_) {
            samples_ = samples;
            break;
        }
        if (window_) SDL_DestroyWindow(window_), window_ = nullptr;
    }
    if (!gl_) {
        Log::Error("window: no {}x{} window with an {} context: {}", o.width, o.height, kGlName,
                   SDL_GetError());
        Close();
        return false;
    }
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
    RefreshSize();
    Log::Info("window: {}x{} on {} ({}, OpenGL {}, vsync {}, {}x multisampling)", width_, height_,
              SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?",
              renderer ? renderer : "?", glVersion_, vsync_ ? "on" : "off", samples_);
#if !LOOTWAVE_GLES
    if (samples_ > 0) glEnable(GL_MULTISAMPLE);  // always on in OpenGL ES
#endif

    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    fonts_.Load(*io.Fonts);
    imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    imguiGl_ = imguiSdl_ && ImGui_ImplOpenGL3_Init(shaders::kVersionLine);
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

void GameWindow::BeginUi() {
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI is painted in drawable pixels, whatever the window's units are.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
}

void GameWindow::EndUi() {
    ImGui::Render();
    glViewport(0, 0, width_, height_);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void GameWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace app
