#pragma once
// Switching a rigid body between kinematic and simulated after a delay on the real-time
// clock, so that it also happens while the game is paused.
#include "platform/component.h"
#include "platform/physics/rigid_body.h"

namespace Vardo::Helpers {

class RigidbodyExtensions {
public:
    RigidbodyExtensions() = delete;

    /// After `delay` real seconds (the next frame for 0 or less) sets c's kinematic flag to
    /// `value`, unless c has been destroyed. Runs as a sequence on `owner`: destroying the
    /// owner or deactivating its object first cancels the change. Returns at once.
    static void SetKinematic(platform::RigidBody& c, bool value, platform::Behaviour& owner,
                             float delay);
};

}  // namespace Vardo::Helpers
