#pragma once
// Rigid bodies, colliders, trigger contacts and ray casts (placeholder until the physics
// service lands: it steps nothing).
namespace platform {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    /// One fixed step of the simulation.
    void Simulate(float fixedDelta);
    /// Delivers the trigger enter/exit events found by the last step.
    void DispatchContacts();
    void OnSceneUnloaded();
};

}  // namespace platform
