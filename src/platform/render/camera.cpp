/*
 * Converts points between world, viewport and screen space, and enters or leaves the engine's
 * camera system as the camera is enabled or disabled. World points pass through the view and
 * projection matrices to viewport units, then through pixelRect to pixels. The way back inverts no
 * matrix: it scales the viewport point by the view's half extents at its depth, then applies the
 * transform.
 */
#include "platform/render/camera.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render/camera_system.h"
#include "platform/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Camera::~Camera() {
    if (system_) system_->Unregister(*this);
}

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    return e ? e->cameras().main() : nullptr;
}

vec4 Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
    vec4 r = pixelRect();
    // An empty rectangle gives 1, avoiding a division by zero; the left half of a 1920x1080 screen
    // gives 960 / 1080, about 0.89.
    return r.w > 0 && r.z > 0 ? r.z / r.w : 1.f;
}

float Camera::SafeNear() const {
    return nearClipPlane > 1e-4f ? nearClipPlane : 1e-4f;
}

float Camera::SafeFar() const {
    float n = SafeNear();
    // Keeps the depth range from being empty or inverted: near 0.3 with far 0.1 gives 0.301.
    return farClipPlane > n + 1e-3f ? farClipPlane : n + 1e-3f;
}

mat4 Camera::worldToCameraMatrix() const {
    vec3 eye = transform().position();
    quat r = transform().rotation();
    return glm::lookAtLH(eye, eye + Forward(r), Up(r));
}

mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float s = orthographicSize;
        return glm::orthoLH(-s * a, s * a, -s, s, SafeNear(), SafeFar());
    }
    float fov = std::clamp(fieldOfView, 1e-2f, 179.f);
    return glm::perspectiveLH(fov * kDeg2Rad, a, SafeNear(), SafeFar());
}

vec3 Camera::WorldToViewportPoint(vec3 world) const {
    vec4 view = worldToCameraMatrix() * vec4(world, 1);
    vec4 clip = projectionMatrix() * view;
    float w = clip.w;
    // In perspective, w is 0 for a point level with the camera; the clamp keeps its sign. Points
    // behind have negative w and come out mirrored, so check that z is positive.
    if (std::abs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

vec3 Camera::ViewportToScreenPoint(vec3 v) const {
    vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

vec3 Camera::ScreenToViewportPoint(vec3 s) const {
    vec4 r = pixelRect();
    return {r.z != 0 ? (s.x - r.x) / r.z : 0.f, r.w != 0 ? (s.y - r.y) / r.w : 0.f, s.z};
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

vec3 Camera::ViewportToWorldPoint(vec3 v) const {
    float a = aspect();
    vec2 ndc(v.x * 2 - 1, v.y * 2 - 1);
    vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * a, ndc.y * orthographicSize, v.z};
    } else {
        // Must match the clamp in projectionMatrix for round trips to agree. At 60 degrees t is
        // about 0.577, so the top edge at depth 10 lies 5.77 units up.
        float t = std::tan(std::clamp(fieldOfView, 1e-2f, 179.f) * kDeg2Rad * 0.5f);
        local = {ndc.x * t * a * v.z, ndc.y * t * v.z, v.z};
    }
    return transform().position() + transform().rotation() * local;
}

vec3 Camera::ScreenToWorldPoint(vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(vec3 viewport) const {
    vec3 origin = ViewportToWorldPoint(vec3(viewport.x, viewport.y, SafeNear()));
    vec3 dir = orthographic ? transform().forward() : origin - transform().position();
    float len = glm::length(dir);
    return {origin, len > 1e-12f ? dir / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    if (Engine* e = Engine::currentOrNull()) e->cameras().Register(*this);
}

void Camera::OnDisable() {
    // Uses the stored system, since there may be no current engine.
    if (system_) system_->Unregister(*this);
}

}  // namespace platform
