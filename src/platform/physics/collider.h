#pragma once
// Colliders: box, sphere and capsule shapes on an object's layer. A collider with no RigidBody
// on its object or a parent is static; one under a body moves with it (several colliders of one
// body form one compound shape). A trigger reports overlaps (OnTriggerEnter/OnTriggerExit on
// the behaviours of both objects) and stops nothing. The object's lossy scale scales the shape.
//
// A collider takes part while it is enabled on an active object. Enabling, disabling, removing,
// a layer change and edits of the public fields take effect before the next fixed step.
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>

namespace platform {

class RigidBody;
namespace physics_detail {
class BulletWorld;
struct ShapeParams;
}  // namespace physics_detail

/// World-space axis-aligned bounds.
struct Bounds {
    vec3 center{0};
    vec3 extents{0};  // half size
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Centre of the shape in the object's local space.
    vec3 center{0};
    /// A trigger reports overlaps and stops nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// The body this collider moves with: on its object or the nearest parent, else nullptr.
    RigidBody* attachedRigidbody() const;
    /// World-space bounds of the shape as placed now.
    virtual Bounds bounds() const = 0;

    /// Registration with the physics world (taking part from the next fixed step or query).
    void OnEnable() override;
    /// Leaves the simulation; its overlaps end with exit events. Its Bullet objects are kept
    /// for its return until the component is destroyed.
    void OnDisable() override;

protected:
    /// Registers parked, with its shape made, so that an object made inactive (a pooled bullet,
    /// a box's pieces, a ragdoll limb) takes part later without allocating.
    void OnAttached() override;
    void OnDetached() override;
    void OnLayerChanged() override;

    bool isTrigger_ = false;

private:
    friend class physics_detail::BulletWorld;
    virtual void ReadShape(physics_detail::ShapeParams& out) const = 0;
    int32_t physicsSlot_ = -1;
    physics_detail::BulletWorld* world_ = nullptr;
};

class BoxCollider : public Collider {
public:
    /// Full size of the box in local units.
    vec3 size{1};
    Bounds bounds() const override;

private:
    void ReadShape(physics_detail::ShapeParams& out) const override;
};

class SphereCollider : public Collider {
public:
    /// Radius in local units, scaled by the largest axis of the lossy scale.
    float radius = 0.5f;
    Bounds bounds() const override;

private:
    void ReadShape(physics_detail::ShapeParams& out) const override;
};

class CapsuleCollider : public Collider {
public:
    /// Radius in local units, scaled by the larger of the two cross axes.
    float radius = 0.5f;
    /// Full height including both caps.
    float height = 2.f;
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    Bounds bounds() const override;

private:
    void ReadShape(physics_detail::ShapeParams& out) const override;
};

}  // namespace platform
