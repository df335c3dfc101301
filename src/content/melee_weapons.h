#pragma once
// The melee weapon of each evolution level: a toy stick at level 0 up to a glowing legendary
// blade, each held in the hand with its blade along the hand's +z.
#include "platform/core.h"

#include <vector>

namespace content {

/// One weapon per evolution level under `hand`; only the level-0 weapon starts active.
std::vector<platform::SceneObject*> BuildMeleeWeapons(platform::Scene& scene,
                                                      platform::Transform& hand);

}  // namespace content
