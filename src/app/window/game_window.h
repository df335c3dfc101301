#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy), vsync,
// and Dear ImGui on the SDL and OpenGL3 backends for the UI layer. Works under
// SDL_VIDEODRIVER=offscreen with no display server.
#include "app/window/font_set.h"
#include "app/window/screenshot.h"
#include "app/window/window_options.h"

#include <string>

struct SDL_Window;
struct ImGuiContext;

namespace app {

class GameWindow {
public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Opens the window, the GL context and ImGui; false (logged) on any failure, with
    /// everything opened so far closed again.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    /// Starts an ImGui frame (after the 3D pass, before the UI is painted).
    void BeginUi();
    /// Draws the ImGui frame onto the back buffer.
    void EndUi();
    /// Shows the back buffer.
    void Present();
    /// The back buffer as it stands (call before Present).
    Image Capture() const { return ReadFramebuffer(width_, height_); }

    /// Drawable size in pixels; refreshed by OnResize and at each BeginUi.
    int width() const { return width_; }
    int height() const { return height_; }
    void RefreshSize();
    /// Drawable pixels per window unit: 1 on most desktops, the device's pixel ratio on a
    /// high-density screen (a phone's browser).
    float pixelRatio() const { return pixelRatio_; }
    const FontSet& fonts() const { return fonts_; }
    bool vsync() const { return vsync_; }
    /// Multisampling of the window's framebuffer (0: none).
    int samples() const { return samples_; }
    const std::string& glVersion() const { return glVersion_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    ImGuiContext* imgui_ = nullptr;
    bool sdlVideo_ = false, imguiSdl_ = false, imguiGl_ = false;
    bool vsync_ = false;
    int samples_ = 0;
    int width_ = 0, height_ = 0;
    float pixelRatio_ = 1;
    FontSet fonts_;
    std::string glVersion_;
};

}  // namespace app
