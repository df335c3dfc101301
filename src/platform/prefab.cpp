/*
 * Builds object trees from prefabs and passes destroy requests to the active scene. The
 * Instantiate forms all go through Place, which builds the tree, attaches it, sets its placement
 * and wakes it last, so lifecycle calls see the final placement.
 */
#include "platform/prefab.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {

const std::string& Prefab::name() const {
    static const std::string none;
    // A static empty string, because the result is a reference and must outlive the call.
    return impl_ ? impl_->name : none;
}

SceneObject& Prefab::Build(Scene& scene) const {
    scene.BeginBuild();
    SceneObject& root = impl_->build(scene);
    scene.EndBuild();
    return root;
}

namespace {
SceneObject* Place(const Prefab& prefab, Transform* parent, const vec3* pos, const quat* rot) {
    if (!prefab) {
        Log::Error("Instantiate: empty prefab");
        return nullptr;
    }
    Scene& scene = Engine::current().scene();
    SceneObject& root = prefab.Build(scene);
    // Attached first: position and rotation are world values, and attaching later with the local
    // placement kept would shift them.
    if (parent) root.transform().SetParent(parent, false);
    if (pos) root.transform().SetPosition(*pos);
    if (rot) root.transform().SetRotation(*rot);
    scene.Wake(root);
    return &root;
}
}  // namespace

SceneObject* Instantiate(const Prefab& prefab) {
    return Place(prefab, nullptr, nullptr, nullptr);
}

SceneObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Place(prefab, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const Prefab& prefab, vec3 position, quat rotation, Transform* parent) {
    return Place(prefab, parent, &position, &rotation);
}

void Destroy(Object* target, float delay) {
    if (!target) return;
    Engine::current().scene().Destroy(*target, delay);
}

void DestroyImmediate(Object* target) {
    if (!target) return;
    Engine::current().scene().DestroyImmediate(*target);
}

}  // namespace platform
