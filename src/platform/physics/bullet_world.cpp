// Construction, registration of components and the settings of the Bullet world.
#include "platform/physics/bullet_world.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace platform::physics_detail {

namespace {

// Bullet's memory goes through operator new so that allocation counters see it, and freed blocks
// are kept for reuse: Bullet makes and frees small blocks whenever pairs, manifolds, islands or
// proxies come and go (a compound's child list for every new pair with the character, a proxy
// for a ragdoll limb entering the world), so once a game has been through its first waves those
// come from the kept blocks and steady play allocates nothing. Blocks are kept per power-of-two
// size class, per thread (the kept lists hold at most what Bullet once held at the same time);
// larger blocks go straight to the heap. Installed once, before the first Bullet allocation,
// and never changed (blocks must be freed by the allocator that made them).
constexpr size_t kHeader = 16;  // keeps the block aligned for Bullet's own alignment step
constexpr int kMinClassBits = 4, kClasses = 13;  // 16 B .. 64 kB
// Under AddressSanitizer every block goes back to the heap, so that a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckedHeap = true;
#else
constexpr bool kCheckedHeap = false;
#endif

struct BlockLists {
    void* heads[kClasses] = {};
    ~BlockLists() {
        for (void*& head : heads)
            while (head) {
                void* next = *static_cast<void**>(head);
                ::operator delete(static_cast<char*>(head) - kHeader);
                head = next;
            }
    }
};
thread_local BlockLists t_blocks;

int SizeClass(size_t size) {
    int c = 0;
    while ((size_t{1} << (c + kMinClassBits)) < size) ++c;
    return c;
}

void* BulletAlloc(size_t size) {
    const int c = SizeClass(size);
    char* block;
    if (c < kClasses && t_blocks.heads[c]) {
        block = static_cast<char*>(t_blocks.heads[c]);
        t_blocks.heads[c] = *reinterpret_cast<void**>(block);
        return block;
    }
    const size_t bytes = c < kClasses ? size_t{1} << (c + kMinClassBits) : size;
    char* raw = static_cast<char*>(::operator new(bytes + kHeader));
    *reinterpret_cast<int*>(raw) = c;
    block = raw + kHeader;
    return block;
}

void BulletFree(void* block) {
    if (!block) return;
    char* raw = static_cast<char*>(block) - kHeader;
    const int c = *reinterpret_cast<int*>(raw);
    if (c >= kClasses || kCheckedHeap) {
        ::operator delete(raw);
        return;
    }
    *static_cast<void**>(block) = t_blocks.heads[c];
    t_blocks.heads[c] = block;
}

void InstallAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)installed;
}

constexpr int kBodyParts = 8;

template <class Entry>
int32_t TakeSlot(std::vector<Entry>& entries, std::vector<int32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        int32_t slot = freeSlots.back();
        freeSlots.pop_back();
        entries[slot] = Entry{};
        return slot;
    }
    entries.emplace_back();
    return static_cast<int32_t>(entries.size() - 1);
}

}  // namespace

/// Broadphase pairing: the layer collision matrix (proxy group = layer bits, mask = the rows),
/// then only pairs that can matter: something simulated or a trigger on either side, and never
/// two parts of the same body.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int k0 = o0->getUserIndex3(), k1 = o1->getUserIndex3();
        if (k0 <= 0 || k1 <= 0) return false;
        if (((k0 | k1) & (kDynamicSolid | kTrigger)) == 0) return false;
        int owner0 = o0->getUserIndex2(), owner1 = o1->getUserIndex2();
        return owner0 <= 0 || owner0 != owner1;
    }
};

