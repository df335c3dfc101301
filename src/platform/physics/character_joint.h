#pragma once
// A ragdoll joint: holds this object's RigidBody to `connectedBody` (or to its place in the
// world when none) at `anchor`, with a cone of swing and a twist about `axis`. Backed by a
// Bullet cone-twist constraint. The joint frame is noted when both bodies first take part (their
// rest pose); the constraint is in the simulation while both bodies are, and the two bodies stop
// colliding with each other. Between two kinematic bodies it does nothing, and a kinematic body
// without colliders is not simulated at all, so a ragdoll's joints wait until it is switched on.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>

namespace platform {

class RigidBody;
namespace physics_detail {
class BulletWorld;
}

class CharacterJoint : public Component {
public:
    ~CharacterJoint() override;

    /// The other limb; none holds this body to the world.
    Ref<RigidBody> connectedBody;
    /// Joint point in this object's local space.
    vec3 anchor{0};
    /// Twist axis in this object's local space.
    vec3 axis{1, 0, 0};
    /// First swing axis in this object's local space (made orthogonal to `axis`).
    vec3 swingAxis{0, 1, 0};
    /// Limits in degrees: twist about `axis`, swing about `swingAxis` and about the third axis.
    float twistLimit = 20;
    float swing1Limit = 40;
    float swing2Limit = 40;

    /// True while the constraint is in the simulation.
    bool isConnected() const;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class physics_detail::BulletWorld;
    int32_t physicsSlot_ = -1;
    physics_detail::BulletWorld* world_ = nullptr;
};

}  // namespace platform
