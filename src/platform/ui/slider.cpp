/*
 * Converts between a value in a range, a fraction of that range and a place along one axis. Value
 * changes go through Set, which clamps, stores, redraws and then notifies, in that order, so
 * listeners see the new state. A press records grabOffset_ and the drags after it reuse it to turn
 * the pointer into a fraction.
 */
#include "platform/ui/slider.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Slider::Clamp(float v) const {
    if (v != v) v = minValue_;  // NaN
    // The limits may be given in reverse, and std::clamp needs them in order.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // Compares after rounding, so with whole numbers a drag from 3 to 3.2 stays silent.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    // Set returns early when the value still fits, yet its fraction has changed: 5 in 0 to 10 sits
    // at 0.5, but at about 0.17 once the minimum is 4.
    UpdateVisuals();
    Set(value_, true);  // notifies last: a listener may destroy the slider
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    UpdateVisuals();
    Set(value_, true);  // notifies last: a listener may destroy the slider
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == wholeNumbers_) return;
    wholeNumbers_ = whole;
    UpdateVisuals();
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

// A reversed range works too: 2.5 between 10 and 0 gives 0.75.
float Slider::normalizedValue() const {
    if (std::abs(maxValue_ - minValue_) < 1e-12f) return 0;
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

// For t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, and both handle anchors meet at
// 0.3 or 0.7. The other axis stays fully stretched.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Image* image = fill->sceneObject().GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(t);
        } else {
            vec2 lo(0), hi(1);
            if (reversed())
                lo[a] = 1 - t;
            else
                hi[a] = t;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        vec2 lo(0), hi(1);
        lo[a] = hi[a] = reversed() ? 1 - t : t;
        handle->SetAnchors(lo, hi);
    }
}

// Anchors are fractions of the parent's rectangle, so measuring the pointer in that parent makes
// its fraction match the handle's or the fill's.
RectTransform* Slider::pointerArea() const {
    if (RectTransform* h = handleRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = fillRect.get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return sceneObject().rectTransform();
}

void Slider::SetFromPointer(vec2 pixel) {
    RectTransform* area = pointerArea();
    if (!area) return;
    Rect r = area->rect();
    const int a = axis();
    float length = a == 0 ? r.width : r.height;
    if (length <= 0) return;
    vec3 local = area->InverseTransformPoint(Engine::current().ui().ScreenToWorld(*this, pixel));
    // With an area from -100 to 100, a pointer at 20 and a grip of 5, t is 115 / 200 = 0.575.
    // Values outside 0 to 1 are clamped later by Set.
    float t = (local[a] - grabOffset_ - r.min()[a]) / length;
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!interactable) return;
    grabOffset_ = 0;
    // Pressing the handle keeps the grip; pressing the track jumps there.
    if (RectTransform* handle = handleRect.get(); handle && pointerArea()) {
        UISystem& ui = Engine::current().ui();
        vec3 world = ui.ScreenToWorld(*this, e.position);
        vec3 inHandle = handle->InverseTransformPoint(world);
        if (handle->rect().Contains(vec2(inHandle))) {
            RectTransform* area = pointerArea();
            vec3 local = area->InverseTransformPoint(world);
            vec3 centre = area->InverseTransformPoint(
                handle->TransformPoint(vec3(handle->rect().center(), 0)));
            // Both points are in area units, whatever the handle's own scale. Subtracting this
            // distance makes SetFromPointer aim at the handle's centre instead of the pointer.
            grabOffset_ = local[axis()] - centre[axis()];
        }
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!interactable) return;
    SetFromPointer(e.position);
}

}  // namespace platform