/// Pairs with a trigger on either side skip Bullet's contact generation: the world tests them
/// for touching itself (NoteTriggerPair), at the same moment of the step and with the same poses.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, BulletWorld& world)
        : btCollisionDispatcher(config), world_(world) {
        setNearCallback(&Dispatcher::Near);
    }

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (((o0->getUserIndex3() | o1->getUserIndex3()) & kTrigger) == 0) {
            defaultNearCallback(pair, dispatcher, info);
            return;
        }
        if (dispatcher.needsCollision(o0, o1))
            static_cast<Dispatcher&>(dispatcher).world_.NoteTriggerPair(*o0, *o1);
    }

    BulletWorld& world_;
};

/// The sequential-impulse solver with its per-step work lists sized up front, so that a scene
/// of our size reaches its steady state without the lists growing mid-game.
class Solver : public btSequentialImpulseConstraintSolver {
public:
    Solver() {
        m_tmpSolverBodyPool.reserve(512);
        m_tmpSolverContactConstraintPool.reserve(2048);
        m_tmpSolverContactFrictionConstraintPool.reserve(4096);
        m_tmpSolverNonContactConstraintPool.reserve(1024);
        m_tmpConstraintSizesPool.reserve(512);
        m_orderTmpConstraintPool.reserve(2048);
        m_orderFrictionConstraintPool.reserve(4096);
        m_orderNonContactConstraintPool.reserve(1024);
    }
};

BulletWorld::BulletWorld() {
    InstallAllocator();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
    broadphase_ = std::make_unique<ParkingBroadphase>();
    // Moving bounds are stretched ahead along their motion, so that a body moving steadily
    // (a character, an agent) does not reinsert its broadphase leaf every step.
    broadphase_->setVelocityPrediction(1);
    solver_ = std::make_unique<Solver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    // Static colliders sleep: their bounds are refreshed only when their transform moves them.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    // The island search's table is sized by the objects in the world; sized up front like the
    // solver's lists, and so are the world's own lists, so that steady play allocates nothing.
    world_->getSimulationIslandManager()->getUnionFind().allocate(2048);
    for (auto* slots : {&freeColliders_, &freeBodies_, &freeJoints_}) slots->reserve(2048);
    pairs_.reserve(1024);
    writeOrder_.reserve(2048);
    retiredShapes_.reserve(256);
    found_.reserve(1024);
    events_.reserve(256);
    parts_.reserve(64);
    filter_ = std::make_unique<OverlapFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    shapelessShape_ = std::make_unique<btSphereShape>(0.05f);
    layerMatrix_.fill(0xffffffffu);
}

BulletWorld::~BulletWorld() {
    Clear();
}

BulletWorld* BulletWorld::Current() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->physics().bullet() : nullptr;
}

void BulletWorld::Clear() {
    for (JointEntry& j : joints_) {
        if (j.joint) j.joint->physicsSlot_ = -1;
        DestroyConstraint(j);
    }
    for (BodyEntry& b : bodies_) {
        if (b.body) b.body->physicsSlot_ = -1;
        if (b.inWorld) world_->removeRigidBody(b.rb.get());
        Release(b.proxy);
    }
    for (ColliderEntry& c : colliders_) {
        if (c.collider) c.collider->physicsSlot_ = -1;
        if (c.standalone()) world_->removeCollisionObject(c.object.get());
        Release(c.proxy);
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    freeJoints_.clear();
    freeBodies_.clear();
    freeColliders_.clear();
    liveColliders_ = liveBodies_ = liveJoints_ = 0;
    retiredShapes_.clear();
    writeOrder_.clear();
    pairs_.clear();
    found_.clear();
    events_.clear();
}

// ---- settings ----

void BulletWorld::SetGravity(vec3 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::Error("Physics.SetGravity: gravity must be finite");
        return;
    }
    gravity_ = g;
    world_->setGravity(ToBt(g));
    for (BodyEntry& b : bodies_) {
        if (!b.body || !b.inWorld || b.kinematic) continue;
        b.rb->setGravity(b.useGravity ? ToBt(g) : btVector3(0, 0, 0));
        b.rb->activate();
    }
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31 (got {}, {})", a, b);
        return;
    }
    uint32_t bitA = 1u << a, bitB = 1u << b;
    uint32_t rowA = ignore ? layerMatrix_[a] & ~bitB : layerMatrix_[a] | bitB;
    uint32_t rowB = ignore ? layerMatrix_[b] & ~bitA : layerMatrix_[b] | bitA;
    if (a == b) rowB = rowA;
    if (rowA == layerMatrix_[a] && rowB == layerMatrix_[b]) return;
    layerMatrix_[a] = rowA;
    layerMatrix_[b] = rowB;
    filtersDirty_ = true;
}

