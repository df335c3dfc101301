#pragma once
// Passes the play camera's shake on to another virtual camera: the shaker drives one noise
// stage, and the combat camera, which is live during the wave, shakes with it.
#include "platform/core.h"

namespace platform {
class VirtualCamera;
}

namespace content {

class CameraNoiseRelay : public platform::Behaviour {
public:
    /// The camera whose noise gain is read (the one the shaker drives).
    platform::Ref<platform::VirtualCamera> source;
    /// The camera on this object receives it (found when the object wakes).
    platform::Ref<platform::VirtualCamera> target;

    void Awake() override;
    /// After every Update, before the cameras compute their shots.
    void LateUpdate() override;
};

}  // namespace content
