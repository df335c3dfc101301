#pragma once
// Editor-style gizmo shapes built from straight lines.
#include "platform/math.h"

#include <array>

namespace Vardo::Helpers {

/// One straight gizmo line in world space.
struct GizmoLine {
    platform::vec3 from{0};
    platform::vec3 to{0};
};

class GizmosExtensions {
public:
    GizmosExtensions() = delete;

    /// The 12 edges of the box centred on pos with edge lengths scale, turned by rot. With
    /// r = rot·(scale.x, 0, 0), u = rot·(0, scale.y, 0), f = rot·(0, 0, scale.z) the corners
    /// are pos ± r/2 ± u/2 ± f/2. Order: the bottom face (−u/2), then the four edges along u,
    /// then the top face; faces and uprights go round the corners (−r, −f), (+r, −f),
    /// (+r, +f), (−r, +f).
    static std::array<GizmoLine, 12> CubeEdges(platform::vec3 pos, platform::vec3 scale,
                                               platform::quat rot);
};

}  // namespace Vardo::Helpers
