#pragma once
// Enabling or disabling a behaviour after a delay on the real-time clock, so that it also
// happens while the game is paused (time scale 0).
#include "platform/component.h"

namespace Vardo::Helpers {

class BehaviourExtensions {
public:
    BehaviourExtensions() = delete;

    /// After `delay` real seconds (the next frame for 0 or less) sets c's enabled flag to
    /// `value`, unless c has been destroyed. Runs as a sequence on `owner`: destroying the
    /// owner or deactivating its object first cancels the change. Returns at once.
    static void SetEnabledDelayed(platform::Behaviour& c, bool value, platform::Behaviour& owner,
                                  float delay);
};

}  // namespace Vardo::Helpers
