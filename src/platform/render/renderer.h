#pragma once
// The common part of everything drawn from a scene object: materials (shared or instanced),
// the shadow flag and the hit flash. An enabled renderer on an active object is listed in the
// RenderWorld from OnEnable to OnDisable, so the front end never walks the scene.
#include "platform/component.h"
#include "platform/render/material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class RenderWorld;
class SceneObject;

enum class RendererKind : uint8_t { Mesh, SkinnedMesh, Line };

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    /// Throws a blob shadow on the ground under the model (the contact shadow).
    bool castShadows = true;

    /// The material of slot 0 (after material() it is the instance), or null.
    const std::shared_ptr<Material>& sharedMaterial() const;
    /// Puts a shared material in slot 0; an instance made by material() is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own instance of slot 0, cloned from the shared material on first use
    /// (a plain white one when there is none); later calls return the same instance.
    const std::shared_ptr<Material>& material();

    /// Every slot; the front end draws the mesh once per slot, in order.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// Every slot as an instance of this renderer (cloned on first use, as material()).
    const std::vector<std::shared_ptr<Material>>& materials();
    int materialCount() const { return static_cast<int>(materials_.size()); }
    /// Slot `slot` holds an instance made by material() or materials().
    bool isMaterialInstance(int slot = 0) const;

    /// Tints the whole model with `color` for `seconds` of scaled time (the hit flash);
    /// a new flash replaces a running one.
    void Flash(Color color, float seconds);
    /// 1 while a flash runs, else 0.
    float flashAmount() const;
    Color flashColor() const { return flashColor_; }

    RendererKind kind() const { return kind_; }
    /// Listed in the render world (enabled on an active object).
    bool isRegistered() const { return worldIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Renderer(RendererKind kind) : kind_(kind) {}
    void OnDetached() override;

private:
    friend class RenderWorld;
    void InstanceSlot(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<uint8_t> instanced_;
    double flashEnd_ = -1;
    Color flashColor_ = Color::White();
    RendererKind kind_;
    RenderWorld* world_ = nullptr;
    int32_t worldIndex_ = -1;
};

/// Flashes every renderer on `root` and its descendants (a whole model: a box and its pieces).
void FlashInChildren(SceneObject& root, Color color, float seconds);

}  // namespace platform
