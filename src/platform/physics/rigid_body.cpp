#include "platform/physics/rigid_body.h"

#include "platform/transform.h"

namespace platform {

// Placeholder bodies until the simulation lands: forces change velocity directly.
void RigidBody::AddForce(vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: velocity_ += force / mass_ * 0.02f; break;
        case ForceMode::Impulse: velocity_ += force / mass_; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
        case ForceMode::Acceleration: velocity_ += force * 0.02f; break;
    }
}

void RigidBody::AddTorque(vec3 torque, ForceMode mode) {
    angularVelocity_ += mode == ForceMode::Force || mode == ForceMode::Acceleration ? torque * 0.02f
                                                                                     : torque;
}

void RigidBody::AddExplosionForce(float force, vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    vec3 p = transform().position();
    vec3 from = position - vec3(0, upwardsModifier, 0);
    vec3 d = p - from;
    float dist = glm::length(d);
    if (radius > 0 && dist > radius) return;
    float falloff = radius > 0 ? 1 - dist / radius : 1;
    vec3 dir = dist > 1e-5f ? d / dist : vec3(0, 1, 0);
    AddForce(dir * force * falloff, mode);
}

}  // namespace platform
