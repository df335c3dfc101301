#pragma once
// Draws the game's UI look through an ImDrawList: rounded panels and buttons with a darker lip,
// bars with a dark track and a bright fill, bold text with a dark shadow, glyph icons and the
// floating joystick. Coordinates are pixels from the top-left of the screen.
#include "app/window/font_set.h"
#include "app/window/glyph_icons.h"
#include "platform/math.h"

#include <imgui.h>

#include <cstdint>
#include <string_view>

namespace app {

class FloatingJoystick;

/// Colour to ImGui's packed form, alpha multiplied by `alpha`.
ImU32 ToImColor(platform::vec4 c, float alpha = 1);
inline ImU32 ToImColor(platform::Color c, float alpha = 1) {
    return ToImColor(platform::vec4(c.r, c.g, c.b, c.a), alpha);
}

enum class TextAlign : uint8_t { Left, Center, Right };

struct ButtonLook {
    platform::vec4 color{0.27f, 0.74f, 0.30f, 1};
    bool pressed = false;
    bool disabled = false;
    float radius = -1;  // < 0: a third of the height
};

class UiPainter {
public:
    UiPainter(ImDrawList& drawList, const FontSet& fonts, platform::vec2 screenSize)
        : dl_(drawList), fonts_(fonts), screen_(screenSize) {}

    ImDrawList& drawList() { return dl_; }
    const FontSet& fonts() const { return fonts_; }
    platform::vec2 screenSize() const { return screen_; }
    /// Scale of a layout made for a screen 960 pixels high.
    float unit() const { return screen_.y / 960.f; }

    void Rect(ImVec2 min, ImVec2 max, platform::vec4 color, float radius = 0);
    /// A rounded panel with a soft drop shadow and a darker bottom lip.
    void Panel(ImVec2 min, ImVec2 max, platform::vec4 color, float radius);
    /// Bold text with a dark shadow; `pos` is the top of the line at the alignment point.
    /// Returns the drawn size.
    ImVec2 Text(ImVec2 pos, std::string_view text, float pixels, platform::vec4 color,
                TextAlign align = TextAlign::Left, float alpha = 1);
    /// Bold text centred on `pos.x` with a dark outline all round and a drop shadow (damage
    /// numbers over a busy scene).
    void OutlinedText(ImVec2 pos, std::string_view text, float pixels, platform::vec4 color,
                      platform::vec4 outline);
    /// Text centred in a box, shrunk to fit its width.
    void TextInBox(ImVec2 min, ImVec2 max, std::string_view text, float pixels,
                   platform::vec4 color, TextAlign align = TextAlign::Center);
    static ImVec2 MeasureText(const FontSet& fonts, std::string_view text, float pixels);
    /// A bar: dark track, bright fill from the left, rounded ends.
    void Bar(ImVec2 min, ImVec2 max, float fill, platform::vec4 fillColor,
             platform::vec4 trackColor = {0.08f, 0.08f, 0.1f, 0.8f});
    /// A big rounded button; pressed sinks it, disabled greys it.
    void Button(ImVec2 min, ImVec2 max, const ButtonLook& look);
    /// A bar-like fill of a rectangle: from the left (horizontal) or from the bottom.
    void FilledRect(ImVec2 min, ImVec2 max, float fill, bool horizontal, platform::vec4 color,
                    float radius = 0);
    /// A pie filled clockwise from twelve o'clock (cooldowns, timers).
    void RadialFill(ImVec2 centre, float radius, float fill, platform::vec4 color);
    /// Clips what follows to a rectangle (scroll views), nested inside the current clip.
    void PushClip(ImVec2 min, ImVec2 max) { dl_.PushClipRect(min, max, true); }
    void PopClip() { dl_.PopClipRect(); }
    void Icon(Glyph glyph, ImVec2 centre, float size, platform::vec4 color, float alpha = 1);
    /// The floating joystick: a translucent ring where the thumb pressed and the knob.
    void Joystick(const FloatingJoystick& stick);

private:
    ImDrawList& dl_;
    const FontSet& fonts_;
    platform::vec2 screen_;
};

}  // namespace app
