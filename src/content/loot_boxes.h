#pragma once
// The loot boxes of the level: wooden crates, tougher steel-grey "MetalBox" boxes and glowing
// green "Emerald Box" boxes, built from the pieces they burst into, grouped in the sets that
// unlock with the level number.
#include "content/arena_layout.h"
#include "level/boxes.h"
#include "platform/core.h"

#include <vector>

namespace content {

/// One box at `position`, named after its kind and `number`; inactive until its set unlocks.
platform::SceneObject& BuildBox(platform::Scene& scene, platform::Transform* parent,
                                layout::BoxKind kind, platform::vec3 position, int number);

/// Every set of the layout with its unlock level and icon, boxes under `parent`.
std::vector<Boxes> BuildBoxSets(platform::Scene& scene, platform::Transform& parent);

}  // namespace content
