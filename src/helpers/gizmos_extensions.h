#pragma once
// Editor-style gizmo shapes drawn as the engine's debug lines (platform::Gizmos), in the
// current gizmo colour, for the current frame.
#include "platform/math.h"

namespace Vardo::Helpers {

class GizmosExtensions {
public:
    GizmosExtensions() = delete;

    /// The 12 edges of the box centred on pos with edge lengths scale, turned by rot. With
    /// r = rot·(scale.x, 0, 0), u = rot·(0, scale.y, 0), f = rot·(0, 0, scale.z) the corners
    /// are pos ± r/2 ± u/2 ± f/2. Drawn in this order: the bottom face (−u/2), the four edges
    /// along u, the top face; faces and uprights go round the corners (−r, −f), (+r, −f),
    /// (+r, +f), (−r, +f).
    static void DrawCube(platform::vec3 pos, platform::vec3 scale, platform::quat rot);
};

}  // namespace Vardo::Helpers
