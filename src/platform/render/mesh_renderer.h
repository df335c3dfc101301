#pragma once
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <memory>

namespace platform {

/// Draws one primitive mesh at its object's transform.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    explicit MeshRenderer(Mesh mesh, std::shared_ptr<Material> material = nullptr);

    Mesh mesh = Mesh::Cube;
};

}  // namespace platform
