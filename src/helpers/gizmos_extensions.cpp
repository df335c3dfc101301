/*
 * Builds a turned box from three rotated half-edge vectors and draws its edges as debug lines, or
 * does nothing when gizmos are off.
 */
#include "helpers/gizmos_extensions.h"

#include "platform/render/gizmos.h"

namespace Vardo::Helpers {

using platform::vec3;

void GizmosExtensions::DrawCube(vec3 pos, vec3 scale, platform::quat rot) {
    if (!platform::Gizmos::enabled()) return;
    const vec3 r = rot * vec3(scale.x, 0, 0) * 0.5f;
    const vec3 u = rot * vec3(0, scale.y, 0) * 0.5f;
    const vec3 f = rot * vec3(0, 0, scale.z) * 0.5f;
    // Neighbours in this array share an edge, so (i + 1) % 4 closes the loop from corner 3 back to
    // 0.
    const vec3 ring[4] = {pos - r - f, pos + r - f, pos + r + f, pos - r + f};
    for (int i = 0; i < 4; ++i) platform::Gizmos::DrawLine(ring[i] - u, ring[(i + 1) % 4] - u);
    for (int i = 0; i < 4; ++i) platform::Gizmos::DrawLine(ring[i] - u, ring[i] + u);
    for (int i = 0; i < 4; ++i) platform::Gizmos::DrawLine(ring[i] + u, ring[(i + 1) % 4] + u);
}

}  // namespace Vardo::Helpers
