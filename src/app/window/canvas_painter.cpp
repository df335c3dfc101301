/*
 * Paints the UI's finished draw list through ImGui, both for canvases fixed to the screen and for
 * canvases standing in the world. Each of the two canvas passes walks a canvas's slice of the item
 * list, works out a pixel rectangle with a top-left origin and hands it to PaintItem, which sends
 * text to PaintText and turns images into sprites, pies or quads. Screen canvases also get their
 * particle effects, after their items. The pressed object given to the screen pass stays in a
 * member that PaintItem reads.
 */
#include "app/window/canvas_painter.h"

#include "app/window/sprite_painter.h"
#include "platform/core.h"
#include "platform/render/particle_effect.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace app {

using platform::Color;
using platform::Rect;
using platform::UIDrawItem;
using platform::vec2;
using platform::vec3;
using platform::vec4;

namespace {

// Pixel rectangles from the UI (origin bottom-left) to ImGui's (origin top-left).
void ToTopLeft(const Rect& r, float screenH, ImVec2& min, ImVec2& max) {
    // The rectangle's top edge becomes the smaller y: on a screen 960 high, y 100 with height 50
    // gives 810 to 860.
    min = ImVec2(r.x, screenH - (r.y + r.height));
    max = ImVec2(r.x + r.width, screenH - r.y);
}

vec4 V4(Color c) {
    return vec4(c.r, c.g, c.b, c.a);
}

// Radial fills: the start angle (screen radians, counter-clockwise from +x) of each origin.
float RadialStart(int origin) {
    constexpr float kHalfPi = 1.5707963f;
    switch (origin) {
        case 1:
            return 0;  // right
        case 2:
            return kHalfPi;  // top
        case 3:
            return 2 * kHalfPi;  // left
        default:
            return -kHalfPi;  // bottom
    }
}

// The angles are counter-clockwise radians, and a negative sweep runs clockwise. The pie is cut up
// because PathFillConvex needs a convex outline, which a pie beyond half a turn is not. A sweep of
// 0.6 turns (3.77) becomes slices of 1.571, 1.571 and 0.628.
void Pie(ImDrawList& dl, ImVec2 c, float r, float start, float sweep, ImU32 col) {
    // Quarter-turn convex slices, y down on screen.
    const float step = 1.5707963f;
    float done = 0;
    const float dir = sweep < 0 ? -1.f : 1.f;
    sweep = std::abs(sweep);
    // The small tolerance keeps a rounding remainder from adding a sliver slice at the end.
    while (done < sweep - 1e-4f) {
        float part = std::min(step, sweep - done);
        float a0 = start + dir * done, a1 = start + dir * (done + part);
        dl.PathLineTo(c);
        // Negating the angles turns them into ImGui's, where y points down. A quarter turn gets 24
        // segments and smaller slices get proportionally fewer, but at least 2.
        dl.PathArcTo(c, r, -a0, -a1, std::max(2, static_cast<int>(24 * part / step)));
        dl.PathFillConvex(col);
        done += part;
    }
}

}  // namespace

