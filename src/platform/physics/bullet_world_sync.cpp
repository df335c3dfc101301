// Sync: pending changes and transforms into Bullet, before every fixed step and every query.
// Everything here is polled from the components (cheap reads), so edits of public fields and
// transforms need no notification; only registration is event-driven.
#include "platform/physics/bullet_world.h"

#include "platform/log.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace platform::physics_detail {

namespace {

constexpr float kMinDimension = 1e-3f;
constexpr float kPoseEpsilon = 1e-5f;

float Positive(float v) {
    return v > kMinDimension ? v : kMinDimension;
}  // also NaN

/// The Bullet shape of a collider: its class and the dimensions with the object's scale in them.
struct ShapeSpec {
    enum Class { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ } cls = Sphere;
    btVector3 half{0.5f, 0.5f, 0.5f};  // boxes
    float radius = 0.5f;               // spheres and capsules
    float cylinder = 0;                // capsules: the length between the caps
};

ShapeSpec SpecOf(const ShapeParams& p, vec3 scale) {
    vec3 s = glm::abs(scale);
    ShapeSpec spec;
    switch (p.type) {
        case ShapeType::Box: {
            vec3 h = glm::abs(p.size) * 0.5f * s;
            spec.cls = ShapeSpec::Box;
            spec.half = btVector3(Positive(h.x), Positive(h.y), Positive(h.z));
            break;
        }
        case ShapeType::Sphere:
            spec.cls = ShapeSpec::Sphere;
            spec.radius = Positive(p.radius * std::max({s.x, s.y, s.z}));
            break;
        case ShapeType::Capsule: {
            int axis = std::clamp(p.direction, 0, 2);
            float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            spec.radius = Positive(p.radius * radial);
            float cylinder = std::max(0.f, p.height * s[axis] - 2 * spec.radius);
            spec.cylinder = cylinder >= 0 ? cylinder : 0;
            spec.cls = axis == 0   ? ShapeSpec::CapsuleX
                       : axis == 2 ? ShapeSpec::CapsuleZ
                                   : ShapeSpec::CapsuleY;
            break;
        }
    }
    return spec;
}

/// Constructs the shape of `spec` at `at` (uninitialised storage of the right class).
template <class Shape>
Shape* Construct(void* at, const ShapeSpec& spec) {
    if constexpr (std::is_same_v<Shape, btBoxShape>)
        return new (at) btBoxShape(spec.half);
    else if constexpr (std::is_same_v<Shape, btSphereShape>)
        return new (at) btSphereShape(spec.radius);
    else
        return new (at) Shape(spec.radius, spec.cylinder);
}

template <class Shape>
std::unique_ptr<btCollisionShape> Make(const ShapeSpec& spec) {
    // Bullet's shapes bring their own aligned operator new.
    void* at = Shape::operator new(sizeof(Shape));
    return std::unique_ptr<btCollisionShape>(Construct<Shape>(at, spec));
}

/// Makes `shape` anew in place when it is already of the class `spec` asks for, so that a
/// collider whose scale changes every frame (a piece shrinking away) allocates nothing. The
/// pointers that hold it stay valid; the caller refiles the collider, which refreshes them.
template <class Shape>
bool Remake(btCollisionShape& shape, const ShapeSpec& spec) {
    if (typeid(shape) != typeid(Shape)) return false;
    Shape* old = static_cast<Shape*>(&shape);
    old->~Shape();
    Construct<Shape>(old, spec);
    return true;
}

template <class Fn>
auto WithClass(const ShapeSpec& spec, Fn fn) {
    switch (spec.cls) {
        case ShapeSpec::Box:
            return fn(static_cast<btBoxShape*>(nullptr));
        case ShapeSpec::Sphere:
            return fn(static_cast<btSphereShape*>(nullptr));
        case ShapeSpec::CapsuleX:
            return fn(static_cast<btCapsuleShapeX*>(nullptr));
        case ShapeSpec::CapsuleZ:
            return fn(static_cast<btCapsuleShapeZ*>(nullptr));
        case ShapeSpec::CapsuleY:
            break;
    }
    return fn(static_cast<btCapsuleShape*>(nullptr));
}

std::unique_ptr<btCollisionShape> BuildShape(const ShapeSpec& spec) {
    return WithClass(spec,
                     [&](auto* tag) { return Make<std::remove_pointer_t<decltype(tag)>>(spec); });
}

bool RemakeShape(btCollisionShape& shape, const ShapeSpec& spec) {
    return WithClass(
        spec, [&](auto* tag) { return Remake<std::remove_pointer_t<decltype(tag)>>(shape, spec); });
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseEpsilon * kPoseEpsilon) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1) < kPoseEpsilon;
}

