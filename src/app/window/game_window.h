#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy), vsync,
// and Dear ImGui on the SDL and OpenGL3 backends for the UI layer. Resizable to any shape from
// kMinimumSide up. Works under SDL_VIDEODRIVER=offscreen with no display server.
#include "app/window/font_set.h"
#include "app/window/screen_layout.h"
#include "app/window/screenshot.h"
#include "app/window/window_options.h"

#include <string>
#include <utility>

struct SDL_Window;
struct ImGuiContext;

namespace app {

class GameWindow {
public:
    /// The smallest width and height the window can be given.
    static constexpr int kMinimumSide = 200;
    /// The most threads a software rasteriser (Mesa's llvmpipe) is given unless high quality
    /// is asked for or its own setting (LP_NUM_THREADS) says otherwise.
    static constexpr int kSoftwareRasterThreads = 4;

    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Opens the window, the GL context and ImGui; false (logged) on any failure, with
    /// everything opened so far closed again.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    /// Starts an ImGui frame (after the 3D pass, before the UI is painted) whose screen is the
    /// layout's play area: the UI paints in play-area pixels from its top-left.
    void BeginUi(const ScreenLayout& layout);
    /// Draws the ImGui frame onto the back buffer, at the play area's place in the window.
    void EndUi();
    /// Hands everything drawn so far to the GL driver without waiting for it.
    void Submit();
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
    /// Multisampling of the window's own framebuffer (0: none; the renderer may multisample
    /// a target of its own instead).
    int samples() const { return samples_; }
    const std::string& glVersion() const { return glVersion_; }
    /// The GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)", ...).
    const std::string& rendererName() const { return rendererName_; }
    /// Position of the window on the desktop and its size in window units (as SDL counts).
    std::pair<int, int> position() const;
    std::pair<int, int> windowSize() const;
    bool fullscreen() const;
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
    ScreenLayout uiLayout_;
    FontSet fonts_;
    std::string glVersion_, rendererName_;
};

}  // namespace app
