/*
 * Keeps the switch, the count and the backend in one process-wide object. A selection pulse must
 * pass the switch, is then counted, and last reaches the backend if one is set.
 */
#include "platform/haptics/haptics.h"

namespace platform {

namespace {
struct HapticsState {
    bool enabled = true;
    int selections = 0;
    std::function<void(HapticPulse)> backend;
};
HapticsState& State() {
    static HapticsState state;
    return state;
}
}  // namespace

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Haptics::enabled() {
    return State().enabled;
}

void Haptics::Selection() {
    HapticsState& s = State();
    if (!s.enabled) return;
    // Counted before the backend is looked at, so the count also grows where no backend is set.
    ++s.selections;
    if (s.backend) s.backend(HapticPulse::Selection);
}

int Haptics::selectionCount() {
    return State().selections;
}
void Haptics::ResetCounters() {
    State().selections = 0;
}
void Haptics::SetBackend(std::function<void(HapticPulse)> pulse) {
    State().backend = std::move(pulse);
}
void Haptics::Reset() {
    State() = HapticsState{};
}

}  // namespace platform