/// Whether a placement between `from` and its ancestor `upTo` (not included) changed after
/// the transform clock read `since`; true as well when `upTo` is not above `from`.
bool MovedSince(const Transform& from, const Transform& upTo, uint64_t since) {
    for (const Transform* t = &from; t != &upTo; t = t->parent())
        if (!t || t->localStamp() > since) return true;
    return false;
}

int LayerBit(int layer) {
    return static_cast<int>(1u << layer);
}

}  // namespace

btTransform BulletWorld::ObjectPose(const SceneObject& o) const {
    const Transform& t = o.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform BulletWorld::ColliderWorldPose(const Collider& c) const {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
}

btTransform BulletWorld::RelativePose(const Collider& c, const SceneObject& bodyObject) const {
    const Transform& bt = bodyObject.transform();
    quat inv = glm::conjugate(bt.rotation());
    const Transform& ct = c.transform();
    vec3 p = inv * (ct.TransformPoint(c.center) - bt.position());
    quat r = &ct == &bt ? Identity() : glm::normalize(inv * ct.rotation());
    return btTransform(ToBt(r), ToBt(p));
}

void BulletWorld::Sync(bool forStep) {
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i].collider && !colliders_[i].parked)
            SyncCollider(static_cast<int32_t>(i), forStep);
    if (filtersDirty_) RefreshFilters();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i].body) SyncBody(static_cast<int32_t>(i), forStep);
    if (liveJoints_ > 0 || jointsDirty_) {
        // A joint noted at rest and waiting for its bodies has nothing to do until one of them
        // enters or leaves the world (which marks the joints dirty); the others are polled.
        const bool all = jointsDirty_;
        jointsDirty_ = false;
        for (JointEntry& j : joints_)
            if (j.joint && (all || j.inWorld || !j.posed)) SyncJoint(j);
    }
    if (writeOrderDirty_) RebuildWriteOrder();
    retiredShapes_.clear();
}

// ---- colliders ----

void BulletWorld::SyncCollider(int32_t slot, bool forStep) {
    ColliderEntry& e = colliders_[slot];
    const Collider& c = *e.collider;
    const Transform& t = c.transform();
    ShapeParams p;
    c.ReadShape(p);
    bool refile = e.needsResolve || !e.filed || !(p == e.params) || c.isTrigger() != e.trigger ||
                  ClampLayer(c.sceneObject().layer()) != e.layer || t.parent() != e.parent;
    uint32_t version = t.version();
    if (!refile && version != e.seenVersion && t.lossyScale() != e.scale) refile = true;
    if (refile) {
        Unfile(slot);
        File(slot);
        return;
    }
    if (version == e.seenVersion) return;
    e.seenVersion = version;
    if (e.standalone()) {
        e.object->setWorldTransform(ColliderWorldPose(c));
        // Triggers stay active, so the step refreshes their bounds itself.
        if (!forStep || !e.trigger) world_->updateSingleAabb(e.object.get());
    } else if (e.body >= 0) {
        BodyEntry& b = bodies_[e.body];
        const SceneObject& bodyObject = b.body->sceneObject();
        if (&c.sceneObject() != &bodyObject &&
            MovedSince(t, bodyObject.transform(), e.localChecked)) {
            if (!NearlyEqual(RelativePose(c, bodyObject), e.local)) b.shapeDirty = true;
            e.localChecked = Transform::LocalClock();
        }
    }
}

