/*
 * Stores each body part with its bone reference and one matrix composed from position, rotation
 * and scale.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include "platform/transform.h"

namespace platform {

void SkinnedMeshRenderer::AddPart(Transform& bone, Mesh m, vec3 localPosition, quat localRotation,
                                  vec3 localScale) {
    parts_.push_back({Ref<Transform>(bone), m, TRS(localPosition, localRotation, localScale)});
}

}  // namespace platform
