/*
 * Raises the noise amplitude of the virtual camera on its own object and counts down a timer that
 * returns it to zero. Awake finds the camera, Shake sets amplitude and timer, and Update runs the
 * timer out.
 */
#include "player/camera_shake.h"

#include "platform/render/virtual_camera.h"

using namespace platform;

void CameraShake::Awake() {
    if (!camerShake) camerShake = this;
    _virtualCamera = GetComponent<VirtualCamera>();
}

void CameraShake::Shake(float intensity, float time) {
    CameraNoise* noise = _virtualCamera ? _virtualCamera->noise() : nullptr;
    if (!LW_ASSERT(noise != nullptr,
                   "CameraShake on '" + name() + "': no virtual camera with a noise stage"))
        return;
    noise->amplitudeGain = intensity;
    _shakeTime = time;
}

// Scaled time: a paused game keeps a running shake at full strength.
void CameraShake::Update() {
    if (_shakeTime <= 0) return;
    _shakeTime -= Time::deltaTime();
    // True only on the frame the timer runs out, so idle frames leave the amplitude alone.
    if (_shakeTime <= 0)
        if (CameraNoise* noise = _virtualCamera ? _virtualCamera->noise() : nullptr)
            noise->amplitudeGain = 0;
}
