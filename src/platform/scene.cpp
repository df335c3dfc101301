/*
 * Owns a scene's objects and drives their life: creation, activation, per-frame calls and
 * destruction. Activation runs through RefreshActivationRec into ApplyBehaviourState, which calls
 * Awake, queues Start and calls OnEnable or OnDisable; RunStarts works off that queue, and the
 * update passes skip what has not started. Destroy marks and queues, and FlushDestroyQueue does
 * the work. Callbacks can change the scene in the middle of a walk, so loops go by index, removed
 * entries stay as null holes until a flush compacts them, and the queues hold Refs that read null
 * once their target is gone.
 */
#include "platform/scene.h"

#include "platform/assert.h"
#include "platform/engine.h"
#include "platform/registry_list.h"
#include "platform/time.h"

#include <algorithm>

namespace platform {

namespace {
void StopSequencesOf(Behaviour& b) {
    if (Engine* e = Engine::currentOrNull()) e->sequences().StopOwnedBy(b);
}
}  // namespace

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {
    // A wave's deaths, a phase's sinking boxes and their pieces are queued in a few frames:
    // room for them from the start keeps those frames from growing the queues.
    destroyQueue_.reserve(kQueuedDestroys);
    delayed_.reserve(kQueuedDestroys);
}

Scene::~Scene() {
    // Unload is what gives the remaining behaviours their OnDisable and OnDestroy.
    if (liveObjects_ > 0) Unload();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent, bool ui) {
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name), ui));
    SceneObject& obj = *owned;
    // An object made inside a build stays dormant: activation and enable changes call nothing on
    // its behaviours until Wake clears the flag.
    obj.dormant_ = buildDepth_ > 0;
    // Must match the object's slot in objects_, because DeleteTree frees the object through this
    // index.
    obj.sceneIndex_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    ++createdParts_;
    if (parent) obj.transform().SetParent(parent, false);
    return obj;
}

SceneObject* Scene::Find(std::string_view path) {
    // A name without a slash matches an object at any depth. "A/B" needs a root named A and
    // searches for B beneath it; if that fails, the loop goes on to the next root named A.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (!o || o->destroyQueued_ || !o->activeInHierarchy_ || o->name != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->transform().parent()) continue;  // a path starts at a root
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->sceneObject();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) roots.push_back(o.get());
    return roots;
}

// ---- registration and the type index ----

int32_t& Scene::UpdateIndex(Behaviour& b) {
    return b.updateIndex_;
}
int32_t& Scene::LateUpdateIndex(Behaviour& b) {
    return b.lateUpdateIndex_;
}

void Scene::RegisterComponent(Component& c, Behaviour* b, bool update, bool lateUpdate) {
    ++createdParts_;
    // typeid of a reference gives the dynamic type, so a derived component gets its own bucket,
    // apart from its base class.
    std::type_index type = typeid(c);
    auto it = bucketOf_.find(type);
    size_t index;
    if (it == bucketOf_.end()) {
        index = buckets_.size();
        buckets_.push_back(std::make_unique<TypeBucket>(TypeBucket{type, {}}));
        bucketOf_.emplace(type, index);
    } else {
        index = it->second;
    }
    buckets_[index]->items.push_back(&c);
    if (b) {
        b->hasUpdate_ = update;
        b->hasLateUpdate_ = lateUpdate;
        if (update) detail::OrderedAdd(updates_, *b, UpdateIndex);
        if (lateUpdate) detail::OrderedAdd(lateUpdates_, *b, LateUpdateIndex);
    }
}

void Scene::UnregisterComponent(Component& c) {
    auto it = bucketOf_.find(typeid(c));
    if (it != bucketOf_.end()) {
        auto& items = buckets_[it->second]->items;
        auto pos = std::find(items.begin(), items.end(), &c);
        if (pos != items.end()) items.erase(pos);
    }
    if (auto* b = c.behaviour()) {
        // One counter serves both lists, so a behaviour with both Update and LateUpdate adds two
        // holes.
        if (detail::OrderedRemove(updates_, *b, UpdateIndex)) ++updateHoles_;
        if (detail::OrderedRemove(lateUpdates_, *b, LateUpdateIndex)) ++updateHoles_;
    }
}

