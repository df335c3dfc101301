/*
 * Paints sprites as vector shapes into an ImGui draw list, with no textures. DrawSprite settles
 * the box, the tinted colours and the corner radius, then layers shadow and lip, the shape, the
 * highlight, the outline and the text; DrawSpriteShape draws the bare shape in two colours. The
 * draw list paints in call order, so later calls cover earlier ones and the sequence matters
 * throughout. Sizes are fractions of the box's shorter side or of half of it, often with a minimum
 * in pixels so that strokes stay visible on small icons.
 */
#include "app/window/sprite_painter.h"

#include "app/window/glyph_icons.h"
#include "app/window/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

using platform::Color;
using platform::SpriteShape;

namespace {

constexpr float kPi = 3.14159265f;

// Multiplies by component, so a factor of (1, 1, 1, a) fades a colour without changing its hue.
Color Mul(Color a, Color b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}
ImU32 Im(Color c) {
    return ToImColor(c);
}
// Since screen y grows downwards, the sine is subtracted: an angle of kPi / 2 gives the point r
// above c.
ImVec2 P(ImVec2 c, float r, float angle) {
    return ImVec2(c.x + r * std::cos(angle), c.y - r * std::sin(angle));  // angle CCW, y down
}

// Leaves the right half of the icon free for the waves or the cross that the caller adds.
void Speaker(ImDrawList& dl, ImVec2 c, float r, ImU32 col) {
    dl.AddRectFilled(ImVec2(c.x - r * 0.75f, c.y - r * 0.25f),
                     ImVec2(c.x - r * 0.35f, c.y + r * 0.25f), col);
    // The cone starts at -0.4 r while the box ends at -0.35 r, and this overlap hides the seam.
    ImVec2 cone[4] = {
        ImVec2(c.x - r * 0.4f, c.y - r * 0.25f), ImVec2(c.x + r * 0.05f, c.y - r * 0.65f),
        ImVec2(c.x + r * 0.05f, c.y + r * 0.65f), ImVec2(c.x - r * 0.4f, c.y + r * 0.25f)};
    dl.AddConvexPolyFilled(cone, 4, col);
}

void Face(ImDrawList& dl, ImVec2 c, float r, ImU32 col, ImU32 detail, bool smile) {
    dl.AddCircleFilled(c, r, col, 32);
    dl.AddCircleFilled(ImVec2(c.x - r * 0.33f, c.y - r * 0.25f), r * 0.11f, detail, 12);
    dl.AddCircleFilled(ImVec2(c.x + r * 0.33f, c.y - r * 0.25f), r * 0.11f, detail, 12);
    // PathArcTo measures angles clockwise on screen, so 0.15 to 0.85 of kPi is the lower part of a
    // circle, a smile, and 1.15 to 1.85 the upper part, a frown. The frown's centre is moved down
    // because its arc rises from there: its top is at 0.25 r below the middle, and the smile's
    // lowest point at 0.5 r.
    ImVec2 mouth(c.x, smile ? c.y + r * 0.05f : c.y + r * 0.7f);
    float a0 = smile ? kPi * 0.15f : kPi * 1.15f, a1 = smile ? kPi * 0.85f : kPi * 1.85f;
    dl.PathArcTo(mouth, r * 0.45f, a0, a1, 16);
    dl.PathStroke(detail, 0, std::max(1.5f, r * 0.12f));
}

}  // namespace

