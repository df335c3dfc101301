#include "helpers/gizmos_extensions.h"

namespace Vardo::Helpers {

using platform::vec3;

std::array<GizmoLine, 12> GizmosExtensions::CubeEdges(vec3 pos, vec3 scale, platform::quat rot) {
    const vec3 r = rot * vec3(scale.x, 0, 0) * 0.5f;
    const vec3 u = rot * vec3(0, scale.y, 0) * 0.5f;
    const vec3 f = rot * vec3(0, 0, scale.z) * 0.5f;
    const vec3 ring[4] = {-r - f, r - f, r + f, -r + f};
    std::array<GizmoLine, 12> edges;
    for (int i = 0; i < 4; ++i) {
        const vec3 a = pos + ring[i];
        const vec3 b = pos + ring[(i + 1) % 4];
        edges[i] = {a - u, b - u};
        edges[4 + i] = {a - u, a + u};
        edges[8 + i] = {a + u, b + u};
    }
    return edges;
}

}  // namespace Vardo::Helpers
