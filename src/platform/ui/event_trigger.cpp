/*
 * Keeps a list of typed actions, reports which pointer events they need, and runs the matching
 * ones. AddListener fills the list, pointerEvents derives its mask from it, and Run walks it.
 */
#include "platform/ui/event_trigger.h"

namespace platform {

void EventTrigger::AddListener(EventTriggerType type, std::function<void()> fn) {
    for (Entry& e : triggers)
        if (e.eventID == type) {
            e.callback.AddListener(std::move(fn));
            return;
        }
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.callback.AddListener(std::move(fn));
}

uint8_t EventTrigger::pointerEvents() const {
    uint8_t mask = 0;
    // Built from the list on each call, so added or removed entries count at once; an entry
    // without listeners still claims its event.
    for (const Entry& e : triggers) {
        switch (e.eventID) {
            case EventTriggerType::PointerDown:
                mask |= kPointerDownEvent;
                break;
            case EventTriggerType::PointerUp:
                mask |= kPointerUpEvent;
                break;
            case EventTriggerType::PointerClick:
                mask |= kPointerClickEvent;
                break;
        }
    }
    return mask;
}

void EventTrigger::Run(EventTriggerType type) {
    // By index: a callback may add entries (they run from the next event on), clear its own
    // entry or destroy this trigger.
    Ref<EventTrigger> self(this);
    const size_t n = triggers.size();
    for (size_t i = 0; i < n && i < triggers.size(); ++i) {
        if (triggers[i].eventID != type) continue;
        // Invoked from a copy, because a callback that adds an entry may reallocate the list.
        Action action = triggers[i].callback;
        action.Invoke();
        if (!self) return;
    }
}

}  // namespace platform
