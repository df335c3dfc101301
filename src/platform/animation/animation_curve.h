#pragma once
// A float curve over time made of Hermite segments between keyframes. Outside its keys it holds
// the first and last values, so an easing curve authored on [0, 1] may be evaluated past 1.
#include "platform/math.h"

#include <vector>

namespace platform {

/// One key of a curve: its time, value and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time. Non-finite times or values are dropped
    /// with a log line.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// Value at `t`: Hermite interpolation inside the keys, the end values outside them, the
    /// only value for a single key and 0 for an empty curve. An infinite tangent on either side
    /// of a segment makes it a step that holds the earlier key's value.
    float Evaluate(float t) const;

    /// Inserts a key in time order; a key at the time of an existing one replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    /// Time of the first and of the last key (0 for an empty curve).
    float startTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat tangents at both ends (slow in, slow out).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value `v` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    /// Through the points (x = time, y = value) with automatic tangents: each inner key takes the
    /// slope between its neighbours, the end keys the slope of their segment.
    static AnimationCurve FromPoints(const std::vector<vec2>& points);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace platform