void BulletWorld::File(int32_t slot) {
    ColliderEntry& e = colliders_[slot];
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    ShapeParams params;
    c.ReadShape(params);
    const vec3 scale = t.lossyScale();
    // The shape is kept while it fits: a collider coming back from the park, or refiled for its
    // layer, trigger flag or body, reuses it. Resized, it is made anew in place when it can be.
    if (e.shape && !(params == e.params && scale == e.scale)) {
        const ShapeSpec spec = SpecOf(params, scale);
        if (!RemakeShape(*e.shape, spec))
            retiredShapes_.push_back(std::move(e.shape));  // a body's shape may still hold it
    }
    if (!e.shape) e.shape = BuildShape(SpecOf(params, scale));
    e.params = params;
    e.scale = scale;
    e.trigger = c.isTrigger();
    e.layer = ClampLayer(c.sceneObject().layer());
    e.parent = t.parent();
    e.seenVersion = t.version();
    e.needsResolve = false;
    RigidBody* rb = c.attachedRigidbody();
    e.body = rb && rb->world_ == this ? rb->physicsSlot_ : -1;
    e.bodySerial = e.body >= 0 ? bodies_[e.body].serial : 0;
    if (e.trigger || e.body < 0) {
        if (!e.object) e.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *e.object;
        o.setCollisionShape(e.shape.get());
        if (e.trigger) {
            o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o.forceActivationState(ISLAND_SLEEPING);
        }
        o.setUserIndex(slot);
        o.setUserIndex2(static_cast<int>(e.bodySerial));
        o.setUserIndex3(e.trigger ? kTrigger : kStaticSolid);
        btTransform pose = ColliderWorldPose(c);
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        Enter(o, e.proxy, LayerBit(e.layer), static_cast<int>(layerMatrix_[e.layer]));
    } else {
        Release(e.proxy);  // its own object stays out of the world while it is a body part
        bodies_[e.body].solids.push_back(slot);
        bodies_[e.body].shapeDirty = true;
    }
    e.filed = true;
}

void BulletWorld::PrepareShape(int32_t slot) {
    ColliderEntry& e = colliders_[slot];
    e.collider->ReadShape(e.params);
    e.scale = e.collider->transform().lossyScale();
    e.shape = BuildShape(SpecOf(e.params, e.scale));
}

void BulletWorld::Unfile(int32_t slot) {
    ColliderEntry& e = colliders_[slot];
    if (!e.filed) return;
    if (e.standalone()) {
        Leave(*e.object, e.proxy);
    } else if (e.body >= 0) {
        BodyEntry& b = bodies_[e.body];
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), slot), b.solids.end());
        b.shapeDirty = true;
    }
    e.filed = false;
}

void BulletWorld::RefreshFilters() {
    filtersDirty_ = false;
    for (ColliderEntry& e : colliders_) {
        if (!e.collider || !e.standalone()) continue;
        Leave(*e.object, e.proxy);
        Enter(*e.object, e.proxy, LayerBit(e.layer), static_cast<int>(layerMatrix_[e.layer]));
    }
    for (BodyEntry& b : bodies_)
        if (b.body) b.shapeDirty = true;
}

// ---- bodies ----

void BulletWorld::RemoveBodyFromWorld(BodyEntry& b) {
    RemoveJointsOf(static_cast<int32_t>(&b - bodies_.data()), false);
    Leave(*b.rb, b.proxy);
    b.inWorld = false;
    b.wasActive = false;
    writeOrderDirty_ = true;
}

void BulletWorld::SyncBody(int32_t slot, bool forStep) {
    BodyEntry& b = bodies_[slot];
    RigidBody& r = *b.body;
    const SceneObject& o = r.sceneObject();
    btRigidBody& rb = *b.rb;
    if (!o.activeInHierarchy()) {
        if (b.inWorld) RemoveBodyFromWorld(b);
        if (b.shapeDirty) rb.setCollisionShape(shapelessShape_.get());  // parts may be retired
        return;
    }
    if (r.isKinematic() && b.solids.empty()) {
        // Touches nothing and moves nothing: waits out of the world. Entering configures it anew.
        if (b.inWorld) RemoveBodyFromWorld(b);
        if (b.shapeDirty) RebuildBodyShape(b);
        return;
    }
    bool reAdd = !b.inWorld || b.shapeDirty || r.isKinematic() != b.kinematic;
    if (reAdd && b.inWorld) {
        Leave(rb, b.proxy);  // constraints stay: the body is back before the step
        b.inWorld = false;
    }
    if (b.shapeDirty) RebuildBodyShape(b);
    if (reAdd || r.mass() != b.mass || r.useGravity() != b.useGravity ||
        r.sleepThreshold != b.sleepThreshold || r.freezeRotation != b.freezeRotation) {
        b.kinematic = r.isKinematic();
        b.mass = r.mass();
        b.useGravity = r.useGravity();
        b.sleepThreshold = r.sleepThreshold;
        b.freezeRotation = r.freezeRotation;
        ConfigureBody(b);
    }
    if (!b.inWorld) {
        btTransform pose = ObjectPose(o) * b.frame;
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        Enter(rb, b.proxy, b.group, b.mask);
        b.inWorld = true;
        b.seenVersion = o.transform().version();
        writeOrderDirty_ = true;
        jointsDirty_ = true;
        return;
    }
    uint32_t version = o.transform().version();
    if (version == b.seenVersion) return;
    b.seenVersion = version;
    if (o.transform().parent() != b.parent) writeOrderDirty_ = true;  // re-parented
    btTransform pose = ObjectPose(o) * b.frame;
    rb.setWorldTransform(pose);
    if (b.kinematic) {
        // The step derives the kinematic velocity from the last step's pose to this one.
        if (!forStep) world_->updateSingleAabb(&rb);
    } else {
        rb.setInterpolationWorldTransform(pose);
        rb.activate();
        // An awake body's bounds are refreshed by the step itself.
        if (!forStep) world_->updateSingleAabb(&rb);
    }
}

