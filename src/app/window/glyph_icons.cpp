/*
 * Turns an item or control name into an icon id and paints that icon as flat vector shapes into an
 * ImGui draw list, with no texture or font involved. Names are resolved by exact lookup after
 * lower-casing, and the drawing is one switch whose cases place points as fractions of half the
 * icon's size, so the icons scale together. The gem and cube outlines come from functions of their
 * own that return only geometry, which the switch then fills in three tones derived from the
 * caller's single colour. Nothing is kept between calls, and within an icon later shapes cover
 * earlier ones, so the order of the draw calls matters.
 */
#include "app/window/glyph_icons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace app {

namespace {

constexpr float kPi = 3.14159265f;

// Darkens for `k` below 1 by scaling each channel, and from 1 up blends towards white by `k` - 1,
// leaving alpha alone. A channel of 0.5 becomes 0.3 with 0.6 and 0.5 + 0.5 * 0.45 = 0.725 with
// 1.45; 2 already gives white.
ImU32 Shade(ImU32 c, float k) {
    ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
    auto f = [k](float x) { return k >= 1 ? x + (1 - x) * (k - 1) : x * k; };
    return ImGui::ColorConvertFloat4ToU32(ImVec4(f(v.x), f(v.y), f(v.z), v.w));
}

// Screen y grows downwards, so a growing angle turns clockwise and -kPi / 2 points straight up.
ImVec2 At(ImVec2 c, float r, float angle) {
    return ImVec2(c.x + r * std::cos(angle), c.y + r * std::sin(angle));
}

// Ten points 36 degrees apart alternate between the full radius and 0.45 of it, starting at the
// top with an outer one.
void Star(ImDrawList& dl, ImVec2 c, float r, ImU32 col) {
    std::array<ImVec2, 10> pts;
    for (int i = 0; i < 10; ++i) pts[i] = At(c, i % 2 ? r * 0.45f : r, -kPi / 2 + i * kPi / 5);
    // Fan from the centre (the outline is concave), without anti-aliased fringes, which would
    // show as seams between the triangles; the outline then gets its own smooth edge.
    const ImDrawListFlags flags = dl.Flags;
    dl.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // The modulo joins point 9 back to point 0, closing the fan.
    for (int i = 0; i < 10; ++i) dl.AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
    dl.Flags = flags;
    dl.AddPolyline(pts.data(), 10, col, ImDrawFlags_Closed, 1.f);
}

}  // namespace

// `crown` runs clockwise from the top left, so [3] and [2] are the left and right ends of the
// widest line, which DrawGlyph reuses as the base of the lower triangle. Both facet points lie on
// that same line.
GemOutline GemAt(ImVec2 c, float r) {
    return {{ImVec2(c.x - r * 0.55f, c.y - r * 0.6f), ImVec2(c.x + r * 0.55f, c.y - r * 0.6f),
             ImVec2(c.x + r, c.y - r * 0.15f), ImVec2(c.x - r, c.y - r * 0.15f)},
            ImVec2(c.x, c.y + r * 0.9f),
            ImVec2(c.x - r * 0.35f, c.y - r * 0.15f),
            ImVec2(c.x + r * 0.35f, c.y - r * 0.15f)};
}

// The outline is a hexagon with `c` as the corner all three faces share; 0.87 approximates cos
// 30°, which gives the isometric look. Each face lists its corners clockwise, the winding ImGui's
// anti-aliased convex fill expects.
CubeFaces CubeAt(ImVec2 c, float r) {
    const ImVec2 top(c.x, c.y - r), bot(c.x, c.y + r);
    const ImVec2 l0(c.x - r * 0.87f, c.y - r * 0.5f), l1(c.x - r * 0.87f, c.y + r * 0.5f);
    const ImVec2 r0(c.x + r * 0.87f, c.y - r * 0.5f), r1(c.x + r * 0.87f, c.y + r * 0.5f);
    return {{top, r0, c, l0}, {l0, c, bot, l1}, {c, r0, r1, bot}};
}

