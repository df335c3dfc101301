/*
 * Ties a collider's component life to its record in the physics world and computes its bounds and
 * shape parameters. Attaching files the record parked, enabling unparks it, and disabling parks it
 * again or removes it for good. A slot of zero or more means the record exists, and it guards the
 * calls through the world pointer. Trigger and layer changes only mark the record, while
 * dimensions are read back through ReadShape when the world syncs.
 */
#include "platform/physics/collider.h"

#include "platform/physics/bullet_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

#include <algorithm>

namespace platform {

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physicsSlot_ >= 0) world_->MarkColliderChanged(physicsSlot_);
}

RigidBody* Collider::attachedRigidbody() const {
    return GetComponentInParent<RigidBody>();
}

void Collider::OnAttached() {
    if (physicsSlot_ >= 0) return;
    world_ = physics_detail::BulletWorld::Current();
    if (!world_) return;
    world_->AddParkedCollider(*this);
}

void Collider::OnEnable() {
    if (physicsSlot_ >= 0) {
        world_->UnparkCollider(physicsSlot_);
        return;
    }
    // Reached when no world existed at attach time, so registration is tried again here.
    world_ = physics_detail::BulletWorld::Current();
    if (world_) world_->AddCollider(*this);
}

// Disabled for a while, the collider keeps its record and Bullet objects (pooled objects come
// back without allocating); on its way to destruction it lets them go at once.
void Collider::OnDisable() {
    if (physicsSlot_ < 0) return;
    if (destroyQueued() || physics_detail::Dying(sceneObject()))
        world_->RemoveCollider(physicsSlot_, true);
    else
        world_->ParkCollider(physicsSlot_);
}

void Collider::OnDetached() {
    if (!world_) return;
    if (physicsSlot_ >= 0)
        world_->RemoveCollider(physicsSlot_, true);
    else
        world_->DeliverPendingFor(*this);
}

void Collider::OnLayerChanged() {
    if (physicsSlot_ >= 0) world_->MarkColliderChanged(physicsSlot_);
}

namespace {
// Bounds of a local box (centre c, half size h) under the transform.
Bounds BoxBounds(const Transform& t, vec3 c, vec3 h) {
    const mat4& m = t.localToWorldMatrix();
    vec3 wc = vec3(m * vec4(c, 1));
    vec3 e(0);
    for (int i = 0; i < 3; ++i) {
        // Each matrix column is a local axis with its scale, and summing absolute values covers
        // every corner. A unit half-size box turned 45 degrees about z gets x extent 0.707 + 0.707
        // = 1.414.
        vec3 axis = vec3(m[i]) * h[i];
        e += glm::abs(axis);
    }
    return {wc, e};
}
}  // namespace

Bounds BoxCollider::bounds() const {
    return BoxBounds(transform(), center, size * 0.5f);
}

void BoxCollider::ReadShape(physics_detail::ShapeParams& out) const {
    // Clearing first keeps leftovers in fields a box doesn't set from looking like an edit when
    // the world compares parameters.
    out = {};
    out.type = physics_detail::ShapeType::Box;
    out.center = center;
    out.size = size;
}

Bounds SphereCollider::bounds() const {
    vec3 s = glm::abs(transform().lossyScale());
    float r = radius * std::max({s.x, s.y, s.z});
    return {transform().TransformPoint(center), vec3(r)};
}

void SphereCollider::ReadShape(physics_detail::ShapeParams& out) const {
    out = {};
    out.type = physics_detail::ShapeType::Sphere;
    out.center = center;
    out.radius = radius;
}

Bounds CapsuleCollider::bounds() const {
    vec3 h(radius);
    // A height below twice the radius leaves a sphere: height 0.6 with radius 0.5 gives 0.5, not
    // 0.3.
    h[std::clamp(direction, 0, 2)] = std::max(height * 0.5f, radius);
    return BoxBounds(transform(), center, h);
}

void CapsuleCollider::ReadShape(physics_detail::ShapeParams& out) const {
    out = {};
    out.type = physics_detail::ShapeType::Capsule;
    out.center = center;
    out.radius = radius;
    out.height = height;
    out.direction = direction;
}

}  // namespace platform
