/*
 * Computes how many pixels one canvas unit covers, and refreshes the canvas on the same object
 * when a setter runs or the scaler is switched on or off.
 */
#include "platform/ui/canvas_scaler.h"

#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"

#include <cmath>

namespace platform {

float CanvasScaler::ScaleFactorFor(vec2 screen, vec2 reference, float match) {
    // Written as a negated test so that NaN also gives 1.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    float m = Clamp01(match);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Width ratio 0.5 and height ratio 2 at m = 0.5 have logs -1 and 1, which blend to 0 and give
    // scale 1.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::scaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    return ScaleFactorFor(vec2(Screen::width(), Screen::height()), referenceResolution_,
                          matchWidthOrHeight_);
}

void CanvasScaler::SetReferenceResolution(vec2 r) {
    referenceResolution_ = r;
    RefreshCanvas();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    matchWidthOrHeight_ = Clamp01(m);
    RefreshCanvas();
}

void CanvasScaler::RefreshCanvas() {
    if (auto* c = sceneObject().GetComponent<Canvas>()) c->Refresh();
}

}  // namespace platform
