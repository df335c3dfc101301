/*
 * Keeps keyed tracks and timed events sorted as they are added, and turns a time into a value or a
 * whole pose. AddKey and AddEvent do the checking: bad numbers are dropped with a warning and key
 * times within a track stay distinct. Sample depends on that order for its binary search and its
 * divisions. SampleOnto joins the two halves by resolving each track's path and writing the
 * sampled value to the transform found there.
 */
#include "platform/animation/animation_clip.h"

#include "platform/log.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

vec3 ClipTrack::Sample(float time) const {
    if (keys.empty()) return vec3(0);
    // Written as a negated comparison so that a NaN time also lands here and yields the first
    // key's value.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time. The two returns above guarantee it exists and
    // has a key before it: with keys at 0, 1 and 3, time 1 gives i1 = 2 and i0 = 1, so s is 0.
    auto upper = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipKey& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(upper - keys.begin());
    const size_t i0 = i1 - 1;
    const ClipKey& a = keys[i0];
    const ClipKey& b = keys[i1];
    if (interpolation == ClipInterpolation::Step) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    if (interpolation == ClipInterpolation::Linear) return a.value + (b.value - a.value) * s;

    // Hermite with each key's tangent the slope between its neighbours (one-sided at the
    // first and last key).
    auto tangent = [&](size_t i) {
        // Keys at 0, 1 and 3 with values 0, 2 and 3 give the middle key a slope of (3 - 0) / (3 -
        // 0) = 1 and the first key (2 - 0) / 1 = 2.
        size_t lo = i > 0 ? i - 1 : i;
        size_t hi = i + 1 < keys.size() ? i + 1 : i;
        return (keys[hi].value - keys[lo].value) / (keys[hi].time - keys[lo].time);
    };
    // The slopes are per second while s runs from 0 to 1 across the segment, hence the factor dt.
    const vec3 m0 = tangent(i0) * dt;
    const vec3 m1 = tangent(i1) * dt;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * m1;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), loop_(loop) {
    SetLength(length);
}

// Changes the length alone; keys and events already added keep their times.
void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AnimationClip '{}': length {} taken as 0", name_, seconds);
        seconds = 0;
    }
    length_ = seconds;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    if (!std::isfinite(time)) {
        Log::Warning("AnimationClip '{}': event '{}' has no valid time; dropped", name_,
                     functionName);
        return *this;
    }
    // The limit is the length at this moment, so set the length or add the keys first: on a clip
    // of length 0 each event ends up at 0.
    if (time < 0 || time > length_) {
        Log::Warning("AnimationClip '{}': event '{}' at {} s moved inside the clip", name_,
                     functionName, time);
        time = std::clamp(time, 0.f, length_);
    }
    AnimationEvent e{time, std::move(functionName)};
    // upper_bound places an event after those with the same time, so they keep the order in which
    // they were added.
    auto at = std::upper_bound(
        events_.begin(), events_.end(), e,
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_.insert(at, std::move(e));
    return *this;
}

AnimationClip& AnimationClip::AddKey(std::string_view path, ClipProperty property, float time,
                                     vec3 value, ClipInterpolation interpolation) {
    if (!std::isfinite(time) || time < 0 || !std::isfinite(value.x) || !std::isfinite(value.y) ||
        !std::isfinite(value.z)) {
        Log::Warning("AnimationClip '{}': dropped an invalid key on '{}'", name_, path);
        return *this;
    }
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const ClipTrack& t) {
        return t.property == property && t.path == path;
    });
    if (it == tracks_.end()) {
        tracks_.push_back(ClipTrack{std::string(path), property, interpolation, {}});
        it = tracks_.end() - 1;
    }
    auto& keys = it->keys;
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const ClipKey& k, float t) { return k.time < t; });
    // Replacing the value keeps key times strictly rising, so the time differences Sample divides
    // by are never zero.
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, ClipKey{time, value});
    length_ = std::max(length_, time);
    return *this;
}

const ClipTrack* AnimationClip::FindTrack(std::string_view path, ClipProperty property) const {
    for (const ClipTrack& t : tracks_)
        if (t.property == property && t.path == path) return &t;
    return nullptr;
}

Transform* ResolveClipPath(Transform& root, std::string_view path) {
    if (path.empty()) return &root;
    return root.Find(path);
}

void AnimationClip::SampleOnto(Transform& root, float time) const {
    for (const ClipTrack& track : tracks_) {
        Transform* t = ResolveClipPath(root, track.path);
        if (!t) continue;
        vec3 v = track.Sample(time);
        switch (track.property) {
            case ClipProperty::LocalPosition:
                t->SetLocalPosition(v);
                break;
            case ClipProperty::LocalRotation:
                // Angles are interpolated as Euler degrees before conversion, so keys of 0 and 350
                // pass through 175 instead of taking the short way round.
                t->SetLocalRotation(Euler(v));
                break;
            case ClipProperty::LocalScale:
                t->SetLocalScale(v);
                break;
        }
    }
}

}  // namespace platform