void BulletWorld::RebuildBodyShape(BodyEntry& b) {
    b.shapeDirty = false;
    const SceneObject& o = b.body->sceneObject();
    std::sort(b.solids.begin(), b.solids.end(),
              [this](int32_t x, int32_t y) { return colliders_[x].serial < colliders_[y].serial; });
    // The compound is rebuilt in place: the body is out of the world here, so no contact holds
    // its children, and a kept compound holds no pointer to a part that may go.
    if (b.compound)
        for (int i = b.compound->getNumChildShapes(); i > 0; --i)
            b.compound->removeChildShapeByIndex(i - 1);
    int group = 0, mask = 0;
    btVector3 centroid(0, 0, 0);
    for (int32_t s : b.solids) {
        ColliderEntry& e = colliders_[s];
        e.local = RelativePose(*e.collider, o);
        e.localChecked = Transform::LocalClock();
        group |= LayerBit(e.layer);
        mask |= static_cast<int>(layerMatrix_[e.layer]);
        centroid += e.local.getOrigin();
    }
    const size_t n = b.solids.size();
    if (n == 0) {
        b.frame.setIdentity();
        b.rb->setCollisionShape(shapelessShape_.get());
    } else if (n == 1) {
        b.frame = colliders_[b.solids[0]].local;
        b.rb->setCollisionShape(colliders_[b.solids[0]].shape.get());
    } else {
        centroid /= static_cast<btScalar>(n);
        b.frame = btTransform(btQuaternion::getIdentity(), centroid);
        if (!b.compound) b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(n));
        btTransform toFrame = b.frame.inverse();
        for (int32_t s : b.solids)
            b.compound->addChildShape(toFrame * colliders_[s].local, colliders_[s].shape.get());
        b.compound->recalculateLocalAabb();  // additions only ever grow the bounds
        b.rb->setCollisionShape(b.compound.get());
    }
    b.group = n ? group : 0;
    b.mask = n ? mask : 0;
}

void BulletWorld::ConfigureBody(BodyEntry& b) {
    btRigidBody& rb = *b.rb;
    const bool shapeless = b.solids.empty();
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        if (shapeless)
            inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // a 1 m ball
        else
            rb.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        rb.setMassProps(b.mass, inertia);
        rb.forceActivationState(b.sleepThreshold > 0 ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rb.setDeactivationTime(0);
        // Mass-normalised energy e = v²/2 (and I/m ≈ 0.1 m² for the angular part).
        float e = std::max(b.sleepThreshold, 0.f);
        rb.setSleepingThresholds(std::sqrt(2 * e), std::sqrt(20 * e));
    }
    if (shapeless) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);  // after setMassProps, which marks massless bodies static
    rb.updateInertiaTensor();
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.useGravity && !b.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    rb.setDamping(0, 0);
    rb.setAngularFactor(b.freezeRotation ? 0 : 1);
    if (b.freezeRotation) rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setUserIndex3(shapeless ? kShapeless : b.kinematic ? kKinematicSolid : kDynamicSolid);
}

void BulletWorld::RebuildWriteOrder() {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyEntry& b = bodies_[i];
        if (!b.body || !b.inWorld) continue;
        b.depth = 0;
        b.parent = b.body->transform().parent();
        for (const Transform* t = b.body->transform().parent(); t; t = t->parent()) ++b.depth;
        writeOrder_.push_back(static_cast<int32_t>(i));
    }
    // Parents before children: writing a parent moves its children's transforms.
    std::sort(writeOrder_.begin(), writeOrder_.end(), [this](int32_t x, int32_t y) {
        const BodyEntry &a = bodies_[x], &b = bodies_[y];
        return a.depth != b.depth ? a.depth < b.depth : a.serial < b.serial;
    });
}