// Ignores case and accepts a plural: "Coins" becomes "coins", misses, loses its s and matches
// "coin". Unknown and empty names give None. The cast to unsigned char is needed because tolower
// is undefined for negative values.
Glyph GlyphFromName(std::string_view name) {
    std::string n;
    for (char ch : name)
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    // The array size has to equal the number of entries: a spare slot would hold a null key, and
    // comparing a string with that is undefined.
    static const std::array<std::pair<const char*, Glyph>, 24> kNames = {{
        {"coin", Glyph::Coin},       {"gold", Glyph::Coin},     {"gem", Glyph::Gem},
        {"diamond", Glyph::Diamond}, {"cube", Glyph::Cube},     {"heart", Glyph::Heart},
        {"life", Glyph::Heart},      {"sword", Glyph::Sword},   {"melee", Glyph::Sword},
        {"damage", Glyph::Sword},    {"gun", Glyph::Gun},       {"clock", Glyph::Clock},
        {"time", Glyph::Clock},      {"pause", Glyph::Pause},   {"play", Glyph::Play},
        {"gear", Glyph::Gear},       {"settings", Glyph::Gear}, {"close", Glyph::Close},
        {"check", Glyph::Check},     {"lock", Glyph::Lock},     {"star", Glyph::Star},
        {"plus", Glyph::Plus},       {"up", Glyph::ArrowUp},    {"bolt", Glyph::Bolt},
    }};
    // The name is tried as given before its s is dropped, so "settings" matches its own entry.
    // Only one s is ever removed, and a lone "s" is left as it is.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [key, glyph] : kNames)
            if (n == key) return glyph;
        if (pass == 0 && n.size() > 1 && n.back() == 's')
            n.pop_back();
        else
            break;
    }
    return Glyph::None;
}

