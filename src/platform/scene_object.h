#pragma once
#include "platform/component.h"
#include "platform/tags.h"
#include "platform/transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class Scene;

/// An object in a scene: a name, a tag, a layer, an active flag, a transform (always its
/// first component) and further components, which it owns.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    std::string name;

    Tag tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = Tag::Get(tag); }
    void SetTag(Tag tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_.name() == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating or deactivating runs OnEnable / OnDisable down the hierarchy; deactivating
    /// stops the sequences owned by the behaviours that become inactive.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    /// The transform as a RectTransform, or nullptr for a non-UI object.
    RectTransform* rectTransform() const;
    Scene& scene() const { return *scene_; }

    /// Adds a component; on an awake, active object it is woken at once (Awake, OnEnable).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// This object and its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    /// Calls the handlers bound to `message` on every behaviour of this object.
    bool SendMessage(std::string_view message);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool destroyQueued() const { return destroyQueued_; }

private:
    friend class Scene;
    friend class Transform;
    SceneObject(Scene& scene, std::string name, bool ui);
    void AttachComponent(std::unique_ptr<Component> c, Behaviour* b, bool update, bool lateUpdate);
    template <class T>
    T* ComponentAs(Component& c) const;

    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Tag tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dormant_ = false;  // built but not yet woken (inside a prefab or scene build)
    bool destroyQueued_ = false;
    int32_t sceneIndex_ = -1;
};

namespace detail {
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
        return false;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    else
        return false;
}
}  // namespace detail

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Behaviour* b = nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>) b = &ref;
    AttachComponent(std::move(owned), b, detail::OverridesUpdate<T>(),
                    detail::OverridesLateUpdate<T>());
    return ref;
}

// A cast compares type names, so the components that cannot be a T are passed over first:
// the object's transform unless T is a transform type, and all but behaviours when T is one.
template <class T>
T* SceneObject::ComponentAs(Component& c) const {
    if (c.destroyQueued()) return nullptr;
    if constexpr (!std::is_base_of_v<T, Transform> && !std::is_base_of_v<Transform, T>)
        if (&c == transform_) return nullptr;
    if constexpr (std::is_base_of_v<Behaviour, T>)
        if (!c.behaviour()) return nullptr;
    return dynamic_cast<T*>(&c);
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(*c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(*c)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(*c)) out.push_back(t);
    for (Transform* child : transform_->children())
        child->sceneObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->sceneObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace platform