bool BulletWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix_[a] & (1u << b)) == 0;
}

// ---- registration ----

int32_t BulletWorld::AddCollider(Collider& c) {
    int32_t slot = TakeSlot(colliders_, freeColliders_);
    ColliderEntry& e = colliders_[slot];
    e.collider = &c;
    e.serial = nextSerial_++;
    c.physicsSlot_ = slot;
    ++liveColliders_;
    return slot;
}

int32_t BulletWorld::AddParkedCollider(Collider& c) {
    const int32_t slot = AddCollider(c);
    colliders_[slot].parked = true;
    PrepareShape(slot);
    return slot;
}

void BulletWorld::ParkCollider(int32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if (!e.collider || e.parked) return;
    DropPairsOf(slot);
    Unfile(slot);
    e.parked = true;
    // Parked before its first sync (a ragdoll limb switched off as its enemy is made): its shape
    // is made now, with the object, rather than in the frame it comes back in.
    if (!e.shape) PrepareShape(slot);
}

void BulletWorld::UnparkCollider(int32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if (!e.collider || !e.parked) return;
    e.parked = false;
    e.serial = nextSerial_++;
    e.needsResolve = true;
}

void BulletWorld::RemoveCollider(int32_t slot, bool dying) {
    ColliderEntry& e = colliders_[slot];
    Collider* c = e.collider;
    if (!c) return;
    DropPairsOf(slot);
    Unfile(slot);
    Release(e.proxy);
    // A body part: the body's shape may still hold it until the next sync rebuilds that.
    if (e.shape) retiredShapes_.push_back(std::move(e.shape));
    e.object.reset();
    e.collider = nullptr;
    c->physicsSlot_ = -1;
    freeColliders_.push_back(slot);
    --liveColliders_;
    // Last moment at which the collider can be handed to a handler: deliver what names it.
    if (dying) DeliverPendingFor(*c);
}

void BulletWorld::MarkColliderChanged(int32_t slot) {
    colliders_[slot].needsResolve = true;
}

void BulletWorld::MarkSubtreeColliders(SceneObject& root) {
    scratchColliders_.clear();
    root.GetComponentsInChildren<Collider>(scratchColliders_, true);
    for (Collider* c : scratchColliders_)
        if (c->physicsSlot_ >= 0 && c->world_ == this)
            colliders_[c->physicsSlot_].needsResolve = true;
    scratchColliders_.clear();
}

int32_t BulletWorld::AddBody(RigidBody& r) {
    int32_t slot = TakeSlot(bodies_, freeBodies_);
    BodyEntry& b = bodies_[slot];
    b.body = &r;
    b.serial = nextSerial_++;
    btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, shapelessShape_.get(),
                                                  btVector3(0, 0, 0));
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(slot);
    b.rb->setUserIndex2(static_cast<int>(b.serial));
    b.rb->setUserIndex3(kShapeless);
    // Room for a body of several parts (a box and its pieces) and its compound, made with the
    // body rather than in the frame its parts come on.
    b.solids.reserve(kBodyParts);
    b.compound = std::make_unique<btCompoundShape>(false, kBodyParts);
    r.physicsSlot_ = slot;
    ++liveBodies_;
    writeOrderDirty_ = true;
    MarkSubtreeColliders(r.sceneObject());
    return slot;
}

