#pragma once
// The renderer of a body whose limbs are child transforms (a character, an enemy): one set of
// materials for the whole body, drawn as primitive parts that each follow a limb ("bone"). The
// animator and the ragdoll move the limbs; the parts follow wherever they go, so putting a
// material on this one renderer recolours the whole body.
#include "platform/object.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <vector>

namespace platform {

class Transform;

/// One primitive of a body, placed in its bone's local frame.
struct SkinnedPart {
    Ref<Transform> bone;
    Mesh mesh = Mesh::Cube;
    /// Placement of the mesh in the bone's local frame.
    mat4 offset{1};
};

class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}

    /// Drawn at this renderer's own transform as well, when not None.
    Mesh mesh = Mesh::None;

    /// Adds a part following `bone`, placed in its local frame.
    void AddPart(Transform& bone, Mesh mesh, vec3 localPosition = vec3(0),
                 quat localRotation = Identity(), vec3 localScale = vec3(1));
    const std::vector<SkinnedPart>& parts() const { return parts_; }
    void ClearParts() { parts_.clear(); }

private:
    std::vector<SkinnedPart> parts_;
};

}  // namespace platform
