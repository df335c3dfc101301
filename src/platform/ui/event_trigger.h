#pragma once
#include "platform/action.h"
#include "platform/component.h"
#include "platform/ui/pointer_receiver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

enum class EventTriggerType : uint8_t { PointerDown, PointerUp, PointerClick };

/// Runs authored actions on pointer events of its object. It takes only the kinds it has
/// entries for, so a trigger with press entries inside a scroll view leaves drags and clicks
/// to the controls around it.
class EventTrigger : public Behaviour, public PointerReceiver {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        Action callback;
    };
    /// Every entry whose type matches runs, in list order.
    std::vector<Entry> triggers;

    /// Appends `fn` to the first entry of `type`, adding the entry if there is none.
    void AddListener(EventTriggerType type, std::function<void()> fn);

    uint8_t pointerEvents() const override;
    void OnPointerDown(const PointerEventData&) override { Run(EventTriggerType::PointerDown); }
    void OnPointerUp(const PointerEventData&) override { Run(EventTriggerType::PointerUp); }
    void OnPointerClick(const PointerEventData&) override { Run(EventTriggerType::PointerClick); }

private:
    void Run(EventTriggerType type);
};

}  // namespace platform