// `c` is the centre and `size` the full side of the icon, so offsets below are in units of half of
// it.
void DrawGlyph(ImDrawList& dl, Glyph g, ImVec2 c, float size, ImU32 col) {
    const float r = size * 0.5f;
    // The floor keeps lines visible in small icons: it applies below a size of about 13.6 pixels.
    const float t = std::max(1.5f, size * 0.11f);  // stroke width
    const ImU32 dark = Shade(col, 0.6f), light = Shade(col, 1.45f);
    switch (g) {
        case Glyph::None:
        case Glyph::Count:
            break;
        case Glyph::Coin:
            // The face is smaller than the dark disc and raised by 0.06 r, leaving a rim of 0.08 r
            // at the top and 0.2 r at the bottom, which reads as thickness.
            dl.AddCircleFilled(c, r, dark, 28);
            dl.AddCircleFilled(ImVec2(c.x, c.y - r * 0.06f), r * 0.86f, col, 28);
            dl.AddCircle(ImVec2(c.x, c.y - r * 0.06f), r * 0.62f, dark, 28, t * 0.6f);
            dl.AddRectFilled(ImVec2(c.x - r * 0.1f, c.y - r * 0.38f),
                             ImVec2(c.x + r * 0.1f, c.y + r * 0.28f), dark, r * 0.05f);
            break;
        case Glyph::Gem: {
            const GemOutline gem = GemAt(c, r);
            dl.AddConvexPolyFilled(gem.crown, 4, light);
            dl.AddTriangleFilled(gem.crown[3], gem.crown[2], gem.tip, col);
            // Painted over the middle of the lower triangle, leaving a strip of `col` on either
            // side.
            dl.AddTriangleFilled(gem.facetLeft, gem.facetRight, gem.tip, dark);
            break;
        }
        case Glyph::Diamond: {
            ImVec2 p[4] = {ImVec2(c.x, c.y - r), ImVec2(c.x + r * 0.7f, c.y), ImVec2(c.x, c.y + r),
                           ImVec2(c.x - r * 0.7f, c.y)};
            // The whole shape is filled first; the next two triangles then retint the upper right
            // and lower left quarters.
            dl.AddConvexPolyFilled(p, 4, col);
            dl.AddTriangleFilled(p[0], p[1], ImVec2(c.x, c.y), light);
            dl.AddTriangleFilled(p[2], p[3], ImVec2(c.x, c.y), dark);
            break;
        }
        case Glyph::Cube: {
            const CubeFaces cube = CubeAt(c, r);
            dl.AddConvexPolyFilled(cube.top, 4, light);
            dl.AddConvexPolyFilled(cube.left, 4, col);
            dl.AddConvexPolyFilled(cube.right, 4, dark);
            break;
        }
        case Glyph::Heart:
            // The lobes sit 0.45 r off the axis with a radius of 0.5 r, so they overlap in the
            // middle and leave no gap above the triangle.
            dl.AddCircleFilled(ImVec2(c.x - r * 0.45f, c.y - r * 0.25f), r * 0.5f, col, 20);
            dl.AddCircleFilled(ImVec2(c.x + r * 0.45f, c.y - r * 0.25f), r * 0.5f, col, 20);
            dl.AddTriangleFilled(ImVec2(c.x - r * 0.93f, c.y - r * 0.05f),
                                 ImVec2(c.x + r * 0.93f, c.y - r * 0.05f),
                                 ImVec2(c.x, c.y + r * 0.9f), col);
            break;
        case Glyph::Sword: {
            ImVec2 tip(c.x + r * 0.8f, c.y - r * 0.8f), base(c.x - r * 0.35f, c.y + r * 0.35f);
            dl.AddLine(base, tip, light, t * 1.6f);
            // The guard crosses the blade at a right angle with its midpoint on `base`, where the
            // grip starts too.
            dl.AddLine(ImVec2(c.x - r * 0.65f, c.y + r * 0.05f),
                       ImVec2(c.x - r * 0.05f, c.y + r * 0.65f), col, t * 1.3f);
            dl.AddLine(base, ImVec2(c.x - r * 0.8f, c.y + r * 0.8f), dark, t * 1.5f);
            break;
        }
        case Glyph::Gun:
            dl.AddRectFilled(ImVec2(c.x - r * 0.9f, c.y - r * 0.45f),
                             ImVec2(c.x + r * 0.9f, c.y - r * 0.05f), col, r * 0.1f);
            dl.AddRectFilled(ImVec2(c.x - r * 0.8f, c.y - r * 0.1f),
                             ImVec2(c.x - r * 0.3f, c.y + r * 0.8f), dark, r * 0.1f);
            dl.AddRectFilled(ImVec2(c.x + r * 0.5f, c.y - r * 0.6f),
                             ImVec2(c.x + r * 0.7f, c.y - r * 0.45f), col);
            break;
        case Glyph::Clock:
            dl.AddCircleFilled(c, r, col, 28);
            // The paler disc leaves a 0.22 r ring of `col` as the clock's rim.
            dl.AddCircleFilled(c, r * 0.78f, Shade(col, 1.8f), 28);
            dl.AddLine(c, ImVec2(c.x, c.y - r * 0.55f), dark, t);
            dl.AddLine(c, ImVec2(c.x + r * 0.4f, c.y + r * 0.1f), dark, t);
            break;
        case Glyph::Pause:
            dl.AddRectFilled(ImVec2(c.x - r * 0.6f, c.y - r * 0.7f),
                             ImVec2(c.x - r * 0.15f, c.y + r * 0.7f), col, r * 0.12f);
            dl.AddRectFilled(ImVec2(c.x + r * 0.15f, c.y - r * 0.7f),
                             ImVec2(c.x + r * 0.6f, c.y + r * 0.7f), col, r * 0.12f);
            break;
        case Glyph::Play:
            dl.AddTriangleFilled(ImVec2(c.x - r * 0.5f, c.y - r * 0.75f),
                                 ImVec2(c.x + r * 0.8f, c.y),
                                 ImVec2(c.x - r * 0.5f, c.y + r * 0.75f), col);
            break;
        case Glyph::Gear:
            for (int i = 0; i < 8; ++i) {
                float a = i * kPi / 4;
                // Teeth start at 0.4 r, well inside the 0.68 r body drawn next, which hides their
                // inner ends.
                dl.AddLine(At(c, r * 0.4f, a), At(c, r * 0.95f, a), col, r * 0.32f);
            }
            dl.AddCircleFilled(c, r * 0.68f, col, 24);
            dl.AddCircleFilled(c, r * 0.28f, dark, 16);
            break;
        case Glyph::Close:
            dl.AddLine(ImVec2(c.x - r * 0.6f, c.y - r * 0.6f),
                       ImVec2(c.x + r * 0.6f, c.y + r * 0.6f), col, t * 1.6f);
            dl.AddLine(ImVec2(c.x + r * 0.6f, c.y - r * 0.6f),
                       ImVec2(c.x - r * 0.6f, c.y + r * 0.6f), col, t * 1.6f);
            break;
        case Glyph::Check: {
            ImVec2 p[3] = {ImVec2(c.x - r * 0.7f, c.y), ImVec2(c.x - r * 0.2f, c.y + r * 0.5f),
                           ImVec2(c.x + r * 0.75f, c.y - r * 0.55f)};
            dl.AddPolyline(p, 3, col, 0, t * 1.6f);
            break;
        }
        case Glyph::Lock:
            // A full ring: the body drawn after it covers the part below -0.15 r, leaving an arch
            // as the shackle.
            dl.AddCircle(ImVec2(c.x, c.y - r * 0.2f), r * 0.45f, col, 20, t * 1.2f);
            dl.AddRectFilled(ImVec2(c.x - r * 0.7f, c.y - r * 0.15f),
                             ImVec2(c.x + r * 0.7f, c.y + r * 0.85f), col, r * 0.15f);
            dl.AddCircleFilled(ImVec2(c.x, c.y + r * 0.3f), r * 0.14f, dark, 12);
            break;
        case Glyph::Star:
            Star(dl, c, r, col);
            break;
        case Glyph::Plus:
            dl.AddLine(ImVec2(c.x - r * 0.7f, c.y), ImVec2(c.x + r * 0.7f, c.y), col, t * 1.8f);
            dl.AddLine(ImVec2(c.x, c.y - r * 0.7f), ImVec2(c.x, c.y + r * 0.7f), col, t * 1.8f);
            break;
        case Glyph::ArrowUp:
            dl.AddTriangleFilled(ImVec2(c.x, c.y - r * 0.85f), ImVec2(c.x + r * 0.75f, c.y),
                                 ImVec2(c.x - r * 0.75f, c.y), col);
            // The shaft starts 0.05 r above the base of the head so that no seam shows between
            // them.
            dl.AddRectFilled(ImVec2(c.x - r * 0.3f, c.y - r * 0.05f),
                             ImVec2(c.x + r * 0.3f, c.y + r * 0.8f), col);
            break;
        case Glyph::Bolt: {
            ImVec2 a[3] = {ImVec2(c.x + r * 0.25f, c.y - r * 0.95f),
                           ImVec2(c.x - r * 0.55f, c.y + r * 0.15f),
                           ImVec2(c.x + r * 0.05f, c.y + r * 0.1f)};
            ImVec2 b[3] = {ImVec2(c.x - r * 0.05f, c.y - r * 0.1f),
                           ImVec2(c.x + r * 0.55f, c.y - r * 0.15f),
                           ImVec2(c.x - r * 0.25f, c.y + r * 0.95f)};
            // The two triangles overlap around the centre, `a` reaching down to 0.15 r and `b`
            // starting at -0.15 r, so together they read as one zigzag.
            dl.AddConvexPolyFilled(a, 3, col);
            dl.AddConvexPolyFilled(b, 3, col);
            break;
        }
    }
}

}  // namespace app
