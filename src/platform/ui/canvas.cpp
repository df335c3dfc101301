/*
 * Fits a root screen-space canvas to the screen and converts points between pixels, canvas units
 * and world space. OnEnable sizes the canvas before registering it with the engine's UI system,
 * and OnDisable takes it out. Refresh and the conversions all use scaleFactor, so they must keep
 * the same meaning of it.
 */
#include "platform/ui/canvas.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
uint64_t g_canvasSerial = 0;

vec2 ScreenSize() {
    return vec2(Screen::width(), Screen::height());
}
}  // namespace

Canvas::Canvas() : serial_(++g_canvasSerial) {}

RectTransform* Canvas::rectTransform() const {
    return sceneObject().rectTransform();
}

bool Canvas::isRootCanvas() const {
    // A disabled canvas above is skipped, so switching it off can turn a nested canvas into a
    // root.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (!isScreenSpace()) return 1;
    const CanvasScaler* scaler = sceneObject().GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1;
}

void Canvas::Awake() {
    if (!rectTransform())
        Log::Error("Canvas on '{}' needs a UI object (a RectTransform); it draws nothing", name());
}

void Canvas::OnEnable() {
    if (!rectTransform()) return;
    Refresh();
    if (Engine* e = Engine::currentOrNull()) e->ui().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (Engine* e = Engine::currentOrNull()) e->ui().UnregisterCanvas(*this);
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    // Nested and world-space canvases keep their own rectangles.
    if (!rt || !isScreenSpace() || !isRootCanvas()) return;
    float scale = scaleFactor();
    rt->SetAnchors(vec2(0.5f), vec2(0.5f));
    rt->SetPivot(vec2(0.5f));
    // A 1080 x 1920 screen at scale 0.36 gives 3000 x 5333 units.
    rt->SetSizeDelta(ScreenSize() / scale);
    rt->SetAnchoredPosition(vec2(0));
    if (rt->localPosition() != vec3(0)) rt->SetLocalPosition(vec3(0));
    if (rt->localRotation() != Identity()) rt->SetLocalRotation(Identity());
    if (rt->localScale() != vec3(1)) rt->SetLocalScale(vec3(1));
}

vec2 Canvas::ScreenToCanvasPoint(vec2 pixel) const {
    // On that screen, pixel (900, 960) is 360 pixels right of the centre, which gives (1000, 0).
    return (pixel - ScreenSize() * 0.5f) / scaleFactor();
}

vec2 Canvas::CanvasToScreenPoint(vec2 canvasPoint) const {
    return ScreenSize() * 0.5f + canvasPoint * scaleFactor();
}

vec3 Canvas::ScreenToWorldPoint(vec2 pixel) const {
    return transform().TransformPoint(vec3(ScreenToCanvasPoint(pixel), 0));
}

vec2 Canvas::WorldToScreenPoint(vec3 world) const {
    // The local z is dropped, so depth off the canvas plane has no effect.
    return CanvasToScreenPoint(vec2(transform().InverseTransformPoint(world)));
}

}  // namespace platform
