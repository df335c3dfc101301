#pragma once
// Stateless helpers on the engine's 2D and 3D vectors: copies with one component replaced,
// horizontal-plane measures, box and distance tests and a random point between two corners.
// Every function takes its vectors by value and returns a new value.
#include "platform/math.h"

namespace Vardo::Helpers {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    /// (x, v.y, v.z)
    static platform::vec3 SetX(platform::vec3 v, float x) { return {x, v.y, v.z}; }
    /// (v.x, y, v.z)
    static platform::vec3 SetY(platform::vec3 v, float y) { return {v.x, y, v.z}; }
    /// (v.x, v.y, z)
    static platform::vec3 SetZ(platform::vec3 v, float z) { return {v.x, v.y, z}; }
    /// (x, v.y)
    static platform::vec2 SetX(platform::vec2 v, float x) { return {x, v.y}; }
    /// (v.x, y)
    static platform::vec2 SetY(platform::vec2 v, float y) { return {v.x, y}; }
    /// A ground-plane vector from a 2D one: (vector.x, 0, vector.y).
    static platform::vec3 Vector3XZ(platform::vec2 vector) { return {vector.x, 0, vector.y}; }

    /// True when localPos (in the box's own frame) lies in the origin-centred box of half
    /// extents halfSize, faces included; a NaN anywhere gives false.
    static bool IsInBoundArea(platform::vec3 localPos, platform::vec3 halfSize);
    /// True when self lies strictly farther from origin than comparedTo.
    static bool IsBigger(platform::vec3 self, platform::vec3 origin, platform::vec3 comparedTo);
    /// A point of the axis-aligned box spanned by the corners a and b, each axis drawn
    /// independently and uniformly from platform::Random in the order x, y, z.
    static platform::vec3 GetRandomBetween(platform::vec3 a, platform::vec3 b);
    /// (p1.x - p2.x, p1.z - p2.z)
    static platform::vec2 Difference2D(platform::vec3 p1, platform::vec3 p2) {
        return {p1.x - p2.x, p1.z - p2.z};
    }
    /// The squared distance in the ground plane (y ignored); no square root is taken.
    static float Distance2D(platform::vec3 a, platform::vec3 b);
};

}  // namespace Vardo::Helpers
