/*
 * Forwards scene queries and settings to the Bullet world that is current when the call is made.
 * The world is looked up afresh through World, which logs the caller's name when there is none;
 * the call then ends in a harmless default: false, an empty list, no effect or a fixed gravity.
 * RaycastHit derives its body and transform from the collider when asked, without a lookup here.
 */
#include "platform/physics/physics.h"

#include "platform/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace platform {

namespace {
physics_detail::BulletWorld* World(const char* what) {
    physics_detail::BulletWorld* w = physics_detail::BulletWorld::Current();
    if (!w) Log::Error("Physics.{}: no engine is running", what);
    return w;
}
}  // namespace

RigidBody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// The body's transform wins over the collider's own, so a hit on a child collider leads to the
// object that moves; without a collider the result is null.
Transform* RaycastHit::transform() const {
    if (RigidBody* rb = rigidbody()) return &rb->transform();
    return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    physics_detail::BulletWorld* w = World("Raycast");
    return w && w->Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(vec3 origin, vec3 direction, float maxDistance, uint32_t layerMask) {
    physics_detail::BulletWorld* w = World("Raycast");
    // Null stands for the hit, since this overload has nowhere to put the details.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(vec3 center, float radius, uint32_t layerMask,
                                              bool includeTriggers) {
    std::vector<Collider*> out;
    if (physics_detail::BulletWorld* w = World("OverlapSphere"))
        w->OverlapSphere(center, radius, layerMask, includeTriggers, out);
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (physics_detail::BulletWorld* w = World("IgnoreLayerCollision"))
        w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    physics_detail::BulletWorld* w = World("GetIgnoreLayerCollision");
    return w && w->GetIgnoreLayerCollision(a, b);
}

vec3 Physics::gravity() {
    physics_detail::BulletWorld* w = World("gravity");
    // With no world this still logs the error, then reads 9.81 downwards along y.
    return w ? w->gravity() : vec3(0, -9.81f, 0);
}

void Physics::SetGravity(vec3 g) {
    if (physics_detail::BulletWorld* w = World("SetGravity")) w->SetGravity(g);
}

}  // namespace platform