// The corners are taken by value, so sinking a pressed button moves only this drawing and not the
// caller's rectangle. `world` tells how a partial fill is found: from the amount for world items,
// from the item's fill bounds otherwise.
void CanvasPainter::PaintItem(UiPainter& painter, const UIDrawItem& item, ImVec2 min, ImVec2 max,
                              float fontPixels, bool world) {
    ImDrawList& dl = painter.drawList();
    if (item.kind == UIDrawItem::Kind::Text) {
        PaintText(painter, item, min, max, fontPixels);
        return;
    }
    const platform::Image* image = item.image;
    if (!image) return;
    SpriteLook look;
    look.tint = item.color;
    look.preserveAspect = image->preserveAspect;
    // Buttons and hold buttons (event triggers) get a raised face that sinks while pressed;
    // a button that cannot be pressed loses most of its colour.
    const platform::Button* button = image->GetComponent<platform::Button>();
    const bool pressable = button || image->GetComponent<platform::EventTrigger>();
    if (pressable) {
        look.raised = true;
        // A button knows its own state; an object with only an event trigger is compared by
        // address with the one given to PaintScreenCanvases.
        const bool down = button ? button->isPressed() : pressed_ == &image->sceneObject();
        if (down) {
            // The face sinks by 5% of its height but at least 2 pixels: 5 for a height of 100, 2
            // for a height of 20.
            float sink = std::max(2.f, (max.y - min.y) * 0.05f);
            min.y += sink;
            max.y += sink;
        }
        if (button && !button->interactable()) {
            Color c = look.tint;
            // The weighted brightness is the grey that each channel moves towards, keeping 30% of
            // its distance. Pure red has a grey of 0.3 and becomes (0.51, 0.21, 0.21); alpha is
            // unchanged.
            float grey = (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f);
            look.tint = Color(grey + (c.r - grey) * 0.3f, grey + (c.g - grey) * 0.3f,
                              grey + (c.b - grey) * 0.3f, c.a);
        }
    }
    if (image->type == platform::Image::Type::Filled) {
        if (image->fillMethod == platform::Image::FillMethod::Radial360) {
            float fill = image->fillAmount();
            if (fill <= 0) return;
            // A full radial fill needs no pie and falls through to the ordinary sprite drawing at
            // the end.
            if (fill < 1) {
                // The sweep is drawn in the sprite's colour: a pie of the rectangle's disc.
                Color c = item.sprite ? Color(item.sprite.desc().color.r * item.color.r,
                                              item.sprite.desc().color.g * item.color.g,
                                              item.sprite.desc().color.b * item.color.b,
                                              item.sprite.desc().color.a * item.color.a)
                                      : item.color;
                ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
                float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
                // A clockwise fill sweeps negatively. With 0.25 from the top, the pie starts at a
                // quarter turn and ends at angle 0, pointing right.
                float sweep = fill * 6.2831853f * (image->fillClockwise ? -1.f : 1.f);
                Pie(dl, centre, r, RadialStart(image->fillOrigin), sweep, ToImColor(c));
                return;
            }
        } else {
            ImVec2 fmin = min, fmax = max;
            if (world) {
                // World items carry no pixel fill bounds: the fill is cut from the amount.
                const float fill = image->fillAmount();
                const bool horizontal =
                    image->fillMethod == platform::Image::FillMethod::Horizontal;
                // Origin 0 anchors the fill at the left or the bottom, other origins at the right
                // or the top. For x from 100 to 200 and an amount of 0.3, origin 0 keeps 100 to
                // 130 and the opposite one 170 to 200.
                if (horizontal && image->fillOrigin == 0) fmax.x = min.x + (max.x - min.x) * fill;
                if (horizontal && image->fillOrigin != 0) fmin.x = max.x - (max.x - min.x) * fill;
                if (!horizontal && image->fillOrigin == 0) fmin.y = max.y - (max.y - min.y) * fill;
                if (!horizontal && image->fillOrigin != 0) fmax.y = min.y + (max.y - min.y) * fill;
            } else {
                ToTopLeft(item.fillBounds, painter.screenSize().y, fmin, fmax);
            }
            if (fmax.x - fmin.x < 0.5f || fmax.y - fmin.y < 0.5f) return;
            // The sprite is still drawn over its whole rectangle and the clip hides the unfilled
            // part, so a growing bar uncovers its picture instead of stretching it.
            dl.PushClipRect(fmin, fmax, true);
            DrawSprite(dl, painter.fonts(), item.sprite, min, max, look);
            dl.PopClipRect();
            return;
        }
    }
    // A plain coloured item is drawn from its four corners, since its upright bounds would lose
    // the rotation.
    if (item.rotation != 0 && !item.sprite) {
        const float h = painter.screenSize().y;
        ImVec2 q[4];
        for (int k = 0; k < 4; ++k) q[k] = ImVec2(item.corners[k].x, h - item.corners[k].y);
        dl.AddQuadFilled(q[0], q[1], q[2], q[3], ToImColor(item.color));
        return;
    }
    DrawSprite(dl, painter.fonts(), item.sprite, min, max, look);
}

