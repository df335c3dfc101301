#include "helpers/vector_extensions.h"

#include "platform/random.h"

namespace Vardo::Helpers {

using platform::vec3;

bool VectorExtensions::IsInBoundArea(vec3 localPos, vec3 halfSize) {
    // written as "inside" tests so that any NaN fails one of them
    return localPos.x >= -halfSize.x && localPos.x <= halfSize.x && localPos.y >= -halfSize.y &&
           localPos.y <= halfSize.y && localPos.z >= -halfSize.z && localPos.z <= halfSize.z;
}

bool VectorExtensions::IsBigger(vec3 self, vec3 origin, vec3 comparedTo) {
    const vec3 a = self - origin;
    const vec3 b = comparedTo - origin;
    return glm::dot(a, a) > glm::dot(b, b);
}

vec3 VectorExtensions::GetRandomBetween(vec3 a, vec3 b) {
    // one draw per statement: the order x, y, z is part of the seeded game's determinism
    const float rx = platform::Clamp01(platform::Random::value());
    const float ry = platform::Clamp01(platform::Random::value());
    const float rz = platform::Clamp01(platform::Random::value());
    return {a.x + (b.x - a.x) * rx, a.y + (b.y - a.y) * ry, a.z + (b.z - a.z) * rz};
}

float VectorExtensions::Distance2D(vec3 a, vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace Vardo::Helpers
