#pragma once
// The broadphase of the Bullet world: Bullet's two-tree DBVT, whose proxies can be parked.
//
// Bullet frees an object's proxy (and its tree nodes) when the object leaves the world and makes
// new ones when it comes back. Objects that only leave for a while (a deactivated object, a
// disabled collider, a body re-added for a new shape) park their proxy instead: it stays in its
// tree, inert (no filter bits, pointing at a stand-in object that nothing accepts), out of the
// stage lists so that it never migrates between the trees, and without pairs. Re-adding the
// object revives that proxy in place, as a fresh one would be paired. Nothing is allocated
// either way; a parked proxy is freed only with the record that holds it.
//
// Only the physics sources include this header.
#include <btBulletDynamicsCommon.h>

namespace platform::physics_detail {

class ParkingBroadphase : public btDbvtBroadphase {
public:
    ParkingBroadphase();
    ~ParkingBroadphase() override;
    ParkingBroadphase(const ParkingBroadphase&) = delete;
    ParkingBroadphase& operator=(const ParkingBroadphase&) = delete;

    /// Removes `o` from `world`, keeping its proxy parked; returns it (null when `o` had none).
    btBroadphaseProxy* Leave(btDiscreteDynamicsWorld& world, btCollisionObject& o);
    /// Adds `o` to `world` with the filter bits, reviving `parked` (a proxy parked by the same
    /// object) when given; `parked` is null afterwards.
    void Enter(btDiscreteDynamicsWorld& world, btCollisionObject& o, btBroadphaseProxy*& parked,
               int group, int mask);
    /// Frees a parked proxy for good (its record goes away); `parked` is null afterwards.
    void Release(btBroadphaseProxy*& parked, btDispatcher* dispatcher);

    /// Proxies in the trees, parked ones included.
    int proxyCount() const { return m_sets[0].m_leaves + m_sets[1].m_leaves; }
    int parkedCount() const { return parked_; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    void PresizePairCache();
    void Revive(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax, void* owner,
                int group, int mask);

    // Set around one world call: the removal parks instead of freeing, the addition revives.
    bool parkNext_ = false;
    btDbvtProxy* parkedNow_ = nullptr;
    btDbvtProxy* reviveNext_ = nullptr;
    const void* reviveOwner_ = nullptr;
    int parked_ = 0;

    // What parked proxies point at: an object with no kind whose own proxy has no filter bits,
    // so that every query and pair filter turns it down.
    btCollisionObject inert_;
    btBroadphaseProxy inertProxy_;
};

}  // namespace platform::physics_detail
