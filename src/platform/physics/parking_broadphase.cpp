#include "platform/physics/parking_broadphase.h"

#include <array>

namespace platform::physics_detail {

namespace {

// The stage lists of the DBVT broadphase: proxies not moved for a full round of stages go from
// the dynamic tree to the fixed one. Bullet's own list helpers are private to its source.
void StageAppend(btDbvtProxy& item, btDbvtProxy*& list) {
    item.links[0] = nullptr;
    item.links[1] = list;
    if (list) list->links[0] = &item;
    list = &item;
}

void StageRemove(btDbvtProxy& item, btDbvtProxy*& list) {
    if (item.links[0])
        item.links[0]->links[1] = item.links[1];
    else
        list = item.links[1];
    if (item.links[1]) item.links[1]->links[0] = item.links[0];
    item.links[0] = item.links[1] = nullptr;
}

/// Pairs one proxy with the leaves its bounds touch, as Bullet pairs a proxy it has just made.
struct Pairer : btDbvt::ICollide {
    Pairer(btDbvtBroadphase& b, btDbvtProxy& p) : broadphase(b), proxy(p) {}
    void Process(const btDbvtNode* n) override {
        if (n == proxy.leaf) return;
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(n->data), &proxy);
        ++broadphase.m_newpairs;
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
};

}  // namespace

ParkingBroadphase::ParkingBroadphase() {
    PresizePairCache();
    inert_.setUserIndex3(0);
    inertProxy_.m_clientObject = &inert_;
    inertProxy_.m_collisionFilterGroup = 0;
    inertProxy_.m_collisionFilterMask = 0;
    inert_.setBroadphaseHandle(&inertProxy_);
}

// The pair cache grows its arrays and hash tables as pairs reach a new high (a wave packing
// round the character); Bullet offers no way to size it, so pairs of stand-in proxies are added
// and removed once: the cache keeps the room.
void ParkingBroadphase::PresizePairCache() {
    constexpr int kProxies = 92;  // 92 * 91 / 2 = 4186 pairs
    std::array<btBroadphaseProxy, kProxies> proxies;
    for (int i = 0; i < kProxies; ++i) {
        proxies[i].m_uniqueId = -(i + 1);  // out of the range real proxies take
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    btOverlappingPairCache& cache = *getOverlappingPairCache();
    for (int i = 0; i < kProxies; ++i)
        for (int j = i + 1; j < kProxies; ++j) cache.addOverlappingPair(&proxies[i], &proxies[j]);
    for (int i = 0; i < kProxies; ++i)
        for (int j = i + 1; j < kProxies; ++j)
            cache.removeOverlappingPair(&proxies[i], &proxies[j], nullptr);
}

// Parked proxies are released by their records before the world goes.
ParkingBroadphase::~ParkingBroadphase() = default;

btBroadphaseProxy* ParkingBroadphase::Leave(btDiscreteDynamicsWorld& world, btCollisionObject& o) {
    parkNext_ = true;
    world.removeCollisionObject(&o);  // the dynamics world's override removes a body as a body
    parkNext_ = false;
    btDbvtProxy* p = parkedNow_;
    parkedNow_ = nullptr;
    return p;
}

void ParkingBroadphase::Enter(btDiscreteDynamicsWorld& world, btCollisionObject& o,
                              btBroadphaseProxy*& parked, int group, int mask) {
    reviveNext_ = static_cast<btDbvtProxy*>(parked);
    reviveOwner_ = &o;
    if (btRigidBody* rb = btRigidBody::upcast(&o))
        world.addRigidBody(rb, group, mask);
    else
        world.addCollisionObject(&o, group, mask);
    if (!reviveNext_) parked = nullptr;  // taken by the addition; else still parked
    reviveNext_ = nullptr;
    reviveOwner_ = nullptr;
}

void ParkingBroadphase::Release(btBroadphaseProxy*& parked, btDispatcher* dispatcher) {
    if (!parked) return;
    auto& p = *static_cast<btDbvtProxy*>(parked);
    StageAppend(p, m_stageRoots[p.stage]);  // Bullet unlinks it from its stage list
    btDbvtBroadphase::destroyProxy(&p, dispatcher);
    parked = nullptr;
    --parked_;
}

btBroadphaseProxy* ParkingBroadphase::createProxy(const btVector3& aabbMin,
                                                  const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    if (!reviveNext_ || userPtr != reviveOwner_)
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    btDbvtProxy& p = *reviveNext_;
    reviveNext_ = nullptr;
    Revive(p, aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    --parked_;
    return &p;
}

void ParkingBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!parkNext_) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    parkNext_ = false;
    auto& p = *static_cast<btDbvtProxy*>(proxy);
    // Out of the stage lists: a parked leaf stays in the tree it is in (its stage tells which).
    StageRemove(p, m_stageRoots[p.stage]);
    m_paircache->removeOverlappingPairsContainingProxy(&p, dispatcher);
    p.m_clientObject = &inert_;
    p.m_collisionFilterGroup = 0;
    p.m_collisionFilterMask = 0;
    m_needcleanup = true;
    parkedNow_ = &p;
    ++parked_;
}

void ParkingBroadphase::Revive(btDbvtProxy& p, const btVector3& aabbMin, const btVector3& aabbMax,
                               void* owner, int group, int mask) {
    p.m_clientObject = owner;
    p.m_collisionFilterGroup = group;
    p.m_collisionFilterMask = mask;
    p.m_aabbMin = aabbMin;
    p.m_aabbMax = aabbMax;
    p.m_uniqueId = ++m_gid;  // a new identity, as a new proxy would get, for the pair cache
    btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Moved within its tree: a change of tree would free and make nodes. A leaf in the fixed
    // tree goes over to the dynamic one when it next moves, as any waking object's does.
    if (p.stage == STAGECOUNT) {
        m_sets[FIXED_SET].update(p.leaf, bounds);
    } else {
        m_sets[DYNAMIC_SET].update(p.leaf, bounds);
        p.stage = m_stageCurrent;
    }
    StageAppend(p, m_stageRoots[p.stage]);
    if (!m_deferedcollide) {
        Pairer pairer(*this, p);
        m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, bounds, pairer);
        m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, bounds, pairer);
    }
}

}  // namespace platform::physics_detail
