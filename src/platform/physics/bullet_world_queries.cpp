// Scene queries. Each one syncs first, so it sees the transforms as they are now. Triggers and
// bodies without solid colliders are skipped by the filters (Bullet's ray test would report
// triggers otherwise); the layer of a compound's part is checked on the part itself.
#include "platform/physics/bullet_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace platform::physics_detail {

namespace {

// Runs ray and sphere queries on the Bullet world and turns Bullet's results back into Collider
// pointers. Each query hands Bullet a callback that filters in two stages: needsCollision turns
// away whole objects by kind and broadphase group, then addSingleResult maps the reported object
// and child index to a collider slot and tests that collider's own layer. Raycast keeps the
// nearest accepted hit, while OverlapSphere gathers slots, then orders them and drops repeats.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const BulletWorld& w, const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), world(w), layerMask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int kind = o->getUserIndex3();
        if (kind <= 0 || (kind & (kTrigger | kShapeless))) return false;
        // Coarse test on the whole object: a compound that passes may still hold parts on other
        // layers, which addSingleResult rejects one by one.
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet passes the child index in m_triangleIndex; -1 means the object
        // has a single shape.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        int32_t slot = world.ColliderSlotOf(r.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray at its present length, so a rejected
        // part does not hide an accepted one behind it.
        if (slot < 0 || (layerMask & (1u << world.collider(slot).layer)) == 0)
            return m_closestHitFraction;
        // Bullet reports only hits nearer than the closest so far, so the last collider stored
        // belongs to the point and normal that the base class keeps.
        hit = world.collider(slot).collider;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    const BulletWorld& world;
    uint32_t layerMask;
    Collider* hit = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const BulletWorld& w, const btCollisionObject& p, uint32_t mask, bool triggers,
                    std::vector<int32_t>& out)
        : world(w), probe(p), layerMask(mask), includeTriggers(triggers), slots(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int kind = o->getUserIndex3();
        if (kind <= 0 || (kind & kShapeless)) return false;
        if ((kind & kTrigger) && !includeTriggers) return false;
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points of shapes that are near but still apart; a distance of
        // exactly 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side, and the child index has to come from the other
        // one.
        const bool first = w0->getCollisionObject() == &probe;
        const btCollisionObject* other =
            first ? w1->getCollisionObject() : w0->getCollisionObject();
        int32_t slot = world.ColliderSlotOf(other, first ? i1 : i0);
        if (slot >= 0 && (layerMask & (1u << world.collider(slot).layer))) slots.push_back(slot);
        return 0;
    }

    const BulletWorld& world;
    const btCollisionObject& probe;
    uint32_t layerMask;
    bool includeTriggers;
    std::vector<int32_t>& slots;
};

}  // namespace

bool BulletWorld::Raycast(vec3 origin, vec3 direction, float maxDistance, uint32_t layerMask,
                          RaycastHit* hit) {
    float length = glm::length(direction);
    // The negated comparisons also reject NaN. An infinite maxDistance passes here and is clamped
    // below.
    if (!(length > 1e-8f) || !std::isfinite(length) || !(maxDistance > 0)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    Sync(false);
    vec3 dir = direction / length;
    float distance = std::min(maxDistance, Physics::kMaxRayDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
    RayCallback cb(*this, from, to, layerMask);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    if (hit) {
        hit->collider = cb.hit;
        hit->point = ToGlm(cb.m_hitPointWorld);
        hit->normal = Normalized(ToGlm(cb.m_hitNormalWorld));
        // The fraction refers to the clamped segment, not to maxDistance: 0.25 of a 10 unit
        // segment gives 2.5.
        hit->distance = cb.m_closestHitFraction * distance;
    }
    return true;
}

int BulletWorld::OverlapSphere(vec3 center, float radius, uint32_t layerMask, bool includeTriggers,
                               std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0) || !std::isfinite(center.x) || !std::isfinite(center.y) ||
        !std::isfinite(center.z))
        return 0;
    Sync(false);
    // A radius of 0 is accepted and tested as a tiny sphere, which makes it a point query.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    probe.setUserIndex3(0);
    std::vector<int32_t> slots;
    OverlapCallback cb(*this, probe, layerMask, includeTriggers, slots);
    world_->contactTest(&probe, cb);
    // One collider can yield several contact points, and so several entries. Sorting by serial
    // makes them adjacent for unique and gives an order independent of Bullet's traversal: slots
    // 7, 3, 7 with serials 9 and 12 for 7 and 3 become 7, 7, 3, then 7, 3.
    std::sort(slots.begin(), slots.end(),
              [this](int32_t a, int32_t b) { return colliders_[a].serial < colliders_[b].serial; });
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    for (int32_t s : slots) out.push_back(colliders_[s].collider);
    return static_cast<int>(out.size());
}

}  // namespace platform::physics_detail
