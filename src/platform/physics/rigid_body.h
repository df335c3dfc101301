#pragma once
// A simulated or kinematic body. A kinematic body follows its transform (its velocity is the
// one of that motion); a simulated body writes its transform (position and rotation) after
// each fixed step, and a transform moved by game code teleports it, keeping its velocity.
// The colliders on the body's object and on children without a nearer body give its shape;
// with none it still falls but touches nothing. A body takes part while its object is active. A
// kinematic body with no collider touches nothing and moves nothing: it is not simulated and its
// velocity reads zero (a ragdoll's limbs while the animation poses them cost nothing).
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>

namespace platform {

namespace physics_detail {
class BulletWorld;
}

/// Force: continuous (newtons, over the next fixed step); Impulse: at once (N·s);
/// VelocityChange: at once, ignoring mass; Acceleration: continuous, ignoring mass.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class RigidBody : public Component {
public:
    ~RigidBody() override;

    /// Kilograms.
    float mass() const { return mass_; }
    /// Non-positive or non-finite masses are refused with a log line.
    void SetMass(float m);
    bool isKinematic() const { return isKinematic_; }
    /// Switching to kinematic stops the body where it is; switching back starts it at rest.
    void SetKinematic(bool kinematic);
    /// Whether the world's gravity pulls the body.
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    /// Metres per second in world space.
    vec3 velocity() const;
    void SetVelocity(vec3 v);
    /// Radians per second about the world axes.
    vec3 angularVelocity() const;
    void SetAngularVelocity(vec3 w);
    /// Linear and angular drag: velocity × 1 / (1 + drag × dt) each fixed step.
    float drag = 0;
    float angularDrag = 0.05f;
    /// Mass-normalised kinetic energy below which the body may fall asleep; 0 keeps it awake.
    float sleepThreshold = 0.005f;
    /// The simulation does not turn the body (a character's root stays upright); game code
    /// still may.
    bool freezeRotation = false;

    /// World position of the centre of mass (the middle of its colliders).
    vec3 worldCenterOfMass() const;
    /// At rest and taken out of the simulation until something touches or pushes it.
    bool IsSleeping() const;
    void WakeUp();

    /// A push through the centre of mass; kinematic bodies ignore it.
    void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
    /// A turn about the centre of mass, in world axes; kinematic bodies ignore it.
    void AddTorque(vec3 torque, ForceMode mode = ForceMode::Force);
    /// The standard explosion: pushes away from `position`, falling off linearly to nothing at
    /// `radius` (0: no falloff), with the push point lowered by `upwardsModifier` so the body
    /// lifts. A body farther than `radius` from `position` is not touched.
    void AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class physics_detail::BulletWorld;
    void Changed();

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    int32_t physicsSlot_ = -1;
    physics_detail::BulletWorld* world_ = nullptr;
    // Pending until the next fixed step (consumed by the world; kinematic bodies drop them).
    vec3 force_{0};
    vec3 torque_{0};
    vec3 angularImpulse_{0};
    vec3 angularAcceleration_{0};
    // Used only while no physics world holds the body.
    vec3 velocity_{0};
    vec3 angularVelocity_{0};
};

}  // namespace platform
