#pragma once
#include "platform/scene_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

/// A scene owns its objects. It keeps the per-frame lists of behaviours in creation order,
/// the queue of Start calls, the destroy queue and a per-type index of components for
/// scene-wide finds.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    /// A new object with a Transform (or a RectTransform for `ui`), under `parent` if given.
    /// Inside a build (BeginBuild/EndBuild) it stays dormant until Wake.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr, bool ui = false);
    SceneObject& CreateUIObject(std::string name, Transform* parent = nullptr) {
        return CreateObject(std::move(name), parent, true);
    }

    /// The first component of type T (or derived from T) on an active object, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    /// The first active object with that name, or a path "root/child/...".
    SceneObject* Find(std::string_view nameOrPath);
    std::vector<SceneObject*> GetRootObjects() const;
    size_t objectCount() const { return liveObjects_; }
    /// Objects and components created in this scene so far (benchmarks tell the frames that
    /// create from the rest).
    uint64_t createdCount() const { return createdParts_; }

    /// Objects created between BeginBuild and EndBuild are dormant: no lifecycle call runs
    /// until Wake, so builders can set fields first. Builds nest.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild() { --buildDepth_; }
    bool building() const { return buildDepth_ > 0; }
    /// Wakes a dormant tree: Awake and OnEnable on each component of each active object.
    void Wake(SceneObject& root);
    /// Wakes every dormant root (after a scene build).
    void WakeAll();

    /// Queues an object or component for destruction at the end of the frame, or after
    /// `delay` seconds of scaled time.
    void Destroy(Object& target, float delay = 0);
    /// Destroys at once, running OnDisable and OnDestroy.
    void DestroyImmediate(Object& target);

    // Frame pieces, called by the engine in its fixed order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    /// End of frame: due delayed destructions are queued, then the queue is flushed.
    void FlushDestroyQueue(double scaledTime);
    /// Tears everything down (OnDisable, OnDestroy), as when the scene is unloaded.
    void Unload();
    /// Calls OnApplicationQuit on every behaviour.
    void SendApplicationQuit();

    // Engine-internal bookkeeping.
    void RefreshActivation(SceneObject& obj);
    void NotifyEnabledChanged(Behaviour& b);
    void RegisterComponent(Component& c, Behaviour* b, bool update, bool lateUpdate);

private:
    static int32_t& UpdateIndex(Behaviour& b);
    static int32_t& LateUpdateIndex(Behaviour& b);
    struct TypeBucket {
        std::type_index type;
        std::vector<Component*> items;
    };
    void RefreshActivationRec(SceneObject& obj, bool parentActive);
    void ApplyBehaviourState(Behaviour& b, bool objectActive);
    void AwakeObject(SceneObject& obj);
    void DestroyObjectNow(SceneObject& obj);
    /// Marks the object, its components and its whole subtree as going.
    static void MarkDestroyQueued(SceneObject& obj);
    void DestroyComponentNow(Component& c);
    void DisableTree(SceneObject& obj);
    void CallOnDestroyTree(SceneObject& obj);
    void DeleteTree(SceneObject& obj);
    void UnregisterComponent(Component& c);
    std::vector<int8_t>& MatchesFor(std::type_index query);
    template <class T>
    bool BucketMatches(std::vector<int8_t>& m, size_t i);

    int buildIndex_;
    std::string name_;
    int buildDepth_ = 0;
    bool unloading_ = false;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; holes until compacted
    size_t liveObjects_ = 0;
    uint64_t createdParts_ = 0;
    size_t objectHoles_ = 0;
    std::vector<Behaviour*> updates_;
    std::vector<Behaviour*> lateUpdates_;
    size_t updateHoles_ = 0;
    std::vector<Ref<Behaviour>> startQueue_;
    static constexpr size_t kQueuedDestroys = 512;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed {
        Ref<Object> target;
        double at;
    };
    std::vector<Delayed> delayed_;
    double pendingDelayBase_ = 0;

    std::vector<std::unique_ptr<TypeBucket>> buckets_;
    std::unordered_map<std::type_index, size_t> bucketOf_;
    std::unordered_map<std::type_index, std::vector<int8_t>> matches_;
};

template <class T>
bool Scene::BucketMatches(std::vector<int8_t>& m, size_t i) {
    if (m[i] == 0) return false;
    auto& items = buckets_[i]->items;
    if (items.empty()) return false;
    if (m[i] < 0) m[i] = dynamic_cast<T*>(items.front()) ? 1 : 0;
    return m[i] == 1;
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) {
    auto& m = MatchesFor(typeid(T));
    for (size_t i = 0; i < buckets_.size(); ++i) {
        if (!BucketMatches<T>(m, i)) continue;
        for (Component* c : buckets_[i]->items)
            if (!c->destroyQueued() && (includeInactive || c->sceneObject().activeInHierarchy()))
                return dynamic_cast<T*>(c);
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    auto& m = MatchesFor(typeid(T));
    for (size_t i = 0; i < buckets_.size(); ++i) {
        if (!BucketMatches<T>(m, i)) continue;
        for (Component* c : buckets_[i]->items)
            if (!c->destroyQueued() && (includeInactive || c->sceneObject().activeInHierarchy()))
                out.push_back(dynamic_cast<T*>(c));
    }
    return out;
}

}  // namespace platform
