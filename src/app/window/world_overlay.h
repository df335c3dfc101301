#pragma once
// World-anchored 2D marks drawn over the 3D picture: floating texts (damage numbers) and bars
// (life bars), placed by projecting their world point, farthest first.
#include "app/window/draw_data.h"
#include "app/window/ui_painter.h"

#include <vector>

namespace app {

struct OverlayMark {
    float depth;
    bool text;
    size_t index;
    platform::vec3 screen;
};

/// Draws the list's texts and bars; `scratch` is working storage kept by the caller so a frame
/// allocates nothing once it has grown.
void DrawWorldOverlay(UiPainter& painter, const DrawData& list, std::vector<OverlayMark>& scratch);

}  // namespace app
