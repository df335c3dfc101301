#pragma once
// World-anchored 2D marks drawn over the 3D picture: floating texts (damage numbers) and bars
// (life bars), placed by projecting their world point, farthest first.
#include "app/window/render_list.h"
#include "app/window/ui_painter.h"

namespace app {

void DrawWorldOverlay(UiPainter& painter, const RenderList& list);

}  // namespace app
