/*
 * Builds scene objects around a transform that is attached first, and routes later changes to the
 * scene and the components. AttachComponent is the shared path for the transform and for
 * AddComponent: it links, stores, registers and then perhaps enables.
 */
#include "platform/scene_object.h"

#include "platform/scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string n, bool ui)
    : name(std::move(n)), scene_(&scene) {
    std::unique_ptr<Transform> t =
        ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    transform_ = t.get();
    AttachComponent(std::move(t), nullptr, false, false);
}

SceneObject::~SceneObject() = default;

RectTransform* SceneObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform_);
}

void SceneObject::SetLayer(int layer) {
    // An unchanged layer returns early, so components hear of real changes only.
    if (layer == layer_) return;
    layer_ = layer;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->RefreshActivation(*this);
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c, Behaviour* b, bool update,
                                  bool lateUpdate) {
    Component& comp = *c;
    comp.object_ = this;
    comp.behaviour_ = b;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(comp, b, update, lateUpdate);
    comp.OnAttached();
    // Dormant objects skip this, leaving the first enable to Wake.
    if (b && !dormant_ && activeInHierarchy_) scene_->NotifyEnabledChanged(*b);
}

bool SceneObject::SendMessage(std::string_view message) {
    bool any = false;
    Ref<SceneObject> self(this);  // a handler may destroy this object at once
    // Looping by index, with the size read again, survives handlers that add components.
    // ReceiveMessage stands left of the || so that an earlier hit can't short-circuit it away.
    for (size_t i = 0; self && i < components_.size(); ++i)
        if (Behaviour* b = components_[i]->behaviour())
            if (!b->destroyQueued()) any = b->ReceiveMessage(message) || any;
    return any;
}

}  // namespace platform