std::vector<int8_t>& Scene::MatchesFor(std::type_index query) {
    auto& m = matches_[query];
    // Buckets added since the last call for this query get -1; the earlier entries keep their
    // values.
    if (m.size() < buckets_.size()) m.resize(buckets_.size(), -1);
    return m;
}

// ---- activation ----

void Scene::ApplyBehaviourState(Behaviour& b, bool objectActive) {
    if (objectActive && !b.awoken_) {
        // Set before the call, so an Awake that changes its own active or enabled state and
        // re-enters here does not run twice.
        b.awoken_ = true;
        b.Awake();
        objectActive = b.sceneObject().activeInHierarchy_;  // Awake may deactivate its object
    }
    bool want = objectActive && b.enabled_;
    // Such a nested call may already have applied the wanted state, and then nothing is left to
    // do.
    if (want == b.activeAndEnabled_) return;
    b.activeAndEnabled_ = want;
    if (want) {
        // Switching off and on before RunStarts queues Start only once. A behaviour that is off
        // when RunStarts reaches it leaves the queue and is queued again at its next enable.
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.push_back(Ref<Behaviour>(&b));
        }
        b.OnEnable();
    } else {
        b.OnDisable();
    }
}

void Scene::NotifyEnabledChanged(Behaviour& b) {
    SceneObject& obj = b.sceneObject();
    if (obj.dormant_) return;
    ApplyBehaviourState(b, obj.activeInHierarchy_);
}

void Scene::RefreshActivation(SceneObject& obj) {
    Transform* p = obj.transform().parent();
    RefreshActivationRec(obj, p ? p->sceneObject().activeInHierarchy_ : true);
}

void Scene::RefreshActivationRec(SceneObject& obj, bool parentActive) {
    bool active = parentActive && obj.activeSelf_;
    bool was = obj.activeInHierarchy_;
    obj.activeInHierarchy_ = active;
    if (!obj.dormant_) {
        // index loops: a callback may add components or children
        for (size_t i = 0; i < obj.components_.size(); ++i) {
            auto* b = obj.components_[i]->behaviour();
            if (!b) continue;
            // Sequences stop when the object goes inactive; disabling a single behaviour through
            // NotifyEnabledChanged does not stop them.
            if (was && !active && b->sequenceCount_ > 0) StopSequencesOf(*b);
            // Reads the member rather than the local, since an earlier callback in this loop may
            // have switched the object.
            ApplyBehaviourState(*b, obj.activeInHierarchy_);
        }
    }
    auto& kids = obj.transform().children_;
    for (size_t i = 0; i < kids.size(); ++i)
        RefreshActivationRec(kids[i]->sceneObject(), obj.activeInHierarchy_);
}

void Scene::Wake(SceneObject& root) {
    struct Undormant {
        static void Run(SceneObject& o) {
            o.dormant_ = false;
            for (Transform* c : o.transform().children()) Run(c->sceneObject());
        }
    };
    if (!root.dormant_) return;
    // The whole tree loses the flag before the first callback, so state changes an Awake makes to
    // a child take effect at once.
    Undormant::Run(root);
    RefreshActivation(root);
}

void Scene::WakeAll() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        // Wake covers the descendants, so roots are enough, and a parent's components are handled
        // before those of its children.
        if (o && o->dormant_ && !o->transform().parent()) Wake(*o);
    }
}

// ---- destruction ----

void Scene::Destroy(Object& target, float delay) {
    if (delay > 0) {
        // The target is not marked yet and lives on normally. With a delay of 2 at time 10 it is
        // due at the first flush whose scaled time is 12 or more.
        delayed_.push_back({Ref<Object>(&target), Time::timeAsDouble() + delay});
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        // This also catches a child of a queued object, as MarkDestroyQueued has marked the whole
        // tree.
        if (o->destroyQueued_) return;
        MarkDestroyQueued(*o);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->destroyQueued_) return;
        if (c == &c->sceneObject().transform()) {
            Log::Error("Destroy: the transform of '{}' cannot be removed; destroy the object",
                       c->name());
            return;
        }
        c->destroyQueued_ = true;
    }
    destroyQueue_.push_back(Ref<Object>(&target));
}

