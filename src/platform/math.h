#pragma once
// The engine's math conventions on top of glm. The world is left-handed, Y up:
// +X right, +Y up, +Z forward; a positive yaw turns +Z toward +X.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Colour from 0xRRGGBB and an alpha.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, 1};
    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

inline quat Identity() {
    return quat(1, 0, 0, 0);
}
/// q·(0,0,1)
inline vec3 Forward(const quat& q) {
    return q * vec3(0, 0, 1);
}
/// q·(1,0,0)
inline vec3 Right(const quat& q) {
    return q * vec3(1, 0, 0);
}
/// q·(0,1,0)
inline vec3 Up(const quat& q) {
    return q * vec3(0, 1, 0);
}

/// Rotation whose z axis is `forward` and whose y axis is as close to `up` as possible
/// (x = cross(up, forward)). A zero forward gives the identity.
quat LookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));
/// Rotation turning `from` onto `to`.
quat FromToRotation(vec3 from, vec3 to);
/// Euler angles in degrees, applied Z, then X, then Y.
quat Euler(vec3 degrees);
inline quat Euler(float x, float y, float z) {
    return Euler(vec3(x, y, z));
}
/// Inverse of Euler: each angle in [0, 360).
vec3 EulerAngles(const quat& q);
/// Rotation of `degrees` about `axis`.
quat AngleAxis(float degrees, vec3 axis);
/// Angle in degrees between two rotations.
float Angle(const quat& a, const quat& b);
/// Turns `from` toward `to` by at most `maxDegrees`.
quat RotateTowards(const quat& from, const quat& to, float maxDegrees);
quat Slerp(const quat& a, const quat& b, float t);
quat SlerpUnclamped(const quat& a, const quat& b, float t);
/// Normalised linear interpolation of two rotations (t clamped to [0, 1]).
quat Lerp(const quat& a, const quat& b, float t);

vec3 MoveTowards(vec3 current, vec3 target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
/// Vector normalised, or zero when its length is 1e-5 or less.
vec3 Normalized(vec3 v);
vec2 Normalized(vec2 v);
inline float Distance(vec3 a, vec3 b) {
    return glm::length(a - b);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline vec3 Lerp(vec3 a, vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Color Lerp(Color a, Color b, float t);

/// Translation, rotation, scale as a matrix.
mat4 TRS(vec3 t, const quat& r, vec3 s);

}  // namespace platform