void BulletWorld::RemoveBody(int32_t slot) {
    BodyEntry& b = bodies_[slot];
    if (!b.body) return;
    RemoveJointsOf(slot, true);
    if (b.inWorld) world_->removeRigidBody(b.rb.get());
    for (ColliderEntry& e : colliders_) {
        if (!e.collider) continue;
        if (e.body == slot && !e.standalone()) e.filed = false;  // its part of the shape is gone
        if (e.body == slot || (e.bodySerial != 0 && e.bodySerial == b.serial)) {
            e.body = -1;
            e.needsResolve = true;
        }
    }
    Release(b.proxy);
    b.rb.reset();
    b.compound.reset();
    b.body->physicsSlot_ = -1;
    b.body = nullptr;
    b.solids.clear();
    b.inWorld = false;
    freeBodies_.push_back(slot);
    --liveBodies_;
    writeOrderDirty_ = true;
}

int32_t BulletWorld::AddJoint(CharacterJoint& j) {
    int32_t slot = TakeSlot(joints_, freeJoints_);
    joints_[slot].joint = &j;
    j.physicsSlot_ = slot;
    ++liveJoints_;
    jointsDirty_ = true;
    return slot;
}

void BulletWorld::RemoveJoint(int32_t slot) {
    JointEntry& j = joints_[slot];
    if (!j.joint) return;
    DestroyConstraint(j);
    j.joint->physicsSlot_ = -1;
    j.joint = nullptr;
    freeJoints_.push_back(slot);
    --liveJoints_;
}

void BulletWorld::DestroyConstraint(JointEntry& j) {
    if (j.constraint && j.inWorld) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.inWorld = false;
    j.posed = false;
    j.bodyA = j.bodyB = -1;
}

void BulletWorld::RemoveJointsOf(int32_t bodySlot, bool destroy) {
    for (JointEntry& j : joints_) {
        if (!j.joint || !j.posed) continue;
        if (j.bodyA != bodySlot && j.bodyB != bodySlot) continue;
        if (destroy) {
            if (j.bodyB == bodySlot) j.lostConnection = true;
            DestroyConstraint(j);
        } else if (j.inWorld) {
            world_->removeConstraint(j.constraint.get());
            j.inWorld = false;
        }
        jointsDirty_ = true;
    }
}

// ---- world membership ----

void BulletWorld::Enter(btCollisionObject& o, btBroadphaseProxy*& parked, int group, int mask) {
    broadphase_->Enter(*world_, o, parked, group, mask);
}

void BulletWorld::Leave(btCollisionObject& o, btBroadphaseProxy*& parked) {
    Release(parked);  // an object has one proxy at most; a stale one would never be revived
    parked = broadphase_->Leave(*world_, o);
}

void BulletWorld::Release(btBroadphaseProxy*& parked) {
    broadphase_->Release(parked, dispatcher_.get());
}

PhysicsWorld::Counts BulletWorld::counts() const {
    PhysicsWorld::Counts c;
    c.objects = world_->getNumCollisionObjects();
    c.proxies = broadphase_->proxyCount();
    c.parked = broadphase_->parkedCount();
    c.pairs = broadphase_->getOverlappingPairCache()->getNumOverlappingPairs();
    c.manifolds = dispatcher_->getNumManifolds();
    return c;
}

// ---- lookups ----

int32_t BulletWorld::ColliderSlotOf(const btCollisionObject* o, int childIndex) const {
    int kind = o->getUserIndex3();
    if (kind == kTrigger || kind == kStaticSolid) return o->getUserIndex();
    if (kind == kKinematicSolid || kind == kDynamicSolid) {
        const BodyEntry& b = bodies_[o->getUserIndex()];
        if (b.solids.size() == 1) return b.solids[0];
        if (childIndex >= 0 && childIndex < static_cast<int>(b.solids.size()))
            return b.solids[childIndex];
    }
    return -1;
}

}  // namespace platform::physics_detail
