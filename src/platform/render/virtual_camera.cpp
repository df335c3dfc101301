/*
 * Computes a virtual camera's shot: it follows, then aims from the new position, then adds noise.
 * The damped pose is written to the transform and is where the next update starts from; the noise
 * goes into state_ alone, so shaking never builds up in the transform.
 */
#include "platform/render/virtual_camera.h"

#include "platform/engine.h"
#include "platform/render/camera_noise.h"
#include "platform/render/camera_system.h"
#include "platform/transform.h"

namespace platform {

namespace {
// Fraction of the remaining gap closed in `dt` when 99 % closes in `damping` seconds.
float DampFraction(float damping, float dt) {
    if (damping <= 0) return 1.f;
    if (dt <= 0) return 0.f;
    constexpr float kLogResidual = 4.60517f;  // -ln(0.01)
    // Exponential decay makes the result independent of the frame rate: with damping 1 and dt 0.5
    // one step closes about 90 % of the gap, and two steps close 99 %.
    return 1.f - std::exp(-kLogResidual * dt / damping);
}
}  // namespace

VirtualCamera::~VirtualCamera() {
    if (system_) system_->Unregister(*this);
}

CameraNoise& VirtualCamera::AddNoise() {
    if (!noise_) noise_.emplace();
    return *noise_;
}

bool VirtualCamera::isLive() const {
    return system_ && system_->IsLive(*this);
}

void VirtualCamera::UpdateState(float dt) {
    Transform& t = transform();
    vec3 pos = t.position();
    quat rot = t.rotation();
    bool moved = false;
    if (Transform* target = follow.get()) {
        vec3 desired = target->position() + followOffset;
        pos = snap_ ? desired : pos + (desired - pos) * DampFraction(followDamping, dt);
        moved = true;
    }
    if (Transform* target = lookAt.get()) {
        vec3 d = target->position() - pos;
        // A target at the camera's own position gives no direction, so the rotation is kept.
        if (glm::dot(d, d) > 1e-10f) {
            quat desired = LookRotation(d, vec3(0, 1, 0));
            rot = snap_ ? desired : Slerp(rot, desired, DampFraction(lookAtDamping, dt));
            moved = true;
        }
    }
    if (moved) t.SetPositionAndRotation(pos, rot);
    snap_ = false;

    state_.position = pos;
    state_.rotation = rot;
    state_.lens = lens;
    if (!noise_) return;
    // The clock advances before the gain test, so it keeps running while the gain is 0.
    noiseTime_ += dt * noise_->frequencyGain;
    float gain = noise_->amplitudeGain;
    if (gain == 0.f) return;
    const NoiseProfile& p = noise_->profile;
    // Six channels per seed, three for position and three for rotation: seed 1 uses 6 to 11, seed
    // 2 uses 12 to 17.
    const uint32_t s = noise_->seed * 6u;
    vec3 offset, angles;
    for (int i = 0; i < 3; ++i) {
        offset[i] = p.positionAmplitude[i] *
                    ShakeNoise(s + static_cast<uint32_t>(i), noiseTime_ * p.positionFrequency[i]);
        angles[i] = p.rotationAmplitude[i] * ShakeNoise(s + 3u + static_cast<uint32_t>(i),
                                                        noiseTime_ * p.rotationFrequency[i]);
    }
    state_.position += rot * (offset * gain);
    state_.rotation = glm::normalize(rot * Euler(angles * gain));
}

void VirtualCamera::OnEnable() {
    snap_ = true;
    if (Engine* e = Engine::currentOrNull()) e->cameras().Register(*this);
    // until the first camera update, the shot is where the object stands
    state_.position = transform().position();
    state_.rotation = transform().rotation();
    state_.lens = lens;
}

void VirtualCamera::OnDisable() {
    if (system_) system_->Unregister(*this);
}

}  // namespace platform
