#pragma once
// The Bullet side of the physics service. Only the physics sources include this header: game
// code sees RigidBody, the colliders, CharacterJoint and Physics, never a Bullet type.
//
// Ownership: the world owns every Bullet object. Components own nothing of Bullet; they hold
// the slot of their record here. A record, with its Bullet objects, lives as long as its
// component: from registration (a collider's first enabling, a body's attachment) until the
// component is destroyed or the scene unloads. A collider that is disabled, or whose object is
// deactivated, is parked: out of the world, its shape, collision object and broadphase proxy
// kept, so that pooled objects come back without allocating. Bodies of inactive objects are
// kept the same way. A slot is reused later with a new serial, a collider coming back from the
// park takes a new serial too, and serials are never reused, so a pair key never names a stale
// collider and contacts are ordered as if the collider had registered anew.
//
// Timing: structural changes (a collider enabled, a body added, a kinematic switch, a layer
// change) are noted when they happen and applied by Sync(), which runs before every fixed step
// and before every query. Removals of components that are being destroyed are applied at once,
// because the component's memory goes away right after.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/parking_broadphase.h"
#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Collider;
class RigidBody;
class CharacterJoint;
class SceneObject;
struct RaycastHit;
}  // namespace platform

namespace platform::physics_detail {

inline btVector3 ToBt(vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline vec3 ToGlm(const btVector3& v) {
    return vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline quat ToGlm(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}

/// What a Bullet collision object stands for (kept in its user index 3).
enum Kind : int {
    kStaticSolid = 1,
    kKinematicSolid = 2,
    kDynamicSolid = 4,
    kTrigger = 8,
    kShapeless = 16,  // a body without solid colliders: simulated, touches nothing
};

/// The object or one of its ancestors is being destroyed (the scene marks only the root of a
/// tree destroyed at once).
bool Dying(const SceneObject& o);

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

/// The authored shape of a collider, compared every sync to notice edits of public fields.
struct ShapeParams {
    ShapeType type = ShapeType::Box;
    int direction = 1;
    vec3 center{0};
    vec3 size{1};
    float radius = 0.5f;
    float height = 2.f;
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;
};

struct ColliderEntry {
    Collider* collider = nullptr;  // null: free slot
    uint32_t serial = 0;
    bool parked = false;       // the component is disabled or its object inactive: not synced
    bool filed = false;        // present in Bullet (alone or as a part of its body)
    bool needsResolve = true;  // attached body, trigger flag or layer may have changed
    int32_t body = -1;         // slot of the attached body, -1 for a static or free collider
    uint32_t bodySerial = 0;   // the attached body's serial (0: none)
    bool trigger = false;
    int layer = 0;
    ShapeParams params;
    vec3 scale{1};
    const void* parent = nullptr;  // the collider object's parent transform when filed
    uint32_t seenVersion = 0;
    btTransform local = btTransform::getIdentity();  // pose in the body's object frame
    // The transform clock when `local` was last known to hold: a move that changes no local
    // placement between the collider and its body leaves it as it is.
    uint64_t localChecked = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // triggers and static solids only
    btBroadphaseProxy* proxy = nullptr;  // the object's proxy, parked while it is out of the world
    bool standalone() const { return object && object->getBroadphaseHandle(); }
};

struct BodyEntry {
    RigidBody* body = nullptr;  // null: free slot
    uint32_t serial = 0;
    std::unique_ptr<btRigidBody> rb;
    btBroadphaseProxy* proxy = nullptr;         // rb's proxy, parked while rb is out of the world
    std::unique_ptr<btCompoundShape> compound;  // kept for reuse while the body lives
    std::vector<int32_t> solids;                // collider slots, in compound child order
    btTransform frame = btTransform::getIdentity();  // Bullet body frame in the object frame
    bool inWorld = false;
    bool shapeDirty = true;
    bool kinematic = false;  // as configured in Bullet
    bool useGravity = true;
    float mass = 1;
    float sleepThreshold = -1;
    bool freezeRotation = false;
    int group = 0, mask = 0;
    int depth = 0;
    const void* parent = nullptr;  // the body object's parent when the write order was made
    uint32_t seenVersion = 0;
    bool written = false;    // written back by the last step
    bool wasActive = false;  // awake during the last step (a body falling asleep moved in it)
};

struct JointEntry {
    CharacterJoint* joint = nullptr;  // null: free slot
    std::unique_ptr<btConeTwistConstraint> constraint;
    bool inWorld = false;
    // The joint frame as it was when both bodies first took part (their rest pose): in body A's
    // object frame, and in body B's object frame (or the world, without a connected body). The
    // constraint is built from these whenever both bodies are in the world, in the Bullet body
    // frames of that moment (a body's frame moves when its colliders change).
    bool posed = false;
    btTransform restA = btTransform::getIdentity(), restB = btTransform::getIdentity();
    btTransform builtA = btTransform::getIdentity(), builtB = btTransform::getIdentity();
    int32_t bodyA = -1, bodyB = -1;   // body slots the constraint was built for
    const void* connected = nullptr;  // the connected RigidBody when built
    bool lostConnection = false;      // its connected body was destroyed: not rebuilt to the world
    vec3 anchor{0}, axis{0}, swingAxis{0};
    float swing1 = 0, swing2 = 0, twist = 0;
};

/// An overlapping trigger pair; `a` and `b` are collider slots, key = serials (low < high).
struct Pair {
    uint64_t key;
    int32_t a, b;
    friend bool operator<(const Pair& x, const Pair& y) { return x.key < y.key; }
};

struct ContactEvent {
    Ref<Collider> a, b;
    bool enter = false;
    bool done = false;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// The world of the running engine, or nullptr.
    static BulletWorld* Current();

    // ---- stepping (bullet_world_step.cpp) ----
    void Step(float dt);
    /// Applies pending changes and reads transforms into Bullet. `forStep` leaves the bounds of
    /// moving objects to the step's own pass.
    void Sync(bool forStep);

    // ---- contacts (bullet_world_contacts.cpp) ----
    void DispatchContacts();
    /// Called by the dispatcher inside the step for an overlapping pair with a trigger: notes
    /// every pair of colliders of the two objects that touch.
    void NoteTriggerPair(const btCollisionObject& o0, const btCollisionObject& o1);
    void SetUnloading(bool unloading) { unloading_ = unloading; }
    void Clear();

    // ---- queries (bullet_world_queries.cpp) ----
    bool Raycast(vec3 origin, vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit);
    int OverlapSphere(vec3 center, float radius, uint32_t layerMask, bool includeTriggers,
                      std::vector<Collider*>& out);

    // ---- settings ----
    vec3 gravity() const { return gravity_; }
    void SetGravity(vec3 g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    static int ClampLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }
    bool JointConnected(int32_t slot) const { return slot >= 0 && joints_[slot].inWorld; }

    // ---- registration (bullet_world.cpp) ----
    int32_t AddCollider(Collider& c);
    /// Registers a collider that does not take part yet (see ParkCollider), its shape made.
    int32_t AddParkedCollider(Collider& c);
    /// The collider stops taking part (disabled, its object deactivated); its overlaps end
    /// with exits queued for the next delivery. Its record and Bullet objects are kept.
    void ParkCollider(int32_t slot);
    /// A parked collider takes part again from the next sync, under a new serial.
    void UnparkCollider(int32_t slot);
    /// Frees the record. `dying`: the component goes away now; its exits are delivered at once.
    void RemoveCollider(int32_t slot, bool dying);
    /// Delivers at once the queued events that name `dying`, a collider about to be deleted.
    void DeliverPendingFor(const Collider& dying);
    void MarkColliderChanged(int32_t slot);
    int32_t AddBody(RigidBody& b);
    void RemoveBody(int32_t slot);
    int32_t AddJoint(CharacterJoint& j);
    void RemoveJoint(int32_t slot);

    BodyEntry& body(int32_t slot) { return bodies_[slot]; }
    const ColliderEntry& collider(int32_t slot) const { return colliders_[slot]; }
    /// The collider slot behind a collision object (and a compound child index), or -1.
    int32_t ColliderSlotOf(const btCollisionObject* o, int childIndex) const;

    /// Sizes of the Bullet world (PhysicsWorld::counts).
    PhysicsWorld::Counts counts() const;

private:
    // registration helpers
    void MarkSubtreeColliders(SceneObject& root);
    void RemoveJointsOf(int32_t bodySlot, bool destroy);
    void DestroyConstraint(JointEntry& j);

    // Bullet world membership; an object that leaves keeps its proxy parked in `parked`.
    void Enter(btCollisionObject& o, btBroadphaseProxy*& parked, int group, int mask);
    void Leave(btCollisionObject& o, btBroadphaseProxy*& parked);
    void Release(btBroadphaseProxy*& parked);

    // sync helpers
    void SyncCollider(int32_t slot, bool forStep);
    void File(int32_t slot);
    /// Makes the collider's shape for its current size, ahead of its filing.
    void PrepareShape(int32_t slot);
    void Unfile(int32_t slot);
    void SyncBody(int32_t slot, bool forStep);
    void RebuildBodyShape(BodyEntry& b);
    void ConfigureBody(BodyEntry& b);
    void RemoveBodyFromWorld(BodyEntry& b);
    void SyncJoint(JointEntry& j);
    /// Notes the joint frame of the bodies as they stand now; false while they cannot take part.
    bool PoseJoint(JointEntry& j);
    void RefreshFilters();
    void RebuildWriteOrder();
    btTransform ObjectPose(const SceneObject& o) const;
    btTransform ColliderWorldPose(const Collider& c) const;
    btTransform RelativePose(const Collider& c, const SceneObject& bodyObject) const;

    // step helpers
    void ApplyForces(float dt);
    void WriteBack();

    // contact helpers
    void CollectPairs();
    /// Appends the collider parts of `o` to parts_; returns how many.
    size_t AddParts(const btCollisionObject& o);
    void DropPairsOf(int32_t slot);
    void Deliver(const ContactEvent& e);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;  // a Dispatcher (bullet_world.cpp)
    std::unique_ptr<ParkingBroadphase> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSphereShape> shapelessShape_;

    std::vector<ColliderEntry> colliders_;
    std::vector<BodyEntry> bodies_;
    std::vector<JointEntry> joints_;
    std::vector<int32_t> freeColliders_, freeBodies_, freeJoints_;
    size_t liveColliders_ = 0, liveBodies_ = 0, liveJoints_ = 0;
    uint32_t nextSerial_ = 1;

    std::vector<int32_t> writeOrder_;
    bool writeOrderDirty_ = false;
    bool filtersDirty_ = false;
    bool jointsDirty_ = false;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<Collider*> scratchColliders_;

    std::vector<Pair> pairs_, found_;
    struct Part {
        int32_t slot;
        const btCollisionShape* shape;
        btTransform pose;
    };
    std::vector<Part> parts_;  // the colliders of one trigger pair, with their world poses
    std::vector<ContactEvent> events_;
    bool dispatching_ = false;
    bool unloading_ = false;

    vec3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> layerMatrix_;
};

}  // namespace platform::physics_detail
