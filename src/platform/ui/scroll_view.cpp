/*
 * Shifts a content rectangle inside a view rectangle by changing its anchored position, on drags,
 * on frames that coast or spring back, and on normalized positions set by code. CalculateOffset
 * tells drags and frames how far the content must go to cover the view again. A drag places the
 * content from the positions recorded at its start, while LateUpdate samples velocity_ from
 * previousPosition_ and spends it after the release.
 */
#include "platform/ui/scroll_view.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_system.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
constexpr float kEpsilon = 0.001f;

// Critically damped approach of `target`, the spring of elastic scrolling.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // An elasticity of 0 would otherwise divide by zero in omega.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): smoothTime 0.1 and dt 0.02 give omega 20, x 0.4 and a decay of about
    // 0.67.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Passing the target ends the motion there, so the spring does not swing to the other side.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// How far an over-pulled elastic view follows the pointer: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // The result nears viewSize without reaching it: in a view of 200, a pull of 100 shows as
    // about 43 and one of 800 as 137.5.
    if (viewSize <= 0) return 0;
    float k = 1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f);
    return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}
}  // namespace

RectTransform* ScrollView::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return sceneObject().rectTransform();
}

ScrollView::Bounds2 ScrollView::ViewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {r.min(), r.max()};
}

// Reads only position and scale, not rotation, and shares a space with ViewBounds only while the
// content is a direct child of the view.
ScrollView::Bounds2 ScrollView::ContentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Rect r = c->rect();
    vec2 origin = vec2(c->localPosition());
    vec2 scale = vec2(c->localScale());
    Bounds2 b{origin + r.min() * scale, origin + r.max() * scale};
    for (int i = 0; i < 2; ++i) {  // a small content is pinned by its pivot, as if view-sized
        if (b.max[i] < b.min[i]) std::swap(b.min[i], b.max[i]);
        Bounds2 view = ViewBounds();
        float excess = view.size()[i] - b.size()[i];
        if (excess > 0) {
            // A content of 40 in a view of 100 with pivot 1 grows by 60 at its lower end, which
            // holds a short list at the top.
            b.min[i] -= excess * c->pivot()[i];
            b.max[i] += excess * (1 - c->pivot()[i]);
        }
    }
    return b;
}

// Returns the shift that closes the gap left after moving the content by delta. With a view from 0
// to 100 and a content from 20 to 320, x gives -20. ContentBounds is at least view-sized, so an
// axis has a gap on one side at most.
vec2 ScrollView::CalculateOffset(vec2 delta) const {
    vec2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view = ViewBounds();
    Bounds2 b = ContentBounds();
    b.min += delta;
    b.max += delta;
    if (horizontal) {
        float maxOffset = view.max.x - b.max.x;
        float minOffset = view.min.x - b.min.x;
        if (minOffset < -kEpsilon)
            offset.x = minOffset;
        else if (maxOffset > kEpsilon)
            offset.x = maxOffset;
    }
    if (vertical) {
        float maxOffset = view.max.y - b.max.y;
        float minOffset = view.min.y - b.min.y;
        if (maxOffset > kEpsilon)
            offset.y = maxOffset;
        else if (minOffset < -kEpsilon)
            offset.y = minOffset;
    }
    return offset;
}

// An axis that is off keeps its coordinate, and an unchanged position does not notify, as when a
// clamped drag pushes on against an edge.
void ScrollView::SetContentPosition(vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    vec2 current = c->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    if (p == current) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke();
}

vec2 ScrollView::PointerInView(vec2 pixel) const {
    RectTransform* v = viewRect();
    if (!v) return vec2(0);
    return vec2(v->InverseTransformPoint(Engine::current().ui().ScreenToWorld(*this, pixel)));
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    if (c->parent() != viewRect())
        Log::Warning("ScrollView '{}': the content must be a child of the viewport", name());
    dragging_ = true;
    // Taken at the press, so the first OnDrag also covers the distance moved before the drag
    // began.
    pointerStart_ = PointerInView(e.pressPosition);
    contentStart_ = c->anchoredPosition();
    previousPosition_ = contentStart_;
    OnDrag(e);
}

void ScrollView::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    vec2 position = contentStart_ + (PointerInView(e.position) - pointerStart_);
    // Measured for the wanted position; adding it lands on the edge. Elastic then gives back part
    // of the pull, about 43 of 100 in a view of 200.
    vec2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        vec2 viewSize = ViewBounds().size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0) position[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    SetContentPosition(position);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = vec2(0);
}

void ScrollView::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The drag velocity below divides by dt.
    if (dt <= 0) return;
    vec2 offset = CalculateOffset(vec2(0));
    if (!dragging_ && (offset != vec2(0) || velocity_ != vec2(0))) {
        vec2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0) {
                float speed = velocity_[i];
                position[i] =
                    SmoothDamp(position[i], position[i] + offset[i], speed, elasticity, dt);
                velocity_[i] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The power of dt makes the decay independent of the frame rate: 30 steps or 60 in
                // a second both keep decelerationRate of the velocity.
                velocity_[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[i]) < 1) velocity_[i] = 0;
                position[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            vec2 clamp = CalculateOffset(position - c->anchoredPosition());
            position += clamp;
            for (int i = 0; i < 2; ++i)
                if (clamp[i] != 0) velocity_[i] = 0;  // stopped by the edge
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        vec2 v = (c->anchoredPosition() - previousPosition_) / dt;
        // A dt of 0.02 goes a fifth of the way to the latest speed, so holding the pointer still
        // before the release lets the fling die out.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.f, dt * 10);
    }
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    previousPosition_ = c->anchoredPosition();
}

float ScrollView::NormalizedPosition(int axis) const {
    RebuildContentLayout();
    Bounds2 view = ViewBounds();
    Bounds2 b = ContentBounds();
    float hidden = b.size()[axis] - view.size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
    if (hidden <= kEpsilon) return view.min[axis] > b.min[axis] + kEpsilon ? 1.f : 0.f;
    return (view.min[axis] - b.min[axis]) / hidden;
}

// Works from the lower or left edge: a view from 0 to 100, a content of 300 and value 0.25 hide
// 200 and want the content's minimum at -50. It bypasses SetContentPosition, so it also moves an
// axis that is off.
void ScrollView::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    RebuildContentLayout();
    // NaN fails the comparison with itself and becomes 0.
    value = value == value ? Clamp01(value) : 0;
    Bounds2 view = ViewBounds();
    Bounds2 b = ContentBounds();
    float hidden = b.size()[axis] - view.size()[axis];
    float wantMin = view.min[axis] - value * hidden;
    vec2 p = c->anchoredPosition();
    p[axis] += wantMin - b.min[axis];
    velocity_[axis] = 0;
    if (std::abs(p[axis] - c->anchoredPosition()[axis]) <= kEpsilon) return;
    c->SetAnchoredPosition(p);
    // Keeps LateUpdate from reading the jump as drag speed.
    previousPosition_ = p;
    onValueChanged.Invoke();
}

float ScrollView::verticalNormalizedPosition() const {
    return NormalizedPosition(1);
}
void ScrollView::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition(v, 1);
}
float ScrollView::horizontalNormalizedPosition() const {
    return NormalizedPosition(0);
}
void ScrollView::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition(v, 0);
}

// Lets children added this frame count in the content's size before it is measured.
void ScrollView::RebuildContentLayout() const {
    if (RectTransform* c = content.get())
        if (auto* layout = c->sceneObject().GetComponent<LayoutGroup>();
            layout && layout->enabled())
            layout->Rebuild();
}

}  // namespace platform
