#pragma once
// Where the game's screen sits in the window. The game is made for a phone held upright, from a
// tablet at 3:4 to phones at 9:21 and taller; a window of such a shape is the game's screen
// whole. A window wider than a tablet (a landscape desktop window) keeps a portrait play area
// of a phone's 9:16, centred at full height, and the 3D view of the level widens to fill the
// sides behind it. The engine sees only the play area: its screen size, pointer and widgets
// are in play-area pixels.
#include "platform/math.h"

namespace app {

struct ScreenLayout {
    /// Height over width below which the window is wider than a tablet held upright (3:4,
    /// with a little slack for window borders).
    static constexpr float kWidestPortrait = 4.f / 3.f - 0.02f;
    /// Height over width of the play area of a wider window.
    static constexpr float kPlayAspect = 16.f / 9.f;

    int windowWidth = 540, windowHeight = 960;
    /// The play area: left and top offsets in the window (pixels from its top-left), size.
    int playX = 0, playY = 0, playWidth = 540, playHeight = 960;

    /// The layout of a window of this drawable size (sides of at least 1 pixel).
    static ScreenLayout For(int width, int height);
    /// True when the play area is narrower than the window (the sides show the backdrop).
    bool pillarboxed() const { return playWidth < windowWidth; }
    /// A window pixel (origin top-left, as SDL gives mouse positions) as a play-area pixel
    /// (origin bottom-left, as the engine counts); outside the play area it runs past 0 or
    /// the play size.
    platform::vec2 ToPlay(float windowX, float windowY) const {
        return platform::vec2(windowX - static_cast<float>(playX),
                              static_cast<float>(playY + playHeight - 1) - windowY);
    }
    /// A touch at (fx, fy), each in [0, 1] of the window from its top-left, as a play-area
    /// position (origin bottom-left).
    platform::vec2 FromNormalized(float fx, float fy) const {
        return platform::vec2(
            fx * static_cast<float>(windowWidth) - static_cast<float>(playX),
            static_cast<float>(playY + playHeight) - fy * static_cast<float>(windowHeight));
    }
    /// The inverse of ToPlay: a play-area pixel as a window pixel from the top-left.
    platform::vec2 ToWindow(platform::vec2 play) const {
        return platform::vec2(play.x + static_cast<float>(playX),
                              static_cast<float>(playY + playHeight - 1) - play.y);
    }
    /// How much wider the window is than the play area (1 when it is whole).
    float widening() const {
        return static_cast<float>(windowWidth) / static_cast<float>(playWidth);
    }
};

inline ScreenLayout ScreenLayout::For(int width, int height) {
    ScreenLayout l;
    l.windowWidth = width > 0 ? width : 1;
    l.windowHeight = height > 0 ? height : 1;
    l.playWidth = l.windowWidth;
    l.playHeight = l.windowHeight;
    const float aspect = static_cast<float>(l.windowHeight) / static_cast<float>(l.windowWidth);
    if (aspect < kWidestPortrait) {
        const int w = static_cast<int>(static_cast<float>(l.windowHeight) / kPlayAspect + 0.5f);
        l.playWidth = w < 1 ? 1 : (w > l.windowWidth ? l.windowWidth : w);
        l.playX = (l.windowWidth - l.playWidth) / 2;
    }
    return l;
}

}  // namespace app
