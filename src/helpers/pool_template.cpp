/*
 * Makes the copies a pool asks for, with the placement fixed by the constructor used: the prefab's
 * own, a stored position and rotation, or a live transform read at each copy.
 */
#include "helpers/pool_template.h"

#include "platform/scene_object.h"

namespace Vardo::Helpers {

PoolTemplate::PoolTemplate(platform::Prefab prefab) : prefab_(std::move(prefab)) {}

PoolTemplate::PoolTemplate(platform::Prefab prefab, platform::vec3 position,
                           platform::quat rotation)
    : prefab_(std::move(prefab)), placement_(Placement{position, rotation}) {}

PoolTemplate::PoolTemplate(platform::Prefab prefab, platform::Transform& placedLike)
    : prefab_(std::move(prefab)), placedLike_(&placedLike), live_(true) {}

bool PoolTemplate::IsEmpty() const {
    if (!prefab_) return true;
    // The flag is needed because the Ref alone reads as none both when no live placement was ever
    // given and when its object has been destroyed.
    return live_ && !placedLike_;
}

platform::SceneObject* PoolTemplate::Instantiate() const {
    if (IsEmpty()) return nullptr;
    if (live_) {
        const platform::Transform& t = *placedLike_;
        return platform::Instantiate(prefab_, t.position(), t.rotation());
    }
    if (placement_)
        return platform::Instantiate(prefab_, placement_->position, placement_->rotation);
    return platform::Instantiate(prefab_);
}

}  // namespace Vardo::Helpers
