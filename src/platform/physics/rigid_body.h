#pragma once
// A simulated or kinematic body. A kinematic body follows its transform; a simulated body
// writes its transform after each fixed step.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class RigidBody : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float m) { mass_ = m > 0 ? m : 1e-3f; }
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) { isKinematic_ = kinematic; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g) { useGravity_ = g; }
    vec3 velocity() const { return velocity_; }
    void SetVelocity(vec3 v) { velocity_ = v; }
    vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(vec3 w) { angularVelocity_ = w; }
    float drag = 0;
    float angularDrag = 0.05f;

    void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(vec3 torque, ForceMode mode = ForceMode::Force);
    /// The standard explosion: pushes away from `position`, weaker with distance up to
    /// `radius`, with the push point lowered by `upwardsModifier` so the body lifts.
    void AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

private:
    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    vec3 velocity_{0};
    vec3 angularVelocity_{0};
};

}  // namespace platform
