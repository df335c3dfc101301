#include "content/aspect_layout.h"

#include "platform/ui/canvas_scaler.h"
#include "ui/in_game_ui.h"

using namespace platform;

namespace content {

void ReferenceByAspect::LateUpdate() {
    const int w = Screen::width(), h = Screen::height();
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    if (CanvasScaler* s = scaler.get())
        s->SetReferenceResolution(InGameUI::ReferenceResolutionFor(w, h));
}

void DesignFrame::Fit() {
    RectTransform* rt = sceneObject().rectTransform();
    if (!rt) return;
    // The size the anchors give, before this frame's own size change.
    const vec2 parent = rt->parentSize();
    const vec2 base = parent * (rt->anchorMax() - rt->anchorMin());
    if (measured_ && base == base_) return;
    measured_ = true;
    base_ = base;
    scale_ = base.x > 0 && base.x < designWidth ? base.x / designWidth : 1.f;
    // A rectangle 1/scale times the anchored one, shrunk back by the scale: the same place on
    // screen, laid out in design units.
    rt->SetSizeDelta(base * (1 / scale_ - 1));
    rt->SetLocalScale(vec3(scale_, scale_, 1));
}

DesignFrame& FitToDesignWidth(RectTransform& panel) {
    panel.SetPivot(vec2(0.5f));
    panel.SetAnchoredPosition(vec2(0));
    return panel.sceneObject().AddComponent<DesignFrame>();
}

}  // namespace content
