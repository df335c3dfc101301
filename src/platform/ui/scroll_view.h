#pragma once
// A scroll view moves its content inside its viewport by drags, with inertia, and keeps it in
// bounds. The content must be a direct child of the viewport (the scroll view's own object
// when no viewport is set); its rectangle, not its children's, is what scrolls. Descendants
// of the scroll view are clipped to the viewport's rectangle when drawn and hit.
#include "platform/action.h"
#include "platform/component.h"
#include "platform/transform.h"
#include "platform/ui/pointer_receiver.h"

#include <cstdint>

namespace platform {

class ScrollView : public Behaviour, public PointerReceiver {
public:
    enum class MovementType : uint8_t {
        Unrestricted,
        /// Pulls back past the edges and springs back on release.
        Elastic,
        /// Never leaves the bounds.
        Clamped,
    };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    /// Elastic: seconds to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity kept after one second of coasting.
    float decelerationRate = 0.135f;
    /// Runs whenever the content moved.
    Action onValueChanged;

    /// 0 at the bottom, 1 at the top (the content's top at the viewport's top).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// 0 at the left, 1 at the right.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    /// Content velocity in viewport units per second.
    vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = vec2(0); }
    bool isDragging() const { return dragging_; }
    /// The rectangle that scrolling shows, as its RectTransform (viewport or own).
    RectTransform* viewRect() const;

    /// Inertia, spring-back and clamping on the unscaled clock, so menus scroll while paused.
    void LateUpdate() override;
    void OnDisable() override;

    uint8_t pointerEvents() const override { return kDragEvents; }
    void OnInitializePotentialDrag(const PointerEventData&) override { velocity_ = vec2(0); }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override { dragging_ = false; }

private:
    struct Bounds2 {
        vec2 min{0}, max{0};
        vec2 size() const { return max - min; }
    };
    Bounds2 ViewBounds() const;
    /// The content's rectangle in viewport space, grown to the view's size where smaller.
    Bounds2 ContentBounds() const;
    vec2 CalculateOffset(vec2 delta) const;
    vec2 PointerInView(vec2 pixel) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentPosition(vec2 p);
    void RebuildContentLayout() const;

    bool dragging_ = false;
    vec2 velocity_{0};
    vec2 pointerStart_{0};
    vec2 contentStart_{0};
    vec2 previousPosition_{0};
};

}  // namespace platform
