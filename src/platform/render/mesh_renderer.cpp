/*
 * Builds a mesh renderer, setting a material only when one was given.
 */
#include "platform/render/mesh_renderer.h"

namespace platform {

MeshRenderer::MeshRenderer(Mesh m, std::shared_ptr<Material> material)
    : Renderer(RendererKind::Mesh), mesh(m) {
    if (material) SetSharedMaterial(std::move(material));
}

}  // namespace platform
