#pragma once
// Stateless helpers on the engine's 2D and 3D vectors: copies with one component replaced,
// horizontal-plane measures, box and distance tests, a random point between two corners, and
// conversions between world, screen, viewport and canvas space. Every function takes its
// vectors by value and returns a new value.
//
// Canvas space here: the origin at the centre of the canvas rectangle (its RectTransform's
// size W x H), x right, y up, in canvas units, so the canvas spans -W/2..W/2 by -H/2..H/2.
// Viewport space: (0, 0) bottom left to (1, 1) top right. Canvas points have z = 0.
#include "platform/math.h"

namespace platform {
class Camera;
class Canvas;
}  // namespace platform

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

    /// ((2x - 1) W/2, (2y - 1) H/2, 0); viewPoint.z is ignored. A canvas without a
    /// RectTransform is logged and gives (0, 0, 0).
    static platform::vec3 ViewPortToCanvasPoint(platform::vec3 viewPoint,
                                                const platform::Canvas& canvas);
    /// The inverse in x and y: ((x / (W/2) + 1) / 2, (y / (H/2) + 1) / 2, 0). A canvas of zero
    /// width or height gives infinite or NaN components.
    static platform::vec3 CanvasToViewPort(platform::vec3 canvasPoint,
                                           const platform::Canvas& canvas);
    /// The point on cam's ray through canvasPos (as a viewport point) at distance
    /// |cam z - zDepth| from the ray's origin on the near plane.
    static platform::vec3 CanvasToWorldPoint(platform::vec3 canvasPos, float zDepth,
                                             const platform::Canvas& canvas,
                                             const platform::Camera& cam);
    /// worldPos projected by cam (the main camera when none is given) into canvas space. No
    /// camera at all is logged and gives (0, 0, 0).
    static platform::vec3 WorldToCanvasPoint(platform::vec3 worldPos,
                                             const platform::Canvas& canvas,
                                             const platform::Camera* cam = nullptr);
    /// A screen position in pixels, through cam's viewport (the main camera when none is
    /// given), into canvas space. No camera at all is logged and gives (0, 0, 0).
    static platform::vec3 ScreenToCanvasPoint(platform::vec3 screenPos,
                                              const platform::Canvas& canvas,
                                              const platform::Camera* cam = nullptr);
};

}  // namespace Vardo::Helpers
