/*
 * Creates scene objects and places them relative to a parent. `Part` builds on `Node` and adds
 * scale and a renderer, so both give a child its parent's layer.
 */
#include "content/model_kit.h"

#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace content {

SceneObject& Node(Scene& scene, Transform* parent, std::string name, vec3 localPosition,
                  vec3 localEuler) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    // The layer is copied once, at creation. Changing the parent's layer later leaves existing
    // children alone, which is what `SetLayerRecursively` is for. Without a parent, the layer
    // stays untouched.
    if (parent) o.SetLayer(parent->sceneObject().layer());
    o.transform().SetLocalPosition(localPosition);
    o.transform().SetLocalEulerAngles(localEuler);
    return o;
}

MeshRenderer& Part(Scene& scene, Transform& parent, std::string name, Mesh mesh, vec3 localPosition,
                   vec3 localScale, const std::shared_ptr<Material>& material, vec3 localEuler) {
    SceneObject& o = Node(scene, &parent, std::move(name), localPosition, localEuler);
    o.transform().SetLocalScale(localScale);
    MeshRenderer& r = o.AddComponent<MeshRenderer>(mesh, material);
    return r;
}

void SetLayerRecursively(SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform().children())
        SetLayerRecursively(child->sceneObject(), layer);
}

}  // namespace content
