// One fixed step: sync, forces and drag, the Bullet step, transforms out, trigger pairs.
#include "platform/physics/bullet_world.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace platform::physics_detail {

// Advances the bodies by one dt, carrying the pushes gathered in each RigidBody into Bullet
// velocities and the resulting poses back to the transforms. The trigger pairs are appended to
// found_ while Bullet steps, so it must be emptied before and compared by CollectPairs after.
// Contact events are only queued here. A zero, negative or NaN dt does nothing.
void BulletWorld::Step(float dt) {
    if (!(dt > 0)) return;
    Sync(true);
    if (liveBodies_ == 0 && liveColliders_ == 0) return;
    ApplyForces(dt);
    found_.clear();  // filled by the step's trigger pairs
    // With 0 substeps Bullet takes exactly one step of dt, without accumulating or interpolating
    // time.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    CollectPairs();
}

void BulletWorld::ApplyForces(float dt) {
    for (BodyEntry& b : bodies_) {
        if (!b.body) continue;
        RigidBody& r = *b.body;
        const bool pushed = r.force_ != vec3(0) || r.torque_ != vec3(0) ||
                            r.angularImpulse_ != vec3(0) || r.angularAcceleration_ != vec3(0);
        if (!b.inWorld || b.kinematic) {
            // Dropped, so that old pushes do not fire once the body becomes dynamic.
            if (pushed) r.force_ = r.torque_ = r.angularImpulse_ = r.angularAcceleration_ = vec3(0);
            continue;
        }
        btRigidBody& rb = *b.rb;
        if (pushed) {
            // A force of 10 on a mass of 2 for 0.02 s adds 0.1 to the velocity.
            btVector3 v = rb.getLinearVelocity() + ToBt(r.force_) * (rb.getInvMass() * dt);
            rb.setLinearVelocity(v);
            if (!b.freezeRotation)
                rb.setAngularVelocity(rb.getAngularVelocity() +
                                      rb.getInvInertiaTensorWorld() *
                                          ToBt(r.torque_ * dt + r.angularImpulse_) +
                                      ToBt(r.angularAcceleration_ * dt));
            // Must precede the isActive test below, or a sleeping body would miss its drag.
            rb.activate();
            r.force_ = r.torque_ = r.angularImpulse_ = r.angularAcceleration_ = vec3(0);
        }
        if (b.freezeRotation) rb.setAngularVelocity(btVector3(0, 0, 0));  // set by game code
        if (!rb.isActive()) continue;
        // This form only shrinks the velocity and cannot reverse it: drag 100 at 0.02 s leaves a
        // third.
        if (r.drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() * (1 / (1 + r.drag * dt)));
        if (r.angularDrag > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() * (1 / (1 + r.angularDrag * dt)));
    }
}

void BulletWorld::WriteBack() {
    for (int32_t slot : writeOrder_) {
        BodyEntry& b = bodies_[slot];
        b.written = false;
        if (!b.body || !b.inWorld || b.kinematic) continue;
        btRigidBody& rb = *b.rb;
        const bool active = rb.isActive();
        if (!active && !b.wasActive) continue;
        b.wasActive = active;
        // The Bullet pose is the object pose times frame, so the inverse undoes it: body at y 5,
        // frame offset 1, no rotation, gives object y 4.
        btTransform pose = rb.getWorldTransform() * b.frame.inverse();
        b.body->transform().SetPositionAndRotation(ToGlm(pose.getOrigin()),
                                                   ToGlm(pose.getRotation()));
        b.written = true;
    }
    // After every write: a parent's write has moved its children too.
    for (int32_t slot : writeOrder_) {
        BodyEntry& b = bodies_[slot];
        if (b.written) b.seenVersion = b.body->transform().version();
    }
}

}  // namespace platform::physics_detail
