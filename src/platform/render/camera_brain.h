#pragma once
// The brain sits on the real camera and shows the live virtual camera. When the live camera
// changes (a rig activated or deactivated, a priority changed) it blends from what it showed
// to the new shot over defaultBlend.time. It writes its camera's transform and lens in
// CameraSystem::LateUpdate, after every behaviour's LateUpdate.
#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/virtual_camera.h"

#include <cstdint>

namespace platform {

class Camera;
class CameraSystem;

enum class BlendStyle : uint8_t { Cut, EaseInOut, EaseIn, EaseOut, Linear };

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    /// Seconds (scaled time unless the brain ignores the time scale); 0 cuts.
    float time = 2.f;
};

/// The eased blend weight of progress t in [0, 1].
float EvaluateBlend(BlendStyle style, float t);
/// The state between `a` (w = 0) and `b` (w = 1).
CameraState BlendStates(const CameraState& a, const CameraState& b, float w);

class CameraBrain final : public Behaviour {
public:
    ~CameraBrain() override;

    CameraBlendDefinition defaultBlend;
    /// Blends on unscaled time, so they go on while the game is paused.
    bool ignoreTimeScale = false;

    /// The live virtual camera (the blend's target while blending), or nullptr.
    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    /// Progress of the blend on screen now, in [0, 1] (1 when not blending).
    float blendProgress() const;
    /// What the brain put on its camera in its last update.
    const CameraState& outputState() const { return output_; }
    /// The camera on this object, or nullptr.
    Camera* outputCamera() const;

    /// Picks the live camera, advances the blend and places the camera (CameraSystem).
    void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    Ref<Camera> camera_;
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;  // the outgoing camera while it exists; else fromState_
    CameraState fromState_;
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    BlendStyle blendStyle_ = BlendStyle::Cut;
    float blendElapsed_ = 0.f;
    float blendShown_ = 0.f;
    float blendDuration_ = 0.f;
    CameraSystem* system_ = nullptr;
    int32_t systemIndex_ = -1;
};

}  // namespace platform
