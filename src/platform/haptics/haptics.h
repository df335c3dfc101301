#pragma once
// Haptic feedback. A global on/off switch (kept across scene loads, reset when an engine starts)
// gates every pulse; pulses given while on are counted, and a backend hook, when set, makes the
// device vibrate. Main thread only.
#include <cstdint>
#include <functional>

namespace platform {

enum class HapticPulse : uint8_t { Selection };

class Haptics {
public:
    /// Switches every pulse on or off.
    static void SetEnabled(bool enabled);
    static bool enabled();
    /// A light selection tick; nothing while haptics are off.
    static void Selection();

    /// Pulses given while on since the last reset.
    static int selectionCount();
    static void ResetCounters();
    /// Called for each pulse given while on (the window or a device layer sets it).
    static void SetBackend(std::function<void(HapticPulse)> pulse);
    /// On, counters at 0, no backend (the state of a freshly started engine).
    static void Reset();
};

}  // namespace platform
