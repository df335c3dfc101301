#pragma once
// Small helpers for the toy models every prefab is made of: empty nodes and primitive parts.
#include "platform/core.h"
#include "platform/render/mesh.h"

#include <memory>
#include <string>

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace content {

/// An empty object under `parent` at a local position and rotation (Euler degrees).
platform::SceneObject& Node(platform::Scene& scene, platform::Transform* parent, std::string name,
                            platform::vec3 localPosition = platform::vec3(0),
                            platform::vec3 localEuler = platform::vec3(0));

/// A primitive drawn with a shared material, under `parent`, on the parent's layer.
platform::MeshRenderer& Part(platform::Scene& scene, platform::Transform& parent, std::string name,
                             platform::Mesh mesh, platform::vec3 localPosition,
                             platform::vec3 localScale,
                             const std::shared_ptr<platform::Material>& material,
                             platform::vec3 localEuler = platform::vec3(0));

/// Puts `object` and everything below it on `layer`.
void SetLayerRecursively(platform::SceneObject& object, int layer);

}  // namespace content
