#pragma once
#include "platform/action.h"
#include "platform/component.h"
#include "platform/ui/pointer_receiver.h"

#include <cstdint>

namespace platform {

class RectTransform;

/// A value between a minimum and a maximum, shown by a fill and a handle and set by pressing
/// or dragging along it. The fill child's anchors (or, for a Filled image, its fill amount)
/// and the handle child's anchors follow the value.
class Slider : public Behaviour, public PointerReceiver {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Runs after every change of the value that is not a SetValueWithoutNotify; listeners
    /// read `value()`.
    Action onValueChanged;
    /// Grows from the minimum end to the value. Optional.
    Ref<RectTransform> fillRect;
    /// Sits at the value. Optional; its parent is the area that the pointer maps onto.
    Ref<RectTransform> handleRect;
    /// Off, the pointer does nothing (the value can still be set by code).
    bool interactable = true;

    float minValue() const { return minValue_; }
    /// The value is clamped again; a change notifies.
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); notifies only when the stored value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range, 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    /// Puts the fill and the handle where the value says (done by every change).
    void UpdateVisuals();

    void OnEnable() override { UpdateVisuals(); }

    uint8_t pointerEvents() const override { return kPointerDownEvent | kDragEvents; }
    bool useDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool reversed() const;
    int axis() const;
    RectTransform* pointerArea() const;
    void SetFromPointer(vec2 pixel);

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float grabOffset_ = 0;  // where on the handle the press started, in pointer-area units
};

}  // namespace platform
