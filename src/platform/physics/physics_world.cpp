#include "platform/physics/physics_world.h"

namespace platform {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Simulate(float) {}
void PhysicsWorld::DispatchContacts() {}
void PhysicsWorld::OnSceneUnloaded() {}
}  // namespace platform
