#pragma once
// What a Pool copies. A pool's template is a Prefab; a pool that stands in for a live scene
// object (an icon laid out in a canvas) also names where copies are placed: either a fixed
// world position and rotation, or that live object's transform, read at each copy.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/transform.h"

#include <optional>

namespace Vardo::Helpers {

class PoolTemplate {
public:
    /// No template: a pool without one hands out only what it already holds.
    PoolTemplate() = default;
    /// Copies keep the prefab's own placement, as roots of the active scene.
    PoolTemplate(platform::Prefab prefab);
    /// Copies are placed at this world position and rotation, as roots.
    PoolTemplate(platform::Prefab prefab, platform::vec3 position, platform::quat rotation);
    /// Copies take the current world position and rotation of `placedLike`, as roots. Once
    /// that object is destroyed the template reads as empty.
    PoolTemplate(platform::Prefab prefab, platform::Transform& placedLike);

    /// False when no copy can be made (no prefab, or the live placement is gone).
    bool IsEmpty() const;
    explicit operator bool() const { return !IsEmpty(); }
    const platform::Prefab& prefab() const { return prefab_; }

    /// A fresh, awake copy without a parent; nullptr when the template is empty.
    platform::SceneObject* Instantiate() const;

private:
    struct Placement {
        platform::vec3 position{0};
        platform::quat rotation{1, 0, 0, 0};
    };
    platform::Prefab prefab_;
    std::optional<Placement> placement_;
    platform::Ref<platform::Transform> placedLike_;
    bool live_ = false;
};

}  // namespace Vardo::Helpers
