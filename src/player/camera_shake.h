#pragma once
// Shakes the play camera through its virtual camera's noise amplitude.
#include "platform/core.h"

namespace platform {
class VirtualCamera;
}

class CameraShake : public platform::Behaviour {
public:
    /// The first shaker created.
    static inline platform::Ref<CameraShake> camerShake;

    platform::Ref<platform::VirtualCamera> _virtualCamera;
    float _shakeTime = 0;

    void Awake() override;
    void Update() override;
    /// Noise amplitude `intensity` for `time` seconds of scaled time; replaces a running shake.
    void Shake(float intensity, float time);
};
