/*
 * Passes a delayed activation or deactivation to the shared deferred-change helper, supplying the
 * object's immediate SetActive as a lambda that captures nothing.
 */
#include "helpers/scene_object_extensions.h"

#include "helpers/deferred_change.h"

namespace Vardo::Helpers {

void SceneObjectExtensions::SetActive(platform::SceneObject& c, bool value,
                                      platform::Behaviour& owner, float delay) {
    detail::StartDeferredChange<platform::SceneObject>(
        c, value, owner, delay, [](platform::SceneObject& o, bool v) { o.SetActive(v); },
        "SetActive");
}

}  // namespace Vardo::Helpers
