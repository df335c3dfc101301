/*
 * Builds, compares and interpolates rotations, vectors, colours and matrices on top of glm.
 * Callers give and get angles in degrees; radians stay inside the functions. RotateTowards is
 * built from Angle and SlerpUnclamped, and Slerp is the latter with t clamped.
 */
#include "platform/math.h"

namespace platform {

quat LookRotation(vec3 forward, vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    vec3 z = forward / len;
    vec3 x = glm::cross(up, z);
    // Also reached when up is zero. A forward of (0, 1, 0) takes the helper (1, 0, 0), which gives
    // x = (0, 0, 1) and y = (1, 0, 0).
    if (glm::length(x) < 1e-6f) {
        // forward is parallel to up: pick any perpendicular right axis
        x = glm::cross(std::abs(z.y) < 0.99f ? vec3(0, 1, 0) : vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

quat FromToRotation(vec3 from, vec3 to) {
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

quat Euler(vec3 d) {
    vec3 r = d * kDeg2Rad;
    // Applied Z first, then X, then Y. An axis without a turn adds an exact identity, so it is
    // left out: most keyed and authored rotations turn about one or two axes.
    quat q(1, 0, 0, 0);
    if (r.y != 0) q = glm::angleAxis(r.y, vec3(0, 1, 0));
    if (r.x != 0) q = q * glm::angleAxis(r.x, vec3(1, 0, 0));
    if (r.z != 0) q = q * glm::angleAxis(r.z, vec3(0, 0, 1));
    return glm::normalize(q);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // An angle a rounding error below zero would come out just under 360; it reads as 0 instead.
    // -30 still becomes 330.
    if (a >= 360.f - 1e-4f) a = 0;
    return a;
}

vec3 EulerAngles(const quat& qIn) {
    quat q = glm::normalize(qIn);
    // R = Ry * Rx * Rz; m[col][row]
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, col 2
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // From about 89.2 degrees of pitch, Y and Z turn about nearly the same axis and cannot be told
    // apart, so the other branch gives the whole turn to y and sets z to 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

quat AngleAxis(float degrees, vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

float Angle(const quat& a, const quat& b) {
    // q and -q are the same rotation, hence the absolute value. The cap keeps a rounded dot
    // product inside the domain of acos.
    float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    // Angles below roughly 0.16 degrees count as 0, which makes RotateTowards land exactly on its
    // target.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

quat SlerpUnclamped(const quat& a, const quat& b, float t) {
    // Flipping the sign of one end keeps the rotation but takes the shorter way round.
    quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

quat Slerp(const quat& a, const quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

quat Lerp(const quat& a, const quat& b, float t) {
    t = Clamp01(t);
    quat bb = glm::dot(a, b) < 0 ? -b : b;
    quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

quat RotateTowards(const quat& from, const quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return SlerpUnclamped(from, to, std::min(1.f, maxDegrees / angle));
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDelta) {
    vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters for a negative maxDelta, where the first test fails and the division
    // would be by zero.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 Normalized(vec3 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec3(0);
}

vec2 Normalized(vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : vec2(0);
}

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

mat4 TRS(vec3 t, const quat& r, vec3 s) {
    mat4 m = glm::mat4_cast(r);
    // Scaling the columns of the rotation gives R * S, so a point is scaled first, then rotated,
    // then moved.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = vec4(t, 1);
    return m;
}

}  // namespace platform
