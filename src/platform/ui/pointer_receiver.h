#pragma once
// The pointer events that UISystem routes to widgets. A component that wants them derives
// from PointerReceiver as well as Behaviour; only active, enabled receivers get events.
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>

namespace platform {

class SceneObject;

/// One pointer event, in screen pixels with the origin at the bottom-left corner.
struct PointerEventData {
    int button = 0;
    vec2 position{0};
    /// Where the press that this event belongs to started.
    vec2 pressPosition{0};
    /// Pointer movement since the previous frame.
    vec2 delta{0};
    /// The raycast target under the pointer now (may be none).
    Ref<SceneObject> hit;
};

/// Which events a receiver takes; routing picks, for each kind, the nearest receiver from the
/// hit object up through its parents.
enum PointerEventMask : uint8_t {
    kPointerDownEvent = 1,
    kPointerUpEvent = 2,
    kPointerClickEvent = 4,
    kDragEvents = 8,
};

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    /// The events this receiver handles now (a bitwise or of PointerEventMask).
    virtual uint8_t pointerEvents() const = 0;
    /// False makes a drag begin on the first movement instead of after the drag threshold.
    virtual bool useDragThreshold() const { return true; }

    virtual void OnPointerDown(const PointerEventData&) {}
    /// To the object that received the press, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEventData&) {}
    /// On release over the pressed object, unless a drag of another object took the press.
    virtual void OnPointerClick(const PointerEventData&) {}
    /// At the press, to the receiver that a drag from here would move (a scroll view stops).
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace platform