void CanvasPainter::PaintText(UiPainter& painter, const UIDrawItem& item, ImVec2 min, ImVec2 max,
                              float capPixels) {
    const platform::TextLabel* label = item.text;
    if (!label || label->text.empty() || capPixels < 1 || item.color.a <= 0) return;
    // A label's size is the height of its capitals; the font is drawn at the size whose 'H'
    // is that tall, and lines are placed by their capitals, not by the font's line box.
    const float capRatio = FontSet::CapRatio(*painter.fonts().Pick(capPixels * 1.6f));
    float px = capPixels / capRatio;
    ImFont* f = painter.fonts().Pick(px);
    const ImFontGlyph* fh = f->FindGlyph('H');
    const float capTopRatio = fh ? fh->Y0 / f->FontSize : 0.2f;  // line top to cap top
    const float boxW = std::max(1.f, max.x - min.x), boxH = std::max(1.f, max.y - min.y);
    const std::string& s = label->text;

    // Lines: split at '\n', wrapped at the box width when asked. Auto-size shrinks the text
    // until it fits, down to the label's minimum.
    auto layout = [&](float size) {
        lines_.clear();
        const char* p = s.data();
        const char* end = p + s.size();
        float wrap = label->wordWrap ? boxW : 0;
        // Running up to and including the end keeps empty lines: "a\n" gives "a" and an empty
        // second line, which counts towards the height.
        while (p <= end) {
            const char* eol = std::find(p, end, '\n');
            const char* q = p;
            do {
                const char* cut = eol;
                if (wrap > 0) cut = f->CalcWordWrapPositionA(size / f->FontSize, q, eol, wrap);
                // Taking at least one byte guarantees progress; a cut that stayed at the line's
                // start would loop forever.
                if (cut == q && q < eol) ++cut;  // one glyph wider than the box
                float w = f->CalcTextSizeA(size, 1e9f, 0, q, cut).x;
                // Lines hold pointers into the label's text, not copies, so they are good only
                // while that string is unchanged.
                lines_.push_back({q, cut, w});
                // Spaces at a wrap are dropped so that the next line does not start indented. If
                // only spaces were left, the loop ends without adding an empty line.
                q = cut;
                while (q < eol && *q == ' ') ++q;
            } while (q < eol);
            p = eol + 1;
        }
        float widest = 0;
        for (const Line& l : lines_) widest = std::max(widest, l.width);
        const float cap = size * capRatio;
        // The height runs from the first line's capitals to the last line's baseline. Three lines
        // at size 20 with a capital ratio of 0.7 take 14 + 2 * 21 = 56 pixels.
        return vec2(widest, cap + (lines_.size() - 1) * size * 1.05f);
    };
    vec2 extent = layout(px);
    if (label->autoSize && (extent.x > boxW || extent.y > boxH)) {
        // The tighter of the two directions sets the factor. Text 200 wide in a box of 100 gives
        // 0.5, so size 40 becomes 19.6 with the 2% margin, unless the floor is higher.
        float k = std::min(boxW / std::max(extent.x, 1.f), boxH / std::max(extent.y, 1.f));
        // The minimum is in the label's units, so it is scaled by the pixels per unit and then
        // from capital height to font size. At the floor, text may still overflow its box.
        float floor = label->fontSizeMin * (capPixels / std::max(label->fontSize, 1.f)) / capRatio;
        px = std::max(px * k * 0.98f, floor);
        extent = layout(px);
    }

    // The alignment counts row by row, three to a row: 5 is column 2 and row 1, right and middle.
    const int col = static_cast<int>(label->alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(label->alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const float advance = px * 1.05f;
    float capTop = row == 0   ? min.y
                   : row == 1 ? (min.y + max.y - extent.y) * 0.5f
                              : max.y - extent.y;
    const ImU32 color = ToImColor(V4(item.color));
    const Color sc = label->shadowColor, oc = label->outlineColor;
    const float alpha = item.color.a;
    // Shadow and outline alphas are multiplied by the text's, so all three fade together.
    const ImU32 shadow = ToImColor(vec4(sc.r, sc.g, sc.b, sc.a * alpha));
    const ImU32 outline = ToImColor(vec4(oc.r, oc.g, oc.b, oc.a * alpha));
    const float cap = px * capRatio;
    // Offsets and outline width are fractions of the capital height, so they shrink with
    // auto-sized text. The y is negated because the label's points up.
    const ImVec2 shadowOff(label->shadowOffset.x * cap, -label->shadowOffset.y * cap);
    const float ow = std::max(1.f, label->outlineWidth * cap);
    ImDrawList& dl = painter.drawList();
    for (const Line& l : lines_) {
        float x = col == 0 ? min.x : col == 1 ? (min.x + max.x - l.width) * 0.5f : max.x - l.width;
        // AddText places the top of the font's line, so the position is raised by the gap above
        // the capitals: 8 pixels at size 40 with a ratio of 0.2.
        ImVec2 pos(x, capTop - capTopRatio * px);
        if (sc.a > 0)
            dl.AddText(f, px, ImVec2(pos.x + shadowOff.x, pos.y + shadowOff.y), shadow, l.begin,
                       l.end);
        // The outline is eight copies of the line shifted around it. It comes after the shadow and
        // before the text, so the text's own colour ends on top.
        if (oc.a > 0)
            for (int k = 0; k < 8; ++k) {
                static const float dx[8] = {1, 0.7f, 0, -0.7f, -1, -0.7f, 0, 0.7f};
                static const float dy[8] = {0, 0.7f, 1, 0.7f, 0, -0.7f, -1, -0.7f};
                dl.AddText(f, px, ImVec2(pos.x + dx[k] * ow, pos.y + dy[k] * ow), outline, l.begin,
                           l.end);
            }
        dl.AddText(f, px, pos, color, l.begin, l.end);
        capTop += advance;
    }
}

void CanvasPainter::PaintEffects(UiPainter& painter, const platform::Canvas& canvas,
                                 std::span<platform::ParticleEffect* const> uiEffects) {
    const float h = painter.screenSize().y;
    const float scale = canvas.scaleFactor();
    for (const platform::ParticleEffect* e : uiEffects) {
        if (!e || e->particleCount() == 0) continue;
        // The effects come as one list for all canvases; each is painted only with the root canvas
        // it belongs to.
        if (platform::UISystem::RootCanvasOf(e->transform()) != &canvas) continue;
        const platform::mat4 toWorld = e->particleToWorld();
        ImDrawList& dl = painter.drawList();
        for (const platform::Particle& p : e->particles()) {
            vec3 w = vec3(toWorld * vec4(p.position, 1));
            vec2 px = canvas.CanvasToScreenPoint(vec2(w));
            // A particle's size is its full width in canvas units, so half of it, scaled to
            // pixels, is the radius: size 20 at scale 1.5 gives 15.
            float r = p.size * scale * 0.5f;
            ImVec2 c(px.x, h - px.y);
            ImU32 col = ToImColor(V4(p.color));
            if (e->renderer.renderMode == platform::ParticleRenderMode::Mesh)
                dl.AddRectFilled(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), col,
                                 r * 0.25f);
            else
                dl.AddCircleFilled(c, r, col, 16);
        }
    }
}

void CanvasPainter::PaintScreenCanvases(UiPainter& painter, const platform::UIDrawList& list,
                                        std::span<platform::ParticleEffect* const> uiEffects,
                                        const platform::SceneObject* pressed) {
    // PaintWorldCanvases does not set this, so its items are compared with the object from the
    // last screen pass.
    pressed_ = pressed;
    const float h = painter.screenSize().y;
    for (const platform::UIDrawCanvas& dc : list.canvases) {
        if (dc.renderMode == platform::RenderMode::WorldSpace) continue;
        for (uint32_t i = dc.firstItem; i < dc.firstItem + dc.itemCount && i < list.items.size();
             ++i) {
            const UIDrawItem& item = list.items[i];
            ImVec2 min, max;
            ToTopLeft(item.bounds, h, min, max);
            if (item.clipped) {
                ImVec2 cmin, cmax;
                ToTopLeft(item.clip, h, cmin, cmax);
                painter.PushClip(cmin, cmax);
            }
            // PaintItem may return early at several points, so the clip is pushed and popped out
            // here, where the pair stays balanced.
            PaintItem(painter, item, min, max, item.fontSize, false);
            if (item.clipped) painter.PopClip();
        }
        if (dc.canvas) PaintEffects(painter, *dc.canvas, uiEffects);
    }
}

void CanvasPainter::PaintWorldCanvases(UiPainter& painter, const platform::UIDrawList& list,
                                       const ViewSetup& view) {
    // A world-space canvas is drawn as a billboard: its plane is turned to face the screen
    // about its origin (a life bar reads the same from every camera angle), then scaled by the
    // pixels one world unit covers at that depth.
    const platform::mat4& v = view.view;
    // The view matrix is indexed column first, so these three values form its second row: the
    // camera's up direction in world space.
    const vec3 cameraUp(v[0][1], v[1][1], v[2][1]);
    for (const platform::UIDrawCanvas& dc : list.canvases) {
        if (dc.renderMode != platform::RenderMode::WorldSpace || !dc.canvas) continue;
        const platform::Transform& t = dc.canvas->transform();
        const vec3 origin = t.position();
        const vec3 right = platform::Normalized(t.TransformDirection(vec3(1, 0, 0)));
        const vec3 up = platform::Normalized(t.TransformDirection(vec3(0, 1, 0)));
        const vec3 centre = ProjectToScreen(view, origin);
        // A depth outside 0 to 1 puts the canvas's origin behind the camera or beyond the clip
        // planes, and the whole canvas is skipped.
        if (centre.z <= 0 || centre.z >= 1) continue;
        // A step of one unit along the camera's up keeps the depth, so the pixels it covers on
        // screen are the scale there.
        const float pixelsPerWorld =
            std::abs(centre.y - ProjectToScreen(view, origin + cameraUp).y);
        if (pixelsPerWorld <= 0) continue;
        const float canvasScale = std::abs(t.lossyScale().y);
        for (uint32_t i = dc.firstItem; i < dc.firstItem + dc.itemCount && i < list.items.size();
             ++i) {
            const UIDrawItem& item = list.items[i];
            // The inverted start makes the first corner set both ends, whatever its position.
            ImVec2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
            for (const vec3& corner : item.worldCorners) {
                vec3 d = corner - origin;
                // Measuring along the canvas's own axes drops its tilt: a corner 0.5 units along
                // `right`, at 80 pixels per unit, lands 40 pixels right of the centre.
                ImVec2 s(centre.x + glm::dot(d, right) * pixelsPerWorld,
                         centre.y - glm::dot(d, up) * pixelsPerWorld);
                min = ImVec2(std::min(min.x, s.x), std::min(min.y, s.y));
                max = ImVec2(std::max(max.x, s.x), std::max(max.y, s.y));
            }
            if (max.x - min.x < 0.5f || max.y - min.y < 0.5f) continue;
            // Font sizes are canvas units: world units through the canvas's scale.
            PaintItem(painter, item, min, max, item.fontSize * canvasScale * pixelsPerWorld, true);
        }
    }
}

}  // namespace app
