/*
 * Stores keyframes in strictly rising time order and evaluates the cubic Hermite segment around a
 * given time. Every way of building a curve goes through AddKey, which filters bad numbers and
 * replaces duplicates, so Evaluate can search by bisection and divide by a segment's duration
 * without further checks.
 */
#include "platform/animation/animation_curve.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

// Inserting one by one means that of two keys with the same time the later in the list wins.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        Log::Warning("AnimationCurve: dropped a key with a non-finite time or value");
        return;
    }
    // NaN tangents would poison every evaluation of the segment; infinite ones are steps.
    if (std::isnan(key.inTangent)) key.inTangent = 0;
    if (std::isnan(key.outTangent)) key.outTangent = 0;
    // Finds the first key not earlier than the new one: either the key to replace or the place to
    // insert before.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (!(t > first.time)) return first.value;  // also NaN
    if (t >= last.time) return last.value;

    // the segment [a, b] with a.time < t < b.time
    auto upper = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *upper;
    const Keyframe& a = *(upper - 1);
    // This has to come before the blend, where an infinite tangent would give an infinite or NaN
    // result.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    // Tangents are in value per unit of time, so dt scales them to the 0 to 1 range of s.
    // EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    float dt = b.time - a.time;
    float s = (t - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times the slope would divide by zero; the second key then replaces the first and
    // the curve is the single value v1.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// Tangents are worked out after all points are in, because neighbours are known only once the keys
// are sorted. Points (0, 0), (1, 4) and (2, 2) get slopes 4, 1 and -2; a lone point gets 0.
AnimationCurve AnimationCurve::FromPoints(const std::vector<vec2>& points) {
    AnimationCurve curve;
    for (vec2 p : points) curve.AddKey({p.x, p.y});
    std::vector<Keyframe>& k = curve.keys_;
    const size_t n = k.size();
    auto slope = [&](size_t i, size_t j) {
        return (k[j].value - k[i].value) / (k[j].time - k[i].time);
    };
    for (size_t i = 0; i < n; ++i) {
        float tangent = 0;
        if (n >= 2) {
            if (i == 0)
                tangent = slope(0, 1);
            else if (i == n - 1)
                tangent = slope(n - 2, n - 1);
            else
                tangent = slope(i - 1, i + 1);
        }
        k[i].inTangent = k[i].outTangent = tangent;
    }
    return curve;
}

}  // namespace platform
