#pragma once
// The level scene: the arena, the character, the loot boxes, the cameras, the screen and every
// controller of a level, wired together. One builder serves every level number; what changes
// with the level (the wave, the box sets) follows the stored "GameLevel" at run time.
#include "platform/scene.h"

namespace content {

void BuildLevelScene(platform::Scene& scene);

}  // namespace content
