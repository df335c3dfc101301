/*
 * Owns one BulletWorld and forwards the engine's step, contact, count and scene-unload calls to
 * it.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/bullet_world.h"

namespace platform {

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<physics_detail::BulletWorld>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float fixedDelta) {
    bullet_->Step(fixedDelta);
}

void PhysicsWorld::DispatchContacts() {
    bullet_->DispatchContacts();
}

PhysicsWorld::Counts PhysicsWorld::counts() const {
    return bullet_->counts();
}

void PhysicsWorld::OnSceneUnloading() {
    bullet_->SetUnloading(true);
}

void PhysicsWorld::OnSceneUnloaded() {
    bullet_->Clear();
    // The flag drops only after Clear, so whatever Clear removes still counts as unloading.
    bullet_->SetUnloading(false);
}

}  // namespace platform
