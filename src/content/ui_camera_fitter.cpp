/*
 * Matches a camera to its canvas, doing nothing while either is missing.
 */
#include "content/ui_camera_fitter.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

using namespace platform;

namespace content {

void UICameraFitter::Fit() {
    Camera* cam = uiCamera.get();
    Canvas* c = canvas.get();
    if (!cam || !c) return;
    // Comes first, so the height read below is current.
    c->Refresh();
    if (RectTransform* rt = c->rectTransform()) {
        const float height = rt->rectSize().y;
        // A zero height keeps the previous size.
        if (height > 0) cam->orthographicSize = height * 0.5f;
    }
}

}  // namespace content
