/*
 * Keeps a renderer's material slots, its hit flash and its listing in the render world. The slots
 * live in two parallel vectors, the material and a flag saying whether it is this renderer's own
 * clone, and the two must keep the same length. A slot stays shared until material() or
 * materials() is called. OnEnable registers with the current engine, while disabling, detaching
 * and destruction go through the stored world_ pointer.
 */
#include "platform/render/renderer.h"

#include "platform/engine.h"
#include "platform/render/render_world.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace platform {

Renderer::~Renderer() {
    if (world_) world_->Unregister(*this);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(0);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = 0;
    }
}

void Renderer::InstanceSlot(size_t slot) {
    // The setters clear this flag, so the next call after one clones again from the new shared
    // material.
    if (instanced_[slot]) return;
    const std::shared_ptr<Material>& shared = materials_[slot];
    materials_[slot] = shared ? shared->Clone() : Material::Create("Default (Instance)", Color());
    instanced_[slot] = 1;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (materials_.empty()) {
        // InstanceSlot indexes the slot, so an empty one must exist first; its null material
        // becomes the default instance.
        materials_.emplace_back();
        instanced_.push_back(0);
    }
    InstanceSlot(0);
    return materials_[0];
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), 0);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) InstanceSlot(i);
    return materials_;
}

bool Renderer::isMaterialInstance(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < instanced_.size() && instanced_[slot] != 0;
}

void Renderer::Flash(Color color, float seconds) {
    flashColor_ = color;
    // A negative duration counts as zero. A flash of 0.5 s begun at time 12 ends at 12.5, and
    // flashAmount() is already 0 at that moment.
    flashEnd_ = Time::timeAsDouble() + (seconds > 0 ? seconds : 0);
}

float Renderer::flashAmount() const {
    return Time::timeAsDouble() < flashEnd_ ? 1.f : 0.f;
}

void FlashInChildren(SceneObject& root, Color color, float seconds) {
    for (const auto& c : root.components())
        if (auto* r = dynamic_cast<Renderer*>(c.get())) r->Flash(color, seconds);
    for (Transform* child : root.transform().children())
        FlashInChildren(child->sceneObject(), color, seconds);
}

void Renderer::OnEnable() {
    if (Engine* e = Engine::currentOrNull()) e->render().Register(*this);
}

void Renderer::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Renderer::OnDetached() {
    if (world_) world_->Unregister(*this);
}

}  // namespace platform
