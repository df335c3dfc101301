#pragma once
// Animation data: a clip has a length, a loop flag, events at times and tracks that key the
// local position, rotation (Euler degrees) or scale of transforms named by a path relative to the
// animated object. Clips are immutable once handed to a controller and shared between animators.
#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Transform;

/// Which local value of a transform a track drives.
enum class ClipProperty : uint8_t { LocalPosition, LocalRotation, LocalScale };

/// How a track moves between its keys: straight lines, a smooth curve through the keys
/// (tangents from the neighbouring keys), or holding each key until the next.
enum class ClipInterpolation : uint8_t { Linear, Smooth, Step };

/// A message sent to the animated object when playback passes `time` (seconds into the clip).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

struct ClipKey {
    float time = 0;
    vec3 value{0};
};

/// Keys of one property of one transform.
struct ClipTrack {
    /// Child path from the animated object, names separated by '/'; "" is the object itself.
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    /// Sorted by time; outside them the first and last values hold.
    std::vector<ClipKey> keys;

    /// The value at `time` seconds into the clip.
    vec3 Sample(float time) const;
};

class AnimationClip {
public:
    /// A clip of `length` seconds (negative or non-finite lengths become 0).
    explicit AnimationClip(std::string name, float length = 0, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    void SetLength(float seconds);
    void SetLoop(bool loop) { loop_ = loop; }

    /// An event at `time` seconds (clamped to the clip) calling `functionName` on the object.
    AnimationClip& AddEvent(float time, std::string functionName);
    /// Adds a key to the track of (`path`, `property`), creating the track with
    /// `interpolation` when it does not exist yet. The clip grows to cover the key.
    AnimationClip& AddKey(std::string_view path, ClipProperty property, float time, vec3 value,
                          ClipInterpolation interpolation = ClipInterpolation::Linear);
    /// Shorthands for AddKey.
    AnimationClip& Position(std::string_view path, float time, vec3 value,
                            ClipInterpolation i = ClipInterpolation::Linear) {
        return AddKey(path, ClipProperty::LocalPosition, time, value, i);
    }
    AnimationClip& Rotation(std::string_view path, float time, vec3 eulerDegrees,
                            ClipInterpolation i = ClipInterpolation::Linear) {
        return AddKey(path, ClipProperty::LocalRotation, time, eulerDegrees, i);
    }
    AnimationClip& Scale(std::string_view path, float time, vec3 value,
                         ClipInterpolation i = ClipInterpolation::Linear) {
        return AddKey(path, ClipProperty::LocalScale, time, value, i);
    }

    const std::vector<ClipTrack>& tracks() const { return tracks_; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }
    const ClipTrack* FindTrack(std::string_view path, ClipProperty property) const;

    /// Writes the pose at `time` seconds onto the transforms below `root` (paths that do not
    /// resolve are skipped). Animators sample through their own bindings instead.
    void SampleOnto(Transform& root, float time) const;

private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<ClipTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

/// Resolves a track path below `root` ("" is `root` itself).
Transform* ResolveClipPath(Transform& root, std::string_view path);

}  // namespace platform
