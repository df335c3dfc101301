/*
 * Refreshes the canvas, then gives the camera half its height: a canvas 2000 units high makes a
 * size of 1000.
 */
#include "content/cards/canvas_camera_fit.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace content::cards {

void CanvasCameraFit::Fit() {
    if (!cam || !canvas) return;
    canvas->Refresh();
    if (platform::RectTransform* rt = canvas->rectTransform())
        cam->orthographicSize = rt->rectSize().y * 0.5f;
}

}  // namespace content::cards