// Shapes with a case of their own mostly scale with r and sit centred in the box, while Rect,
// RoundedRect, Pill and Diamond fill its whole width and height. The detail colour is used by just
// some of the shapes.
void DrawSpriteShape(ImDrawList& dl, const platform::SpriteDesc& d, ImVec2 min, ImVec2 max,
                     ImU32 col, ImU32 detail) {
    const float w = max.x - min.x, h = max.y - min.y, side = std::min(w, h);
    if (w <= 0 || h <= 0) return;
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float r = side * 0.5f;
    // Thickness is a fraction of the shorter side: 0.1 on a side of 64 gives 6.4 pixels.
    const float t = std::max(1.f, d.thickness * side);
    // Glyph icons take the main colour alone; detail has no effect on them.
    auto glyph = [&](Glyph g) { DrawGlyph(dl, g, c, side, col); };
    switch (d.shape) {
        case SpriteShape::Rect:
            dl.AddRectFilled(min, max, col);
            break;
        case SpriteShape::RoundedRect:
            dl.AddRectFilled(min, max, col, std::clamp(d.cornerRadius, 0.f, 0.5f) * side);
            // At 0.5 the short sides become half circles, so larger values are capped there.
            break;
        case SpriteShape::Circle:
            dl.AddCircleFilled(c, r, col, 48);
            break;
        case SpriteShape::Pill:
            dl.AddRectFilled(min, max, col, side * 0.5f);
            break;
        case SpriteShape::Ring:
            // AddCircle centres its stroke on the radius, so half the thickness is taken off to
            // keep the ring inside the box: r = 32 and t = 8 stroke at 28 and cover 24 to 32.
            dl.AddCircle(c, r - t * 0.5f, col, 48, t);
            break;
        case SpriteShape::Star:
            glyph(Glyph::Star);
            break;
        case SpriteShape::Heart:
            glyph(Glyph::Heart);
            break;
        case SpriteShape::Coin:
            dl.AddCircleFilled(c, r, col, 36);
            dl.AddCircle(c, r * 0.7f, detail, 36, std::max(1.5f, r * 0.12f));
            break;
        case SpriteShape::Gem: {
            const GemOutline gem = GemAt(c, r);
            dl.AddConvexPolyFilled(gem.crown, 4, col);
            dl.AddTriangleFilled(gem.crown[3], gem.crown[2], gem.tip, col);
            dl.AddTriangleFilled(gem.facetLeft, gem.facetRight, gem.tip, detail);
            dl.AddLine(gem.crown[3], gem.crown[2], detail, std::max(1.f, r * 0.06f));
            break;
        }
        case SpriteShape::Diamond: {
            ImVec2 p[4] = {ImVec2(c.x, min.y), ImVec2(max.x, c.y), ImVec2(c.x, max.y),
                           ImVec2(min.x, c.y)};
            dl.AddConvexPolyFilled(p, 4, col);
            // Shades the lower left quarter, between the bottom corner, the left corner and the
            // centre.
            dl.AddTriangleFilled(p[2], p[3], c, detail);
            break;
        }
        case SpriteShape::Cube: {
            const CubeFaces cube = CubeAt(c, r);
            dl.AddConvexPolyFilled(cube.left, 4, col);
            dl.AddConvexPolyFilled(cube.right, 4, col);
            // The right face is painted in the main colour first, so a translucent detail colour
            // darkens or tints it and does not let the background through.
            dl.AddConvexPolyFilled(cube.right, 4, detail);
            dl.AddConvexPolyFilled(cube.top, 4, col);
            dl.AddConvexPolyFilled(cube.top, 4, IM_COL32(255, 255, 255, 70));  // the lighter top
            break;
        }
        case SpriteShape::Sword:
            glyph(Glyph::Sword);
            break;
        case SpriteShape::Gun:
            glyph(Glyph::Gun);
            break;
        case SpriteShape::Lock:
            glyph(Glyph::Lock);
            break;
        case SpriteShape::Speaker:
        case SpriteShape::SpeakerOff: {
            Speaker(dl, c, r, col);
            float s = std::max(1.5f, r * 0.1f);
            if (d.shape == SpriteShape::Speaker) {
                for (float k : {0.45f, 0.75f}) {
                    // The angles are symmetric about 0, so the waves open to the right whichever
                    // way angles turn.
                    dl.PathArcTo(ImVec2(c.x + r * 0.05f, c.y), r * k, -kPi * 0.3f, kPi * 0.3f, 12);
                    dl.PathStroke(col, 0, s);
                }
            } else {
                dl.AddLine(ImVec2(c.x + r * 0.3f, c.y - r * 0.3f),
                           ImVec2(c.x + r * 0.85f, c.y + r * 0.3f), col, s);
                dl.AddLine(ImVec2(c.x + r * 0.85f, c.y - r * 0.3f),
                           ImVec2(c.x + r * 0.3f, c.y + r * 0.3f), col, s);
            }
            break;
        }
        case SpriteShape::Pause:
            glyph(Glyph::Pause);
            break;
        case SpriteShape::Play:
            glyph(Glyph::Play);
            break;
        case SpriteShape::Gear:
            glyph(Glyph::Gear);
            break;
        case SpriteShape::Arrow: {
            // The angle is in degrees, counterclockwise: 0 points right and 90 points up.
            float a = d.angle * kPi / 180;
            ImVec2 tip = P(c, r * 0.9f, a), base = P(c, r * 0.8f, a + kPi);
            // The wings lie about 140 degrees off the heading as seen from the tip, so they sweep
            // back on both sides of the shaft.
            ImVec2 wing1 = P(tip, r * 0.75f, a + kPi * 0.78f),
                   wing2 = P(tip, r * 0.75f, a - kPi * 0.78f);
            float s = std::max(2.f, r * 0.28f);
            // The shaft stops half its width short of the tip, so its square end does not stick
            // out past the point. For r = 50 it is 14 wide and ends 7 before the tip.
            dl.AddLine(base, P(tip, s * 0.5f, a + kPi), col, s);
            dl.AddTriangleFilled(tip, wing1, wing2, col);
            break;
        }
        case SpriteShape::Check:
            glyph(Glyph::Check);
            break;
        case SpriteShape::Cross:
            glyph(Glyph::Close);
            break;
        case SpriteShape::Plus:
            glyph(Glyph::Plus);
            break;
        case SpriteShape::Shield: {
            ImVec2 p[6] = {ImVec2(c.x - r * 0.75f, c.y - r * 0.8f),
                           ImVec2(c.x + r * 0.75f, c.y - r * 0.8f),
                           ImVec2(c.x + r * 0.75f, c.y - r * 0.05f),
                           ImVec2(c.x + r * 0.35f, c.y + r * 0.6f),
                           ImVec2(c.x, c.y + r * 0.92f),
                           ImVec2(c.x - r * 0.35f, c.y + r * 0.6f)};
            // The seventh point closes the left side. The points run clockwise on screen, the
            // order ImGui needs for its anti-aliased polygon edges.
            std::array<ImVec2, 7> q;
            std::copy(p, p + 6, q.begin());
            q[6] = ImVec2(c.x - r * 0.75f, c.y - r * 0.05f);
            dl.AddConvexPolyFilled(q.data(), 7, col);
            dl.AddLine(ImVec2(c.x, c.y - r * 0.8f), ImVec2(c.x, c.y + r * 0.9f), detail,
                       std::max(1.f, r * 0.1f));
            break;
        }
        case SpriteShape::Bolt:
            glyph(Glyph::Bolt);
            break;
        case SpriteShape::Clock:
            glyph(Glyph::Clock);
            break;
        case SpriteShape::Smile:
            Face(dl, c, r, col, detail, true);
            break;
        case SpriteShape::Frown:
            Face(dl, c, r, col, detail, false);
            break;
        case SpriteShape::Hand: {
            dl.AddRectFilled(ImVec2(c.x - r * 0.5f, c.y - r * 0.05f),
                             ImVec2(c.x + r * 0.45f, c.y + r * 0.85f), col, r * 0.3f);
            // The two middle fingers are longer. Fingers are 0.2 r wide at steps of 0.27 r, which
            // leaves gaps of 0.07 r, and their lower ends reach into the palm so that no seam
            // shows.
            for (int k = 0; k < 4; ++k) {
                float x = c.x - r * 0.4f + k * r * 0.27f;
                float top = c.y - r * (k == 1 || k == 2 ? 0.9f : 0.7f);
                dl.AddRectFilled(ImVec2(x - r * 0.1f, top), ImVec2(x + r * 0.1f, c.y + r * 0.2f),
                                 col, r * 0.1f);
            }
            dl.AddRectFilled(ImVec2(c.x + r * 0.35f, c.y - r * 0.2f),
                             ImVec2(c.x + r * 0.85f, c.y + r * 0.05f), col, r * 0.12f);
            break;
        }
        case SpriteShape::Vibrate: {
            dl.AddRectFilled(ImVec2(c.x - r * 0.35f, c.y - r * 0.75f),
                             ImVec2(c.x + r * 0.35f, c.y + r * 0.75f), col, r * 0.12f);
            dl.AddRectFilled(ImVec2(c.x - r * 0.25f, c.y - r * 0.6f),
                             ImVec2(c.x + r * 0.25f, c.y + r * 0.5f), detail, r * 0.05f);
            float s = std::max(1.5f, r * 0.09f);
            // Mirrors the zigzag: the factor flips both the side it stands on and the direction in
            // which it bulges.
            for (float side2 : {-1.f, 1.f}) {
                float x = c.x + side2 * r * 0.55f;
                dl.AddLine(ImVec2(x, c.y - r * 0.35f),
                           ImVec2(x + side2 * r * 0.15f, c.y - r * 0.15f), col, s);
                dl.AddLine(ImVec2(x + side2 * r * 0.15f, c.y - r * 0.15f),
                           ImVec2(x, c.y + r * 0.05f), col, s);
                dl.AddLine(ImVec2(x, c.y + r * 0.05f),
                           ImVec2(x + side2 * r * 0.15f, c.y + r * 0.25f), col, s);
            }
            break;
        }
        case SpriteShape::Bell: {
            dl.AddCircleFilled(ImVec2(c.x, c.y - r * 0.1f), r * 0.55f, col, 28);
            // The skirt starts at the circle's middle with the circle's full width, so the outline
            // runs on from dome to skirt without a step.
            ImVec2 skirt[4] = {
                ImVec2(c.x - r * 0.55f, c.y - r * 0.1f), ImVec2(c.x + r * 0.55f, c.y - r * 0.1f),
                ImVec2(c.x + r * 0.8f, c.y + r * 0.55f), ImVec2(c.x - r * 0.8f, c.y + r * 0.55f)};
            dl.AddConvexPolyFilled(skirt, 4, col);
            dl.AddCircleFilled(ImVec2(c.x, c.y + r * 0.7f), r * 0.16f, col, 12);
            dl.AddCircleFilled(ImVec2(c.x, c.y - r * 0.72f), r * 0.12f, col, 12);
            break;
        }
        case SpriteShape::Card: {
            // Fits the largest card with a width of 0.7 times its height: a 100 × 100 box gives 70
            // × 100, and a 35 × 100 box gives 35 × 50.
            float cw = std::min(w, h * 0.7f), ch = std::min(h, w / 0.7f);
            ImVec2 a(c.x - cw * 0.5f, c.y - ch * 0.5f), b(c.x + cw * 0.5f, c.y + ch * 0.5f);
            dl.AddRectFilled(a, b, col, cw * 0.1f);
            float inset = cw * 0.09f;
            dl.AddRect(ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset), detail,
                       cw * 0.06f, 0, std::max(1.5f, cw * 0.04f));
            break;
        }
        case SpriteShape::Count:
            break;
    }
}

