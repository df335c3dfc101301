/*
 * Holds a body's settings and routes its motion to the Bullet body in its world slot or, while the
 * slot is negative, to local velocity fields. Continuous forces and torques add up in pending
 * fields that the world consumes at the next fixed step; linear impulses and velocity changes go
 * through the velocity setters at once. Non-finite input is refused with a warning and leaves the
 * state as it was.
 */
#include "platform/physics/rigid_body.h"

#include "platform/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/transform.h"

#include <cmath>

namespace platform {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
bool Finite(vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

RigidBody::~RigidBody() = default;

// With no current world the slot keeps its -1 and the body works from its own fields.
void RigidBody::OnAttached() {
    world_ = physics_detail::BulletWorld::Current();
    if (world_) world_->AddBody(*this);
}

void RigidBody::OnDetached() {
    if (world_ && physicsSlot_ >= 0) world_->RemoveBody(physicsSlot_);
}

void RigidBody::SetMass(float m) {
    // The negated test also catches NaN. Mass must stay above zero because AddForce divides by it.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Warning("RigidBody on '{}': mass {} refused, keeping {}", name(), m, mass_);
        return;
    }
    mass_ = m;
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Either way the body starts from rest; what game code sets afterwards is kept.
    SetVelocity(vec3(0));
    SetAngularVelocity(vec3(0));
    // Pushes still pending are dropped too, so none gathered in the old mode acts in the new one.
    force_ = torque_ = angularImpulse_ = angularAcceleration_ = vec3(0);
}

void RigidBody::SetUseGravity(bool g) {
    useGravity_ = g;
}

vec3 RigidBody::velocity() const {
    if (physicsSlot_ >= 0) return ToGlm(world_->body(physicsSlot_).rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(vec3 v) {
    if (!Finite(v)) {
        Log::Warning("RigidBody on '{}': velocity must be finite", name());
        return;
    }
    if (physicsSlot_ < 0) {
        velocity_ = v;
        return;
    }
    btRigidBody& rb = *world_->body(physicsSlot_).rb;
    rb.setLinearVelocity(ToBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so it is done here; a zero
    // velocity leaves a sleeper asleep.
    if (!isKinematic_ && v != vec3(0)) rb.activate();
}

vec3 RigidBody::angularVelocity() const {
    if (physicsSlot_ >= 0) return ToGlm(world_->body(physicsSlot_).rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(vec3 w) {
    if (!Finite(w)) {
        Log::Warning("RigidBody on '{}': angular velocity must be finite", name());
        return;
    }
    if (physicsSlot_ < 0) {
        angularVelocity_ = w;
        return;
    }
    btRigidBody& rb = *world_->body(physicsSlot_).rb;
    rb.setAngularVelocity(ToBt(w));
    if (!isKinematic_ && w != vec3(0)) rb.activate();
}

vec3 RigidBody::worldCenterOfMass() const {
    if (physicsSlot_ >= 0) {
        const physics_detail::BodyEntry& b = world_->body(physicsSlot_);
        if (b.inWorld) return ToGlm(b.rb->getCenterOfMassPosition());
    }
    return transform().position();
}

bool RigidBody::IsSleeping() const {
    if (physicsSlot_ < 0) return false;
    const physics_detail::BodyEntry& b = world_->body(physicsSlot_);
    return b.inWorld && !b.kinematic && b.rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    // The argument makes Bullet activate the body even if its own flags still mark it kinematic.
    if (physicsSlot_ >= 0 && !isKinematic_) world_->body(physicsSlot_).rb->activate(true);
}

void RigidBody::AddForce(vec3 force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warning("RigidBody on '{}': force must be finite", name());
        return;
    }
    if (isKinematic_) return;  // kinematic bodies are moved by their transform only
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Stored as a force using the mass at this moment: 3 m/s² on 2 kg adds 6 N.
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / mass_);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void RigidBody::AddTorque(vec3 torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Warning("RigidBody on '{}': torque must be finite", name());
        return;
    }
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            // Waits for the step, unlike a linear impulse: the spin it gives depends on the
            // inertia, which this class does not hold.
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
}

void RigidBody::AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !Finite(position)) {
        Log::Warning("RigidBody on '{}': explosion values must be finite", name());
        return;
    }
    vec3 p = worldCenterOfMass();
    // Reach and falloff use the distance to the given position; only the direction uses the
    // lowered point.
    float distance = glm::length(p - position);
    if (radius > 0 && distance > radius) return;
    vec3 d = p - (position - vec3(0, upwardsModifier, 0));
    float len = glm::length(d);
    // A body centred on the push point has no direction of its own, so it goes straight up instead
    // of dividing by zero.
    vec3 dir = len > 1e-5f ? d / len : vec3(0, 1, 0);
    // With force 100 and radius 10, a body 4 away gets falloff 0.6, so 60.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    AddForce(dir * (force * falloff), mode);
}

}  // namespace platform
