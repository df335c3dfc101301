#pragma once
// Colliders: box, sphere and capsule shapes on an object's layer. A collider with no RigidBody
// on its object or a parent is static. Enabling, disabling and removing a collider take effect
// before the next fixed step.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class RigidBody;

/// World-space axis-aligned bounds.
struct Bounds {
    vec3 center{0};
    vec3 extents{0};  // half size
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
};

class Collider : public Behaviour {
public:
    /// Centre of the shape in the object's local space.
    vec3 center{0};
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// The body this collider moves with: on its object or the nearest parent, else nullptr.
    RigidBody* attachedRigidbody() const;
    /// World-space bounds of the shape as placed now.
    virtual Bounds bounds() const = 0;

protected:
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    /// Full size of the box in local units.
    vec3 size{1};
    Bounds bounds() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Bounds bounds() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    /// Full height including both caps.
    float height = 2.f;
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    Bounds bounds() const override;
};

}  // namespace platform
