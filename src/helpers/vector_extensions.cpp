/*
 * Tests boxes and distances, draws random points and converts between spaces. World and screen
 * points go through a camera to viewport space and from there to canvas units; the way back turns
 * a canvas point into a viewport point and follows the camera's ray through it. A missing canvas
 * rectangle or camera is logged and yields a zero vector, which in canvas space is also the valid
 * centre point, so callers cannot tell the two apart by value.
 */
#include "helpers/vector_extensions.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"

#include <cmath>

namespace Vardo::Helpers {

using platform::vec3;

bool VectorExtensions::IsInBoundArea(vec3 localPos, vec3 halfSize) {
    // written as "inside" tests so that any NaN fails one of them
    return localPos.x >= -halfSize.x && localPos.x <= halfSize.x && localPos.y >= -halfSize.y &&
           localPos.y <= halfSize.y && localPos.z >= -halfSize.z && localPos.z <= halfSize.z;
}

bool VectorExtensions::IsBigger(vec3 self, vec3 origin, vec3 comparedTo) {
    // Squared lengths sort in the same order as lengths, so both square roots can be skipped.
    const vec3 a = self - origin;
    const vec3 b = comparedTo - origin;
    return glm::dot(a, a) > glm::dot(b, b);
}

vec3 VectorExtensions::GetRandomBetween(vec3 a, vec3 b) {
    // one draw per statement: the order x, y, z is part of the seeded game's determinism
    const float rx = platform::Clamp01(platform::Random::value());
    const float ry = platform::Clamp01(platform::Random::value());
    const float rz = platform::Clamp01(platform::Random::value());
    // With a.x = 2, b.x = 6 and a draw of 0.25, x is 3. The corners need no ordering, since a
    // negative difference simply runs downwards from a.
    return {a.x + (b.x - a.x) * rx, a.y + (b.y - a.y) * ry, a.z + (b.z - a.z) * rz};
}

float VectorExtensions::Distance2D(vec3 a, vec3 b) {
    // Points 3 apart in x and 4 apart in z give 25, so a limit of 5 must be compared as 25.
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

namespace {

// Width and height of the canvas rectangle; false (logged) for a canvas that is not a UI
// object.
bool CanvasSize(const platform::Canvas& canvas, const char* who, platform::vec2& size) {
    const platform::RectTransform* rt = canvas.rectTransform();
    if (!rt) {
        platform::Log::Error("VectorExtensions::{}: canvas '{}' has no RectTransform", who,
                             canvas.name());
        return false;
    }
    size = rt->rectSize();
    return true;
}

// The result is null only when no camera was passed and no main one exists; callers must test it
// before projecting.
const platform::Camera* CameraOrMain(const platform::Camera* cam, const char* who) {
    if (cam) return cam;
    if (const platform::Camera* main = platform::Camera::main()) return main;
    platform::Log::Error("VectorExtensions::{}: no camera given and no main camera", who);
    return nullptr;
}

}  // namespace

vec3 VectorExtensions::ViewPortToCanvasPoint(vec3 viewPoint, const platform::Canvas& canvas) {
    platform::vec2 size;
    if (!CanvasSize(canvas, "ViewPortToCanvasPoint", size)) return vec3(0);
    // On a canvas 800 wide, viewport x 0.75 gives 0.5 * 800 / 2 = 200, and 0.5 gives the centre,
    // 0.
    return {(2 * viewPoint.x - 1) * size.x / 2, (2 * viewPoint.y - 1) * size.y / 2, 0};
}

vec3 VectorExtensions::CanvasToViewPort(vec3 canvasPoint, const platform::Canvas& canvas) {
    platform::vec2 size;
    if (!CanvasSize(canvas, "CanvasToViewPort", size)) return vec3(0);
    // On the same 800 wide canvas, x = 200 gives (200 / 400 + 1) * 0.5 = 0.75.
    return {(canvasPoint.x / (size.x / 2) + 1) * 0.5f, (canvasPoint.y / (size.y / 2) + 1) * 0.5f,
            0};
}

vec3 VectorExtensions::CanvasToWorldPoint(vec3 canvasPos, float zDepth,
                                          const platform::Canvas& canvas,
                                          const platform::Camera& cam) {
    const platform::Ray ray = cam.ViewportPointToRay(CanvasToViewPort(canvasPos, canvas));
    // A camera at z -10 and a zDepth of 0 give 10 units, measured along the ray, so a ray oblique
    // to the z axis advances less than 10 in z.
    return ray.GetPoint(std::abs(cam.transform().position().z - zDepth));
}

vec3 VectorExtensions::WorldToCanvasPoint(vec3 worldPos, const platform::Canvas& canvas,
                                          const platform::Camera* cam) {
    cam = CameraOrMain(cam, "WorldToCanvasPoint");
    if (!cam) return vec3(0);
    return ViewPortToCanvasPoint(cam->WorldToViewportPoint(worldPos), canvas);
}

vec3 VectorExtensions::ScreenToCanvasPoint(vec3 screenPos, const platform::Canvas& canvas,
                                           const platform::Camera* cam) {
    cam = CameraOrMain(cam, "ScreenToCanvasPoint");
    if (!cam) return vec3(0);
    return ViewPortToCanvasPoint(cam->ScreenToViewportPoint(screenPos), canvas);
}

}  // namespace Vardo::Helpers
