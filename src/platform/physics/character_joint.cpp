/*
 * Registers the joint with the current physics world on attach and takes it out on detach; without
 * a world it stays unregistered and reports itself unconnected.
 */
#include "platform/physics/character_joint.h"

#include "platform/physics/bullet_world.h"

namespace platform {

CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnAttached() {
    world_ = physics_detail::BulletWorld::Current();
    if (world_) world_->AddJoint(*this);
}

void CharacterJoint::OnDetached() {
    if (world_ && physicsSlot_ >= 0) world_->RemoveJoint(physicsSlot_);
}

bool CharacterJoint::isConnected() const {
    return world_ && world_->JointConnected(physicsSlot_);
}

}  // namespace platform
