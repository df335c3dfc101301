/*
 * Copies the source camera's noise gain to the target every late update, skipping it while either
 * camera or the source's noise is missing.
 */
#include "content/camera_noise_relay.h"

#include "platform/render/virtual_camera.h"

using namespace platform;

namespace content {

void CameraNoiseRelay::Awake() {
    if (!target) target = GetComponent<VirtualCamera>();
}

void CameraNoiseRelay::LateUpdate() {
    VirtualCamera* from = source.get();
    VirtualCamera* to = target.get();
    if (!from || !to || !from->noise()) return;
    to->AddNoise().amplitudeGain = from->noise()->amplitudeGain;
}

}  // namespace content