// ---- joints ----

void BulletWorld::SyncJoint(JointEntry& j) {
    CharacterJoint& cj = *j.joint;
    RigidBody* connected = cj.connectedBody.get();
    if (j.posed) {
        bool same = j.connected == connected && j.anchor == cj.anchor && j.axis == cj.axis &&
                    j.swingAxis == cj.swingAxis && j.twist == cj.twistLimit &&
                    j.swing1 == cj.swing1Limit && j.swing2 == cj.swing2Limit;
        if (!same) DestroyConstraint(j);
    }
    if (!j.posed && !PoseJoint(j)) return;

    BodyEntry& a = bodies_[j.bodyA];
    const bool ready = a.inWorld && (j.bodyB < 0 || bodies_[j.bodyB].inWorld);
    if (!ready) {
        if (j.inWorld) {
            world_->removeConstraint(j.constraint.get());
            j.inWorld = false;
        }
        return;
    }
    const btTransform frameA = a.frame.inverse() * j.restA;
    const btTransform frameB = j.bodyB >= 0 ? bodies_[j.bodyB].frame.inverse() * j.restB : j.restB;
    auto rad = [](float degrees) {
        return std::clamp(std::isfinite(degrees) ? degrees : 0.f, 0.f, 180.f) * kDeg2Rad;
    };
    if (!j.constraint) {
        if (j.bodyB >= 0) {
            j.constraint = std::make_unique<btConeTwistConstraint>(*a.rb, *bodies_[j.bodyB].rb,
                                                                   frameA, frameB);
        } else {
            j.constraint = std::make_unique<btConeTwistConstraint>(*a.rb, frameA);
            j.constraint->setFrames(frameA, frameB);  // the world side: the anchor at rest
        }
        // Bullet's swing span 1 is about the frame's z axis, span 2 about its y (the swing axis).
        j.constraint->setLimit(rad(cj.swing2Limit), rad(cj.swing1Limit), rad(cj.twistLimit));
    } else if (!(frameA == j.builtA) || !(frameB == j.builtB)) {
        j.constraint->setFrames(frameA, frameB);
    }
    j.builtA = frameA;
    j.builtB = frameB;
    if (!j.inWorld) {
        world_->addConstraint(j.constraint.get(), true);
        j.inWorld = true;
    }
}

bool BulletWorld::PoseJoint(JointEntry& j) {
    CharacterJoint& cj = *j.joint;
    RigidBody* connected = cj.connectedBody.get();
    if (!connected && j.lostConnection) return false;  // a limb torn off stays loose
    j.lostConnection = false;
    // A body takes part while it is registered and its object active, in the world or waiting.
    auto takesPart = [this](const RigidBody* r) {
        return r && r->physicsSlot_ >= 0 && r->world_ == this &&
               r->sceneObject().activeInHierarchy();
    };
    RigidBody* self = cj.GetComponent<RigidBody>();
    if (!takesPart(self)) return false;
    if (connected == self) {
        Log::Error("CharacterJoint on '{}': connected to its own body", cj.name());
        cj.connectedBody.Reset();
        connected = nullptr;
    }
    if (connected && !takesPart(connected)) return false;
    const Transform& t = cj.transform();
    quat rot = t.rotation();
    vec3 twist = Normalized(rot * cj.axis);
    if (twist == vec3(0)) twist = Right(rot);
    vec3 swing = rot * cj.swingAxis;
    swing -= twist * glm::dot(twist, swing);
    swing = Normalized(swing);
    if (swing == vec3(0)) {
        vec3 helper = std::abs(twist.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
        swing = Normalized(helper - twist * glm::dot(twist, helper));
    }
    vec3 third = glm::cross(twist, swing);
    btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z,
                      third.z);
    btTransform anchor(basis, ToBt(t.TransformPoint(cj.anchor)));
    j.restA = ObjectPose(self->sceneObject()).inverse() * anchor;
    j.restB = connected ? ObjectPose(connected->sceneObject()).inverse() * anchor : anchor;
    j.bodyA = self->physicsSlot_;
    j.bodyB = connected ? connected->physicsSlot_ : -1;
    j.connected = connected;
    j.anchor = cj.anchor;
    j.axis = cj.axis;
    j.swingAxis = cj.swingAxis;
    j.twist = cj.twistLimit;
    j.swing1 = cj.swing1Limit;
    j.swing2 = cj.swing2Limit;
    j.posed = true;
    return true;
}

}  // namespace platform::physics_detail
