#pragma once
// The arena: ground, walls and obstacles (static box colliders tagged "Env", so the navmesh
// bakes from them and bullets stop at them), toy-like decoration, the key light and the
// spawn points of the wave.
#include "platform/core.h"

#include <vector>

namespace content {

struct ArenaParts {
    std::vector<platform::Transform*> spawnPoints;
};

ArenaParts BuildArena(platform::Scene& scene);

}  // namespace content