void Scene::MarkDestroyQueued(SceneObject& obj) {
    // The mark works at once for Find and RunStarts, which skip marked objects and behaviours;
    // Update and LateUpdate go on until the flush.
    obj.destroyQueued_ = true;
    for (auto& c : obj.components_) c->destroyQueued_ = true;
    for (Transform* t : obj.transform().children()) MarkDestroyQueued(t->sceneObject());
}

void Scene::DestroyImmediate(Object& target) {
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c == &c->sceneObject().transform()) {
            Log::Error("DestroyImmediate: the transform of '{}' cannot be removed", c->name());
            return;
        }
        DestroyComponentNow(*c);
    }
}

void Scene::DisableTree(SceneObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        auto* b = obj.components_[i]->behaviour();
        if (!b) continue;
        if (b->sequenceCount_ > 0) StopSequencesOf(*b);
        if (b->activeAndEnabled_) {
            // Cleared first, so a nested teardown from inside OnDisable does not call it again.
            b->activeAndEnabled_ = false;
            b->OnDisable();
        }
    }
    auto& kids = obj.transform().children_;
    for (size_t i = 0; i < kids.size(); ++i) DisableTree(kids[i]->sceneObject());
}

void Scene::CallOnDestroyTree(SceneObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        auto* b = obj.components_[i]->behaviour();
        // A behaviour that never had Awake gets no OnDestroy, and clearing the flag before the
        // call limits it to one.
        if (b && b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
            // OnDestroy may have started a sequence after DisableTree stopped the earlier ones.
            if (b->sequenceCount_ > 0) StopSequencesOf(*b);
        }
    }
    auto& kids = obj.transform().children_;
    for (size_t i = 0; i < kids.size(); ++i) CallOnDestroyTree(kids[i]->sceneObject());
}

void Scene::DeleteTree(SceneObject& obj) {
    Transform& t = obj.transform();
    // Children are unlinked and deleted before their parent, so none keeps a pointer to a freed
    // transform.
    while (!t.children_.empty()) {
        Transform* child = t.children_.back();
        t.children_.pop_back();
        child->parent_ = nullptr;
        DeleteTree(child->sceneObject());
    }
    // Both passes run while the components are still whole: UnregisterComponent finds the bucket
    // by dynamic type, which a base class destructor would no longer see.
    for (auto& c : obj.components_) c->OnDetached();
    for (auto& c : obj.components_) UnregisterComponent(*c);
    // Read before the reset frees the object. The empty slot stays, so a loop running over
    // objects_ keeps its position.
    int32_t index = obj.sceneIndex_;
    --liveObjects_;
    ++objectHoles_;
    objects_[index].reset();  // deletes the object and its components
}

void Scene::DestroyObjectNow(SceneObject& obj) {
    MarkDestroyQueued(obj);
    Ref<SceneObject> keep(&obj);
    // The whole tree is disabled before the first OnDestroy, and memory is freed last, so
    // callbacks can still reach their siblings and parents.
    DisableTree(obj);
    CallOnDestroyTree(obj);
    if (!keep) return;  // a callback destroyed it already
    // Looked up after the callbacks, since one of them may have moved the object to another
    // parent.
    if (Transform* p = obj.transform().parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform()), sib.end());
        obj.transform().parent_ = nullptr;
    }
    DeleteTree(obj);
}

void Scene::DestroyComponentNow(Component& c) {
    c.destroyQueued_ = true;
    Ref<Component> keep(&c);
    if (auto* b = c.behaviour()) {
        if (b->sequenceCount_ > 0) StopSequencesOf(*b);
        if (b->activeAndEnabled_) {
            b->activeAndEnabled_ = false;
            b->OnDisable();
        }
        // OnDisable may itself have destroyed the component, so keep is tested before b is touched
        // again.
        if (keep && b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
    }
    if (!keep) return;
    c.OnDetached();
    UnregisterComponent(c);
    auto& comps = c.sceneObject().components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            // The erase invalidates the iterator, so the loop must end here.
            comps.erase(it);
            break;
        }
}

