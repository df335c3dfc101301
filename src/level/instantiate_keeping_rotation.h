#pragma once
// Copies a template to a world position while keeping the rotation the template authors.
#include "platform/assert.h"
#include "platform/prefab.h"
#include "platform/scene_manager.h"

/// A copy of `prefab` at world `position` with the template's own rotation, woken after it is
/// placed (so its Awake and OnEnable already see the position). nullptr for an empty template.
inline platform::SceneObject* InstantiateKeepingRotation(const platform::Prefab& prefab,
                                                         platform::vec3 position) {
    if (!LW_ASSERT(prefab, "Instantiate: empty template")) return nullptr;
    platform::Scene& scene = platform::SceneManager::GetActiveScene();
    platform::SceneObject& root = prefab.Build(scene);
    root.transform().SetPosition(position);
    scene.Wake(root);
    return &root;
}
