#pragma once
// Templates are Prefabs: a named function that builds a fresh object tree with its internal
// references wired. Instantiate builds the tree dormant, places it, then wakes it.
#include "platform/math.h"
#include "platform/scene.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Prefab {
public:
    /// Builds the tree in `scene` and returns its root. Runs inside a build, so no lifecycle
    /// call happens until the tree is woken.
    using Builder = std::function<SceneObject&(Scene& scene)>;

    Prefab() = default;
    Prefab(std::string name, Builder build)
        : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(build)})) {}

    explicit operator bool() const { return impl_ != nullptr; }
    const std::string& name() const;
    /// The dormant tree (Instantiate wakes it).
    SceneObject& Build(Scene& scene) const;
    friend bool operator==(const Prefab& a, const Prefab& b) { return a.impl_ == b.impl_; }

private:
    struct Impl {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Impl> impl_;
};

/// A copy of `prefab` with its own placement, a root of the active scene.
SceneObject* Instantiate(const Prefab& prefab);
/// A copy under `parent`, keeping the prefab's local placement.
SceneObject* Instantiate(const Prefab& prefab, Transform* parent);
/// A copy at a world position and rotation, optionally under `parent`.
SceneObject* Instantiate(const Prefab& prefab, vec3 position, quat rotation,
                         Transform* parent = nullptr);

/// The component T on the copy's root (nullptr when the prefab is empty or lacks it).
template <class T>
T* Instantiate(const Prefab& prefab, vec3 position, quat rotation, Transform* parent = nullptr) {
    SceneObject* o = Instantiate(prefab, position, rotation, parent);
    return o ? o->GetComponent<T>() : nullptr;
}
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    SceneObject* o = parent ? Instantiate(prefab, parent) : Instantiate(prefab);
    return o ? o->GetComponent<T>() : nullptr;
}

/// Destroys at the end of the frame (or after `delay` seconds of scaled time).
/// Null targets are ignored.
void Destroy(Object* target, float delay = 0);
inline void Destroy(Object& target, float delay = 0) {
    Destroy(&target, delay);
}
template <class T>
void Destroy(const Ref<T>& target, float delay = 0) {
    Destroy(static_cast<Object*>(target.get()), delay);
}
/// Destroys at once.
void DestroyImmediate(Object* target);
template <class T>
void DestroyImmediate(const Ref<T>& target) {
    DestroyImmediate(static_cast<Object*>(target.get()));
}

}  // namespace platform
