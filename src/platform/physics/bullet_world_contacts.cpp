// Trigger contacts. During each step, the broadphase pairs with a trigger on either side are
// tested for touching part by part (Bullet makes no contact points for them); after it, the pairs
// found are compared with those of the step before, and the changes become enter and exit
// events, delivered by DispatchContacts outside of any Bullet call.
//
// A pair that ends because a collider unregisters (disabled, its object deactivated, removed,
// destroyed) gets its exit at once in the event queue. For a collider that is being destroyed
// the queue is delivered right away for the events that name it, since it is the last moment
// at which it can be handed to a handler.
#include "platform/physics/bullet_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_overlap.h"
#include "platform/scene_object.h"

#include <algorithm>

namespace platform::physics_detail {

namespace {

uint64_t PairKey(uint32_t serialA, uint32_t serialB) {
    return (static_cast<uint64_t>(std::min(serialA, serialB)) << 32) | std::max(serialA, serialB);
}

/// Trigger calls go to every behaviour of the object, enabled or not (a disabled behaviour may
/// want to enable itself on a contact), but not to an inactive object or a dying behaviour.
void DeliverToObject(SceneObject& o, Collider& other, bool enter) {
    if (!o.activeInHierarchy() || Dying(o)) return;
    Ref<SceneObject> keep(o);
    Ref<Collider> otherRef(other);
    for (size_t i = 0; i < o.components().size(); ++i) {
        auto* b = o.components()[i]->behaviour();
        if (!b || b->destroyQueued()) continue;
        if (enter)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerExit(other);
        if (!keep || !otherRef) return;  // destroyed at once by the handler
    }
}

/// The collider's own object, then the object holding its body when that is another one.
void DeliverToSide(Collider& self, Collider& other, bool enter) {
    SceneObject& own = self.sceneObject();
    RigidBody* body = self.attachedRigidbody();
    Ref<SceneObject> bodyObject(body && &body->sceneObject() != &own ? &body->sceneObject()
                                                                     : nullptr);
    Ref<Collider> selfRef(self), otherRef(other);
    DeliverToObject(own, other, enter);
    if (bodyObject && selfRef && otherRef) DeliverToObject(*bodyObject, other, enter);
}

}  // namespace

bool Dying(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->sceneObject().destroyQueued()) return true;
    return false;
}

size_t BulletWorld::AddParts(const btCollisionObject& o) {
    const int kind = o.getUserIndex3();
    if (kind == kTrigger || kind == kStaticSolid) {
        parts_.push_back({o.getUserIndex(), o.getCollisionShape(), o.getWorldTransform()});
        return 1;
    }
    if (kind != kKinematicSolid && kind != kDynamicSolid) return 0;
    const BodyEntry& b = bodies_[o.getUserIndex()];
    const btCollisionShape* shape = o.getCollisionShape();
    if (!shape->isCompound()) {
        if (b.solids.size() != 1) return 0;
        parts_.push_back({b.solids[0], shape, o.getWorldTransform()});
        return 1;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int n = std::min(compound->getNumChildShapes(), static_cast<int>(b.solids.size()));
    for (int i = 0; i < n; ++i)
        parts_.push_back({b.solids[i], compound->getChildShape(i),
                          o.getWorldTransform() * compound->getChildTransform(i)});
    return static_cast<size_t>(n);
}

void BulletWorld::NoteTriggerPair(const btCollisionObject& o0, const btCollisionObject& o1) {
    parts_.clear();
    const size_t n0 = AddParts(o0);
    const size_t n = n0 + AddParts(o1);
    for (size_t i = 0; i < n0; ++i) {
        for (size_t j = n0; j < n; ++j) {
            int32_t a = parts_[i].slot, b = parts_[j].slot;
            if (a < 0 || b < 0 || a == b) continue;
            const ColliderEntry& ea = colliders_[a];
            const ColliderEntry& eb = colliders_[b];
            if ((layerMatrix_[ea.layer] & (1u << eb.layer)) == 0) continue;
            if (!ShapesTouch(*parts_[i].shape, parts_[i].pose, *parts_[j].shape, parts_[j].pose))
                continue;
            if (ea.serial > eb.serial) std::swap(a, b);
            found_.push_back({PairKey(ea.serial, eb.serial), a, b});
        }
    }
}

void BulletWorld::CollectPairs() {
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());
    // Merge the two sorted lists: only in the old one = exit, only in the new one = enter.
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
            const Pair& p = pairs_[i++];
            events_.push_back({colliders_[p.a].collider, colliders_[p.b].collider, false, false});
        } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
            const Pair& p = found_[j++];
            events_.push_back({colliders_[p.a].collider, colliders_[p.b].collider, true, false});
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(found_);
}

void BulletWorld::DropPairsOf(int32_t slot) {
    auto ends = [slot](const Pair& p) { return p.a == slot || p.b == slot; };
    for (const Pair& p : pairs_)
        if (ends(p))
            events_.push_back({colliders_[p.a].collider, colliders_[p.b].collider, false, false});
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), ends), pairs_.end());
}

void BulletWorld::Deliver(const ContactEvent& e) {
    if (unloading_) return;
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    DeliverToSide(*a, *b, e.enter);
    a = e.a.get();
    b = e.b.get();
    if (a && b) DeliverToSide(*b, *a, e.enter);
}

void BulletWorld::DeliverPendingFor(const Collider& dying) {
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].done) continue;
        if (events_[i].a.get() != &dying && events_[i].b.get() != &dying) continue;
        events_[i].done = true;
        ContactEvent e = events_[i];  // handlers may queue more events
        Deliver(e);
    }
}

void BulletWorld::DispatchContacts() {
    if (dispatching_) return;
    dispatching_ = true;
    // Index loop: handlers may queue exits (a collider disabled) that go out in this round.
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].done) continue;
        events_[i].done = true;
        ContactEvent e = events_[i];
        Deliver(e);
    }
    events_.clear();
    dispatching_ = false;
}

}  // namespace platform::physics_detail