void DrawSprite(ImDrawList& dl, const FontSet& fonts, const platform::Sprite& sprite, ImVec2 min,
                ImVec2 max, const SpriteLook& look) {
    // Done first, because the radius, the lip, the highlight and the text size below are measured
    // on the reduced box.
    if (look.preserveAspect) {
        float side = std::min(max.x - min.x, max.y - min.y);
        ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        min = ImVec2(c.x - side * 0.5f, c.y - side * 0.5f);
        max = ImVec2(c.x + side * 0.5f, c.y + side * 0.5f);
    }
    const platform::SpriteDesc& d = sprite.desc();
    // An empty sprite is drawn as a plain rectangle in the tint colour.
    Color main = sprite ? Mul(d.color, look.tint) : look.tint;
    // This skips the whole sprite, so a fill that is fully transparent also hides its outline and
    // its text.
    if (main.a <= 0.002f) return;
    const float side = std::min(max.x - min.x, max.y - min.y);
    const bool panel = sprite && (d.shape == SpriteShape::RoundedRect ||
                                  d.shape == SpriteShape::Pill || d.shape == SpriteShape::Rect);
    // The same radius as DrawSpriteShape uses for these shapes, so that shadow, lip, highlight and
    // outline follow the face's corners.
    const float radius = !sprite || d.shape == SpriteShape::Rect ? 0
                         : d.shape == SpriteShape::Pill
                             ? side * 0.5f
                             : std::clamp(d.cornerRadius, 0.f, 0.5f) * side;
    // Shadow and lip reach below the box: with a side of 50 the lip is 3.5 and the shadow ends 5.6
    // past max.y, so the layout has to leave that room. Shapes other than the panels ignore
    // raised.
    if (look.raised && (panel || !sprite)) {
        // The button face: drop shadow and a darker lip, then the face and its highlight.
        float lip = std::max(2.f, side * 0.07f);
        dl.AddRectFilled(ImVec2(min.x, min.y + lip * 1.6f), ImVec2(max.x, max.y + lip * 1.6f),
                         Im(Color(0, 0, 0, 0.2f * main.a)), radius);
        dl.AddRectFilled(ImVec2(min.x, min.y + lip), ImVec2(max.x, max.y + lip),
                         Im(Color(main.r * 0.62f, main.g * 0.62f, main.b * 0.62f, main.a)), radius);
    }
    if (!sprite) {
        dl.AddRectFilled(min, max, Im(main));
    } else {
        // Detail, outline and text take just the tint's alpha: a coloured tint changes the main
        // fill, while fading affects them together.
        DrawSpriteShape(dl, d, min, max, Im(main),
                        Im(Mul(d.detailColor, Color(1, 1, 1, look.tint.a))));
    }
    // The highlight covers the upper 42% of the face and must come after it, or the face would
    // hide it.
    if (look.raised && (panel || !sprite)) {
        float h = (max.y - min.y) * 0.42f;
        dl.AddRectFilled(ImVec2(min.x + radius * 0.3f, min.y + side * 0.04f),
                         ImVec2(max.x - radius * 0.3f, min.y + h),
                         Im(Color(1, 1, 1, 0.14f * main.a)), radius * 0.8f,
                         ImDrawFlags_RoundCornersTop);
    }
    if (!sprite) return;
    // An outline alpha of 0 means no outline. Round shapes get a circle, and the others get the
    // box's own border, not their silhouette.
    if (d.outlineColor.a > 0) {
        ImU32 o = Im(Mul(d.outlineColor, Color(1, 1, 1, look.tint.a)));
        float ow = std::max(1.f, d.thickness * side * 0.5f);
        if (d.shape == SpriteShape::Circle || d.shape == SpriteShape::Coin ||
            d.shape == SpriteShape::Ring)
            dl.AddCircle(ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f), side * 0.5f, o, 48,
                         ow);
        else
            dl.AddRect(min, max, o, radius, 0, ow);
    }
    if (!d.glyph.empty()) {
        float px = side * 0.6f;
        ImFont* f = fonts.Pick(px);
        const char* b = d.glyph.data();
        const char* e = b + d.glyph.size();
        ImVec2 size = f->CalcTextSizeA(px, 1e9f, 0, b, e);
        float maxW = (max.x - min.x) * 0.9f;
        // Text width grows in proportion to the font size, so one step is enough: 120 wide in a
        // box of 100 is scaled by 90 / 120 = 0.75. The second measurement is needed to centre the
        // smaller text.
        if (size.x > maxW && size.x > 0) {
            px *= maxW / size.x;
            size = f->CalcTextSizeA(px, 1e9f, 0, b, e);
        }
        ImVec2 pos((min.x + max.x - size.x) * 0.5f, (min.y + max.y - size.y) * 0.5f);
        // The text's shadow goes down first, and its offset scales with the font size.
        dl.AddText(f, px, ImVec2(pos.x + px * 0.04f, pos.y + px * 0.07f),
                   Im(Color(0, 0, 0, 0.5f * main.a)), b, e);
        dl.AddText(f, px, pos, Im(Mul(d.glyphColor, Color(1, 1, 1, look.tint.a))), b, e);
    }
}

}  // namespace app
