#pragma once
// A virtual camera is a shot: where the camera would stand and look, and its lens. A
// CameraBrain on the real camera shows the live one (the active, enabled virtual camera with
// the highest priority) and blends when that changes. Each frame, after every LateUpdate, a
// following or aiming virtual camera moves its own transform to the shot; when its follow
// target is cleared it stays where it last was.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

#include <cstdint>
#include <optional>

namespace platform {

class CameraSystem;
class Transform;

/// The lens a virtual camera hands to the camera it drives.
struct LensSettings {
    /// Vertical, in degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float orthographicSize = 5.f;
};

/// What a virtual camera (or a blend of two) puts on the camera.
struct CameraState {
    vec3 position{0};
    quat rotation{1, 0, 0, 0};
    LensSettings lens;
};

/// The shape of a shake at gain 1: per-axis amplitude and frequency of the position wobble
/// (world units in the camera's own axes, hertz) and of the rotation wobble (degrees about
/// the camera's x, y, z axes, hertz). Each axis is its own noise channel.
struct NoiseProfile {
    vec3 positionAmplitude{0.25f, 0.25f, 0.15f};
    vec3 positionFrequency{7.f, 8.f, 6.f};
    vec3 rotationAmplitude{1.5f, 1.5f, 1.f};
    vec3 rotationFrequency{6.f, 7.f, 5.f};
};

/// The noise stage of a virtual camera (a multi-channel gradient-noise shake). The noise
/// clock runs on scaled time × frequencyGain; amplitudeGain 0 is a still camera.
struct CameraNoise {
    float amplitudeGain = 0.f;
    float frequencyGain = 1.f;
    NoiseProfile profile;
    /// Picks the noise pattern; two cameras with the same seed shake alike.
    uint32_t seed = 1;
};

class VirtualCamera final : public Behaviour {
public:
    ~VirtualCamera() override;

    /// The live camera is the one with the highest priority; ties go to the most recently
    /// activated.
    int priority = 10;
    /// The camera stands at follow's position + followOffset (none: at its own transform).
    Ref<Transform> follow;
    /// The camera turns to face lookAt (none: it keeps its own transform's rotation).
    Ref<Transform> lookAt;
    /// World-space offset from the follow target; may change at any time.
    vec3 followOffset{0, 0, -10};
    /// Seconds to close 99 % of the gap to the follow position (0: none).
    float followDamping = 0.f;
    /// Seconds to close 99 % of the turn toward the look-at target (0: none).
    float lookAtDamping = 0.f;
    LensSettings lens;

    /// The noise stage, or nullptr when the camera has none.
    CameraNoise* noise() { return noise_ ? &*noise_ : nullptr; }
    const CameraNoise* noise() const { return noise_ ? &*noise_ : nullptr; }
    /// Adds a noise stage (or returns the one there is).
    CameraNoise& AddNoise();
    void RemoveNoise() { noise_.reset(); }

    /// The shot of the last camera update, noise included.
    const CameraState& state() const { return state_; }
    /// Shown by a brain now (alone or as the target of a blend).
    bool isLive() const;
    /// Grows each time the camera becomes active and enabled.
    uint64_t activationStamp() const { return activationStamp_; }
    /// The next update jumps to the targets without damping.
    void SnapNextUpdate() { snap_ = true; }

    /// Computes this frame's shot (CameraSystem, after every LateUpdate).
    void UpdateState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    std::optional<CameraNoise> noise_;
    CameraState state_;
    float noiseTime_ = 0.f;
    bool snap_ = true;
    uint64_t activationStamp_ = 0;
    CameraSystem* system_ = nullptr;
    int32_t systemIndex_ = -1;
};

}  // namespace platform
