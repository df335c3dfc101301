/*
 * Runs a small frame loop of its own that shows one message until the player dismisses it or the
 * frame limits in the options end it. The reason is first turned into a sentence, then a window is
 * opened, and every frame polls events, clears, lays out the screen and paints between BeginUi and
 * EndUi. The caller's exit code comes back unchanged on every path, so the result says nothing
 * about how the notice ended.
 */
#include "app/window/startup_notice.h"

#include "app/window/frame_clock.h"
#include "app/window/game_window.h"
#include "app/window/gl.h"
#include "app/window/screen_layout.h"
#include "platform/log.h"

#include <SDL2/SDL.h>
#include <imgui.h>

#include <algorithm>

namespace app {

namespace {

// A press in the first moments is most likely the one that started the game.
constexpr int kIgnoredFrames = 30;

// Sizes follow the layout's width with a floor for small windows: at 540 wide the margin is 43.2,
// the heading 37.8 and the body 21.6 pixels.
void Paint(const GameWindow& window, const ScreenLayout& layout, const std::string& text) {
    const float w = static_cast<float>(layout.playWidth);
    const float h = static_cast<float>(layout.playHeight);
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    list.AddRectFilled(ImVec2(0, 0), ImVec2(w, h), IM_COL32(16, 18, 24, 255));
    const float margin = w * 0.08f;
    const float wrap = w - 2 * margin;

    ImFont* title = window.fonts().Pick(std::max(24.f, w * 0.07f));
    ImFont* body = window.fonts().Pick(std::max(16.f, w * 0.04f));
    const float titleSize = std::max(24.f, w * 0.07f);
    const float bodySize = std::max(16.f, w * 0.04f);
    const char* heading = "LootWave cannot start";
    const char* hint = "Press any key or close the window.";
    // Measured with the same size and wrap width as the drawing below, so the heights that advance
    // y match the wrapped lines.
    const ImVec2 headingSize = title->CalcTextSizeA(titleSize, wrap, wrap, heading);
    const ImVec2 textSize = body->CalcTextSizeA(bodySize, wrap, wrap, text.c_str());
    // Leaves 40% of the spare height above the block; a text too tall for the screen starts at the
    // margin instead of above the top edge.
    float y = std::max(margin, (h - headingSize.y - textSize.y - 3 * bodySize) * 0.4f);
    list.AddText(title, titleSize, ImVec2(margin, y), IM_COL32(255, 214, 90, 255), heading, nullptr,
                 wrap);
    y += headingSize.y + bodySize;
    list.AddText(body, bodySize, ImVec2(margin, y), IM_COL32(236, 238, 244, 255), text.c_str(),
                 nullptr, wrap);
    y += textSize.y + 2 * bodySize;
    list.AddText(body, bodySize * 0.8f, ImVec2(margin, y), IM_COL32(150, 156, 170, 255), hint,
                 nullptr, wrap);
}

}  // namespace

int ShowStartupNotice(const WindowOptions& options, const std::string& reason, int exitCode) {
    // The reason is worded to follow "lootwave: " on a terminal; here it stands alone.
    std::string text = reason;
    // Only ASCII letters are raised, by their fixed distance of 32: 'd' (100) becomes 'D' (68).
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    if (!text.empty() && text.back() != '.') text += '.';
    GameWindow window;
    if (!window.Open(options)) return exitCode;
    FrameClock clock;
    for (int frame = 1;; ++frame) {
        clock.Tick();
        bool done = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) done = true;
            const bool press =
                e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
            // Presses count from frame 31, about half a second at 60 frames a second, while
            // closing the window works from the first.
            if (press && frame > kIgnoredFrames) done = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                window.RefreshSize();
        }
        const bool last = options.maxFrames > 0 && frame >= options.maxFrames;
        glViewport(0, 0, window.width(), window.height());
        glClearColor(0.06f, 0.07f, 0.09f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const ScreenLayout layout = ScreenLayout::For(window.width(), window.height());
        window.BeginUi(layout);
        Paint(window, layout, text);
        window.EndUi();
        // Captured after EndUi and before Present, so the picture holds the finished frame.
        if (!options.screenshotPath.empty() && (frame == options.screenshotFrame || last) &&
            !WritePng(window.Capture(), options.screenshotPath))
            platform::Log::Error("window: cannot write the screenshot {}", options.screenshotPath);
        window.Present();
        if (done || last || (!options.screenshotPath.empty() && frame >= options.screenshotFrame))
            break;
        clock.Pace(60);
    }
    return exitCode;
}

}  // namespace app
