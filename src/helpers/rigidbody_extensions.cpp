/*
 * Passes a delayed change of a body's kinematic flag to the shared deferred-change helper,
 * supplying the setter as a lambda that captures nothing.
 */
#include "helpers/rigidbody_extensions.h"

#include "helpers/deferred_change.h"

namespace Vardo::Helpers {

void RigidbodyExtensions::SetKinematic(platform::RigidBody& c, bool value,
                                       platform::Behaviour& owner, float delay) {
    detail::StartDeferredChange<platform::RigidBody>(
        c, value, owner, delay, [](platform::RigidBody& b, bool v) { b.SetKinematic(v); },
        "SetKinematic");
}

}  // namespace Vardo::Helpers
