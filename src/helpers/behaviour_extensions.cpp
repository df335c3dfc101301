/*
 * Hands the change of the enabled flag to the shared deferred sequence, supplying only the setter
 * and a name for its log messages.
 */
#include "helpers/behaviour_extensions.h"

#include "helpers/deferred_change.h"

namespace Vardo::Helpers {

void BehaviourExtensions::SetEnabledDelayed(platform::Behaviour& c, bool value,
                                            platform::Behaviour& owner, float delay) {
    // The lambda must capture nothing, since ApplyChange is a plain function pointer.
    detail::StartDeferredChange<platform::Behaviour>(
        c, value, owner, delay, [](platform::Behaviour& b, bool v) { b.SetEnabled(v); },
        "SetEnabledDelayed");
}

}  // namespace Vardo::Helpers
