#pragma once
// Components live on scene objects. A Behaviour is a component with an enabled flag and the
// lifecycle calls; game code derives from Behaviour and overrides the calls it needs
// (overrides must be public: the engine only lists a behaviour for a per-frame call it overrides).
#include "platform/object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;
class Scene;
class Transform;
class Collider;
class Behaviour;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    /// The name of the component's scene object.
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// True once Destroy has been asked for this component or its object.
    bool destroyQueued() const { return destroyQueued_; }
    /// This component as a behaviour, or null (known from its attachment, without a cast).
    Behaviour* behaviour() const { return behaviour_; }

protected:
    /// Engine hooks for built-in components: right after the component is added to its object,
    /// and right before it is destroyed. Game code uses the lifecycle calls instead.
    virtual void OnAttached() {}
    virtual void OnDetached() {}
    /// The object's layer changed (physics re-files its colliders).
    virtual void OnLayerChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    Behaviour* behaviour_ = nullptr;
    bool destroyQueued_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// The object is active in the hierarchy and this behaviour is enabled.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Lifecycle, in the order the engine calls them (see Engine::Step).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    /// Trigger contacts, delivered after the physics step that found them.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    /// Binds a handler to a message name (animation events, SendMessage).
    void BindMessage(std::string name, std::function<void()> handler);
    /// Runs the handlers bound to `name`; false when there is none.
    bool ReceiveMessage(std::string_view name);

private:
    friend class SceneObject;
    friend class Scene;
    friend class SequenceScheduler;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool hasUpdate_ = false;
    bool hasLateUpdate_ = false;
    int32_t updateIndex_ = -1;
    int32_t lateUpdateIndex_ = -1;
    uint32_t sequenceCount_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

}  // namespace platform