void Scene::FlushDestroyQueue(double scaledTime) {
    if (!delayed_.empty()) {
        for (size_t i = 0; i < delayed_.size();) {
            if (delayed_[i].at <= scaledTime) {
                // Copied out because the erase removes the entry. The index stays put, as the next
                // entry has moved into this slot.
                Ref<Object> target = delayed_[i].target;
                delayed_.erase(delayed_.begin() + static_cast<long>(i));
                if (Object* o = target.get()) Destroy(*o);
            } else {
                ++i;
            }
        }
    }
    // The size is read on each pass, so whatever the callbacks queue for destruction is handled in
    // this same flush.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i].get();
        // Null when the target already went, for example a component whose object stood earlier in
        // the queue.
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyObjectNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    destroyQueue_.clear();

    // Compacts once the holes exceed 64 or a quarter of the list: 100 entries wait for 26 holes,
    // 1000 entries for 65. The object list below follows the same rule.
    if (updateHoles_ > 64 || (updateHoles_ > 0 && updateHoles_ * 4 > updates_.size())) {
        detail::CompactOrdered(updates_, UpdateIndex);
        detail::CompactOrdered(lateUpdates_, LateUpdateIndex);
        updateHoles_ = 0;
    }
    if (objectHoles_ > 64 || (objectHoles_ > 0 && objectHoles_ * 4 > objects_.size())) {
        size_t w = 0;
        for (size_t r = 0; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            // Survivors slide down in order and take their new slot number. Before the first hole
            // w equals r, and moving a unique_ptr onto itself leaves it unchanged.
            objects_[r]->sceneIndex_ = static_cast<int32_t>(w);
            objects_[w++] = std::move(objects_[r]);
        }
        objects_.resize(w);
        objectHoles_ = 0;
    }
}

void Scene::Unload() {
    unloading_ = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        // Descendants go with their root.
        if (o && !o->transform().parent()) DestroyObjectNow(*o);
    }
    // objects re-parented or created by OnDestroy handlers
    for (size_t i = 0; i < objects_.size(); ++i)
        if (SceneObject* o = objects_[i].get())
            DestroyObjectNow(o->transform().root().sceneObject());
    objects_.clear();
    updates_.clear();
    lateUpdates_.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    delayed_.clear();
    liveObjects_ = 0;
    objectHoles_ = updateHoles_ = 0;
    unloading_ = false;
}

void Scene::SendApplicationQuit() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (!o || !o->activeInHierarchy_) continue;
        // Being awoken is enough here: a disabled behaviour on an active object is told too.
        for (size_t k = 0; k < o->components_.size(); ++k)
            if (auto* b = o->components_[k]->behaviour())
                if (b->awoken_) b->OnApplicationQuit();
    }
}

// ---- the per-frame calls ----

void Scene::RunStarts() {
    // The size is read on each pass, so a behaviour first enabled by another's Start gets its own
    // Start in this same call.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->activeAndEnabled_ && !b->started_ && !b->destroyQueued_) {
            // Set before the call, so a Start that switches its behaviour off and on does not
            // queue it again.
            b->started_ = true;
            b->Start();
        }
    }
    startQueue_.clear();
}

void Scene::RunUpdates() {
    // The count is taken once, so entries added beyond it during the pass wait for the next one.
    // Indexing stays valid if the list grows and moves its storage.
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        Behaviour* b = updates_[i];
        if (b && b->activeAndEnabled_ && b->started_) b->Update();
    }
}

void Scene::RunLateUpdates() {
    for (size_t i = 0, n = lateUpdates_.size(); i < n; ++i) {
        Behaviour* b = lateUpdates_[i];
        // A behaviour first enabled during this frame's updates has had no Start yet, so it is
        // passed over.
        if (b && b->activeAndEnabled_ && b->started_) b->LateUpdate();
    }
}

}  // namespace platform
