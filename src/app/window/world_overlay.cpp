/*
 * Projects the frame's bars and texts to the screen, keeps those whose depth lies strictly between
 * 0 and 1, and sorts them so that nearer marks paint over farther ones. A mark holds only a kind
 * and an index into the draw list, so the list must stay unchanged until drawing ends. Debug lines
 * skip the sort and go on top.
 */
#include "app/window/world_overlay.h"

#include <algorithm>

namespace app {

using platform::vec3;
using platform::vec4;

namespace {

// Pixels that `worldSize` world units at `p` span on screen, measured along the camera's up.
float ProjectedHeight(const ViewSetup& view, vec3 p, float worldSize, float screenY) {
    const platform::mat4& v = view.view;
    // The second row of the view matrix's rotation is the camera's up axis in world space.
    vec3 up(v[0][1], v[1][1], v[2][1]);
    vec3 top = ProjectToScreen(view, p + up * worldSize);
    return std::abs(screenY - top.y);
}

}  // namespace

void DrawWorldOverlay(UiPainter& painter, const DrawData& list, std::vector<OverlayMark>& marks) {
    using Mark = OverlayMark;
    const float unit = painter.unit();
    const ViewSetup& view = list.view;
    marks.clear();
    for (size_t i = 0; i < list.bars.size(); ++i) {
        vec3 s = ProjectToScreen(view, list.bars[i].position);
        if (s.z > 0 && s.z < 1) marks.push_back({s.z, false, i, s});
    }
    for (size_t i = 0; i < list.textCount(); ++i) {
        vec3 s = ProjectToScreen(view, list.text(i).position);
        if (s.z > 0 && s.z < 1) marks.push_back({s.z, true, i, s});
    }
    // At equal depth a bar sorts before a text, so the number lands on top of the bar.
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.text < b.text);
    });
    for (const Mark& m : marks) {
        if (m.text) {
            const WorldText& t = list.text(m.index);
            // The number's height is that of its digits: the font is drawn a size up.
            float cap = ProjectedHeight(view, t.position, t.worldSize, m.screen.y);
            if (cap < 2 || t.color.a <= 0) continue;
            // Converts a wanted digit height into a font size: with a cap ratio of 0.7, 21 pixels
            // of digit need size 30.
            float px = cap / FontSet::CapRatio(*painter.fonts().Pick(cap * 1.6f));
            painter.OutlinedText(ImVec2(m.screen.x, m.screen.y - px * 0.5f), t.text, px, t.color,
                                 t.outlineColor);
        } else {
            const WorldBar& b = list.bars[m.index];
            // Bars scale with the UI unit, not with distance, unlike the texts.
            float w = b.size.x * unit, h = b.size.y * unit;
            ImVec2 min(m.screen.x - w / 2, m.screen.y - h / 2);
            ImVec2 max(m.screen.x + w / 2, m.screen.y + h / 2);
            painter.Bar(min, max, b.fill, b.fillColor, b.trackColor);
        }
    }
    for (const DebugLine& l : list.debugLines) {
        vec3 a = ProjectToScreen(view, l.from), b = ProjectToScreen(view, l.to);
        // A line with either end outside the depth range is dropped whole, not clipped.
        if (a.z <= 0 || a.z >= 1 || b.z <= 0 || b.z >= 1) continue;
        painter.drawList().AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(l.color), 1.5f);
    }
}

}  // namespace app
