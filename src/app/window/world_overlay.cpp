#include "app/window/world_overlay.h"

#include <algorithm>
#include <vector>

namespace app {

using platform::vec3;
using platform::vec4;

void DrawWorldOverlay(UiPainter& painter, const DrawData& list, std::vector<OverlayMark>& marks) {
    using Mark = OverlayMark;
    const float unit = painter.unit();
    marks.clear();
    for (size_t i = 0; i < list.bars.size(); ++i) {
        vec3 s = ProjectToScreen(list.view, list.bars[i].position);
        if (s.z > 0 && s.z < 1) marks.push_back({s.z, false, i, s});
    }
    for (size_t i = 0; i < list.texts.size(); ++i) {
        vec3 s = ProjectToScreen(list.view, list.texts[i].position);
        if (s.z > 0 && s.z < 1) marks.push_back({s.z, true, i, s});
    }
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.text < b.text);
    });
    for (const Mark& m : marks) {
        if (m.text) {
            const WorldText& t = list.texts[m.index];
            float px = t.size * unit * std::max(t.scale, 0.f);
            if (px < 1 || t.alpha <= 0) continue;
            painter.Text(ImVec2(m.screen.x, m.screen.y - px * 0.5f), t.text, px, t.color,
                         TextAlign::Center, std::clamp(t.alpha, 0.f, 1.f));
        } else {
            const WorldBar& b = list.bars[m.index];
            float w = b.size.x * unit, h = b.size.y * unit;
            ImVec2 min(m.screen.x - w / 2, m.screen.y - h / 2),
                max(m.screen.x + w / 2, m.screen.y + h / 2);
            painter.Bar(min, max, b.fill, b.fillColor, b.trackColor);
        }
    }
}

}  // namespace app
