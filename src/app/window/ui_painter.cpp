/*
 * Turns the look of each widget into a few filled shapes and text calls on the ImDrawList, which
 * paints in call order, so every method goes from back to front: shadow, body, highlight. Button
 * adjusts colour and position and leaves the drawing to Panel; TextInBox finds a size and position
 * and leaves the drawing to Text. All colours pass through ToImColor. Nothing is kept between
 * calls beyond the draw list, the fonts and the screen size, whose height sets the scale of lips
 * and sinking.
 */
#include "app/window/ui_painter.h"

#include "app/window/floating_joystick.h"

#include <algorithm>

namespace app {

using platform::vec2;
using platform::vec4;

namespace {
// Scales the colour channels and keeps alpha, so a lip is as opaque as its panel.
vec4 Darker(vec4 c, float k) {
    return vec4(c.r * k, c.g * k, c.b * k, c.a);
}
}  // namespace

ImU32 ToImColor(vec4 c, float alpha) {
    // Clamps before scaling, so an overbright channel stays at 255 instead of spilling into its
    // neighbour in the packed value; adding 0.5 rounds to nearest, so 0.5 gives 128.
    auto b = [](float x) { return static_cast<int>(std::clamp(x, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

void UiPainter::Rect(ImVec2 min, ImVec2 max, vec4 color, float radius) {
    dl_.AddRectFilled(min, max, ToImColor(color), radius);
}

// The face fills min to max exactly; lip and shadow reach below it. On a screen 960 high the lip
// is 4 pixels and the shadow is moved 2 right and 6 down, so a layout needs about 6 free pixels
// under a panel.
void UiPainter::Panel(ImVec2 min, ImVec2 max, vec4 color, float radius) {
    float lip = std::max(2.f, 4 * unit());
    dl_.AddRectFilled(ImVec2(min.x + lip * 0.5f, min.y + lip * 1.5f),
                      ImVec2(max.x + lip * 0.5f, max.y + lip * 1.5f),
                      ToImColor(vec4(0, 0, 0, 0.22f * color.a)), radius);
    dl_.AddRectFilled(ImVec2(min.x, min.y + lip), ImVec2(max.x, max.y + lip),
                      ToImColor(Darker(color, 0.62f)), radius);
    dl_.AddRectFilled(min, max, ToImColor(color), radius);
    // A soft highlight on the upper half reads as a rounded, toy-like surface.
    float h = (max.y - min.y) * 0.45f;
    dl_.AddRectFilled(
        ImVec2(min.x + radius * 0.3f, min.y + lip * 0.6f), ImVec2(max.x - radius * 0.3f, min.y + h),
        ToImColor(vec4(1, 1, 1, 0.13f * color.a)), radius * 0.8f, ImDrawFlags_RoundCornersTop);
}

ImVec2 UiPainter::MeasureText(const FontSet& fonts, std::string_view text, float pixels) {
    ImFont* f = fonts.Pick(pixels);
    // The end pointer is passed because a string_view need not end in a zero byte; a wrap width of
    // 0 keeps the text from being wrapped.
    return f->CalcTextSizeA(pixels, 1e9f, 0, text.data(), text.data() + text.size());
}

ImVec2 UiPainter::Text(ImVec2 pos, std::string_view text, float pixels, vec4 color, TextAlign align,
                       float alpha) {
    if (text.empty() || pixels <= 0) return ImVec2(0, 0);
    ImFont* f = fonts_.Pick(pixels);
    ImVec2 size = f->CalcTextSizeA(pixels, 1e9f, 0, text.data(), text.data() + text.size());
    if (align == TextAlign::Center) pos.x -= size.x * 0.5f;
    if (align == TextAlign::Right) pos.x -= size.x;
    // The shadow's offset grows with the text: 1.4 pixels down and 0.7 right at size 20, and at
    // least 1 down for small text. The returned size leaves it out.
    const float off = std::max(1.f, pixels * 0.07f);
    const char* b = text.data();
    const char* e = b + text.size();
    ImU32 shadow = ToImColor(vec4(0.05f, 0.04f, 0.08f, 0.75f * color.a), alpha);
    dl_.AddText(f, pixels, ImVec2(pos.x + off * 0.5f, pos.y + off), shadow, b, e);
    dl_.AddText(f, pixels, pos, ToImColor(color, alpha), b, e);
    return size;
}

// Draws the text ten times: a drop shadow, eight copies in a ring and the face on top. That is
// costlier than Text, which needs two.
void UiPainter::OutlinedText(ImVec2 pos, std::string_view text, float pixels, vec4 color,
                             vec4 outline) {
    if (text.empty() || pixels <= 0) return;
    ImFont* f = fonts_.Pick(pixels);
    const char* b = text.data();
    const char* e = b + text.size();
    ImVec2 size = f->CalcTextSizeA(pixels, 1e9f, 0, b, e);
    pos.x -= size.x * 0.5f;
    const float o = std::max(1.f, pixels * 0.06f);
    const float alpha = color.a;
    // The outline's alpha is multiplied by the text's, so both fade out together.
    ImU32 edge = ToImColor(vec4(outline.r, outline.g, outline.b, outline.a * alpha));
    dl_.AddText(f, pixels, ImVec2(pos.x + o * 0.6f, pos.y + o * 1.6f), edge, b, e);
    for (int k = 0; k < 8; ++k) {
        // Eight directions at 45 degree steps; 0.7 is roughly the diagonal of a unit circle, which
        // keeps the outline evenly thick.
        static const float dx[8] = {1, 0.7f, 0, -0.7f, -1, -0.7f, 0, 0.7f};
        static const float dy[8] = {0, 0.7f, 1, 0.7f, 0, -0.7f, -1, -0.7f};
        dl_.AddText(f, pixels, ImVec2(pos.x + dx[k] * o, pos.y + dy[k] * o), edge, b, e);
    }
    dl_.AddText(f, pixels, pos, ToImColor(color), b, e);
}

void UiPainter::TextInBox(ImVec2 min, ImVec2 max, std::string_view text, float pixels, vec4 color,
                          TextAlign align) {
    ImVec2 size = MeasureText(fonts_, text, pixels);
    float width = max.x - min.x;
    // Text 200 wide at size 20 in a box 100 wide is drawn at size 10. The test for a positive
    // width keeps empty text out of the division; the height is not fitted.
    if (size.x > width && size.x > 0) {
        pixels *= width / size.x;
        // Measured again at the new size, since the vertical centring needs the smaller height.
        size = MeasureText(fonts_, text, pixels);
    }
    float y = (min.y + max.y - size.y) * 0.5f;
    float x = align == TextAlign::Left    ? min.x
              : align == TextAlign::Right ? max.x
                                          : (min.x + max.x) * 0.5f;
    Text(ImVec2(x, y), text, pixels, color, align);
}

void UiPainter::Bar(ImVec2 min, ImVec2 max, float fill, vec4 fillColor, vec4 trackColor) {
    fill = std::clamp(fill, 0.f, 1.f);
    float r = (max.y - min.y) * 0.5f;
    dl_.AddRectFilled(min, max, ToImColor(trackColor), r);
    if (fill <= 0) return;
    // For a bar 20 high the pad is 2.8, which leaves a fill 14.4 high inside the track.
    float pad = std::max(1.f, (max.y - min.y) * 0.14f);
    ImVec2 a(min.x + pad, min.y + pad), b(max.x - pad, max.y - pad);
    float w = (b.x - a.x) * fill;
    // Below a full rounding radius the fill narrows as a rounded stub rather than vanishing.
    float fr = std::min((b.y - a.y) * 0.5f, w * 0.5f);
    dl_.AddRectFilled(a, ImVec2(a.x + w, b.y), ToImColor(fillColor), fr);
    dl_.AddRectFilled(ImVec2(a.x + fr * 0.5f, a.y + (b.y - a.y) * 0.12f),
                      ImVec2(a.x + w - fr * 0.5f, a.y + (b.y - a.y) * 0.42f),
                      ToImColor(vec4(1, 1, 1, 0.28f)), fr * 0.5f);
}

void UiPainter::Button(ImVec2 min, ImVec2 max, const ButtonLook& look) {
    vec4 c = look.color;
    if (look.disabled) {
        // The average brightness is squeezed into 0.2 to 0.75, so dark and light buttons both end
        // as a middling grey; the default green becomes about 0.44.
        float grey = (c.r + c.g + c.b) / 3 * 0.55f + 0.2f;
        c = vec4(grey, grey, grey, c.a * 0.85f);
    }
    float radius = look.radius >= 0 ? look.radius : (max.y - min.y) / 3;
    if (look.pressed) {
        // The same length as Panel's lip, so the pressed face lands where the lip was. Both edges
        // move and the size stays; a label drawn by the caller has to be moved by the caller.
        float sink = std::max(2.f, 4 * unit());
        min.y += sink;
        max.y += sink;
        c = Darker(c, 0.85f);
    }
    Panel(min, max, c, radius);
}

void UiPainter::FilledRect(ImVec2 min, ImVec2 max, float fill, bool horizontal, vec4 color,
                           float radius) {
    fill = std::clamp(fill, 0.f, 1.f);
    if (fill <= 0) return;
    if (horizontal)
        max.x = min.x + (max.x - min.x) * fill;
    else
        min.y = max.y - (max.y - min.y) * fill;
    // A nearly empty fill is thinner than its corners, so the radius is held to half the shorter
    // side.
    radius = std::min(radius, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    dl_.AddRectFilled(min, max, ToImColor(color), radius);
}

void UiPainter::RadialFill(ImVec2 c, float radius, float fill, vec4 color) {
    fill = std::clamp(fill, 0.f, 1.f);
    if (fill <= 0 || radius <= 0) return;
    if (fill >= 1) {
        dl_.AddCircleFilled(c, radius, ToImColor(color), 48);
        return;
    }
    // A pie past half a turn is not convex: it is filled a quarter turn at a time.
    constexpr float kTau = 6.2831853f;
    const ImU32 col = ToImColor(color);
    // Angles start at twelve o'clock and grow clockwise because y points down. A fill of 0.6 is
    // drawn as two quarter turns and a last piece of a tenth.
    float from = -kTau / 4, end = from + kTau * fill;
    // The small tolerance keeps a rounding remainder from adding a sliver after the last piece.
    while (from < end - 1e-4f) {
        float to = std::min(end, from + kTau / 4);
        dl_.PathLineTo(c);
        dl_.PathArcTo(c, radius, from, to, std::max(2, static_cast<int>(48 * (to - from) / kTau)));
        // Filling also clears the path, so each piece starts again from the centre.
        dl_.PathFillConvex(col);
        from = to;
    }
}

void UiPainter::Icon(Glyph glyph, ImVec2 centre, float size, vec4 color, float alpha) {
    DrawGlyph(dl_, glyph, centre, size, ToImColor(color, alpha));
}

void UiPainter::Joystick(const FloatingJoystick& stick) {
    if (!stick.active()) return;
    // The stick's positions count y from the bottom, the draw list from the top: on a screen 960
    // high, y 0 becomes 959.
    auto top = [this](vec2 p) { return ImVec2(p.x, screen_.y - 1 - p.y); };
    ImVec2 o = top(stick.origin()), k = top(stick.knob());
    float r = stick.radius();
    dl_.AddCircleFilled(o, r, ToImColor(vec4(0, 0, 0, 0.18f)), 48);
    dl_.AddCircle(o, r, ToImColor(vec4(1, 1, 1, 0.55f)), 48, std::max(2.f, r * 0.05f));
    dl_.AddCircleFilled(ImVec2(k.x, k.y + r * 0.06f), r * 0.42f, ToImColor(vec4(0, 0, 0, 0.25f)),
                        32);
    dl_.AddCircleFilled(k, r * 0.42f, ToImColor(vec4(1, 1, 1, 0.9f)), 32);
}

}  // namespace app
