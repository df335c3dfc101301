#pragma once
// A rendering camera: projection, the layers it draws and the conversions between world,
// viewport and screen space. Viewport space runs from (0, 0) bottom-left to (1, 1) top-right;
// screen space is pixels with the origin at the bottom-left; in both, z is the distance in
// world units in front of the camera. The view is left-handed: +z is the camera's forward.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/tags.h"

#include <cstdint>

namespace platform {

class CameraSystem;

enum class CameraClearFlags : uint8_t {
    SolidColor,  ///< clear to backgroundColor first
    Depth,       ///< keep the colour of the cameras drawn before, clear depth only
    Nothing,
};

class Camera final : public Behaviour {
public:
    ~Camera() override;

    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    /// Half the view height in world units (orthographic).
    float orthographicSize = 5.f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// The clear colour.
    Color backgroundColor = Color::Hex(0xa9d8f2);
    /// Bit l set: objects on layer l are drawn.
    uint32_t cullingMask = LayerMask::kEverything;
    /// Cameras are drawn in ascending depth.
    float depth = 0.f;
    /// The part of the screen drawn to, in viewport units: x, y, width, height.
    vec4 rect{0, 0, 1, 1};

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();

    /// Width over height of the pixel rectangle.
    float aspect() const;
    /// The drawn rectangle in screen pixels: x, y, width, height.
    vec4 pixelRect() const;
    /// The view matrix (left-handed: +z forward, from the transform's position and rotation).
    mat4 worldToCameraMatrix() const;
    /// The projection to OpenGL clip space (z in [-1, 1]).
    mat4 projectionMatrix() const;
    mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    /// Objects on `layer` are drawn.
    bool IsLayerVisible(int layer) const {
        return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
    }

    vec3 WorldToViewportPoint(vec3 world) const;
    vec3 WorldToScreenPoint(vec3 world) const;
    vec3 ScreenToViewportPoint(vec3 screen) const;
    vec3 ViewportToScreenPoint(vec3 viewport) const;
    /// The world point at viewport (x, y), z world units in front of the camera.
    vec3 ViewportToWorldPoint(vec3 viewport) const;
    vec3 ScreenToWorldPoint(vec3 screen) const;
    /// The ray from the near plane through the viewport point (z is ignored).
    Ray ViewportPointToRay(vec3 viewport) const;
    Ray ScreenPointToRay(vec3 screen) const;
    Ray ScreenPointToRay(vec2 screen) const { return ScreenPointToRay(vec3(screen, 0)); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    float SafeNear() const;
    float SafeFar() const;
    CameraSystem* system_ = nullptr;
    int32_t systemIndex_ = -1;
};

}  // namespace platform
