// Trigger contacts. After each step the overlapping pairs with a trigger on either side are read
// from Bullet's contact manifolds and compared with the pairs of the step before; the changes
// become enter and exit events, delivered by DispatchContacts outside of any Bullet call.
//
// A pair that ends because a collider unregisters (disabled, its object deactivated, removed,
// destroyed) gets its exit at once in the event queue. For a collider that is being destroyed
// the queue is delivered right away for the events that name it, since it is the last moment
// at which it can be handed to a handler.
#include "platform/physics/bullet_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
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
        auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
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

void BulletWorld::CollectPairs() {
    found_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (((o0->getUserIndex3() | o1->getUserIndex3()) & kTrigger) == 0) continue;
        const bool compound =
            o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;
            int32_t a = ColliderSlotOf(o0, pt.m_index0);
            int32_t b = ColliderSlotOf(o1, pt.m_index1);
            if (a < 0 || b < 0 || a == b) continue;
            const ColliderEntry& ea = colliders_[a];
            const ColliderEntry& eb = colliders_[b];
            if ((layerMatrix_[ea.layer] & (1u << eb.layer)) == 0) continue;
            if (ea.serial > eb.serial) std::swap(a, b);
            found_.push_back({PairKey(ea.serial, eb.serial), a, b});
            if (!compound) break;
        }
    }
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
