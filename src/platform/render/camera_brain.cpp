/*
 * Once per camera step the brain asks its CameraSystem which virtual camera should be live, starts
 * a blend or a cut when the answer changes, and writes the resulting position, rotation and lens
 * to the real camera. The state last shown stays in output_, which becomes the starting point when
 * a blend is interrupted or the old live camera no longer exists. ManualUpdate relies on the
 * virtual cameras having computed their states earlier in the same step.
 */
#include "platform/render/camera_brain.h"

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_system.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace platform {

float EvaluateBlend(BlendStyle style, float t) {
    t = Clamp01(t);
    switch (style) {
        case BlendStyle::Cut:
            return 1.f;
        case BlendStyle::EaseInOut:
            return t * t * (3.f - 2.f * t);
        case BlendStyle::EaseIn:
            return t * t;
        case BlendStyle::EaseOut:
            return 1.f - (1.f - t) * (1.f - t);
        case BlendStyle::Linear:
            return t;
    }
    return t;
}

CameraState BlendStates(const CameraState& a, const CameraState& b, float w) {
    CameraState s;
    s.position = a.position + (b.position - a.position) * w;
    s.rotation = SlerpUnclamped(a.rotation, b.rotation, w);
    s.lens.fieldOfView = LerpUnclamped(a.lens.fieldOfView, b.lens.fieldOfView, w);
    s.lens.orthographicSize = LerpUnclamped(a.lens.orthographicSize, b.lens.orthographicSize, w);
    s.lens.nearClipPlane = LerpUnclamped(a.lens.nearClipPlane, b.lens.nearClipPlane, w);
    s.lens.farClipPlane = LerpUnclamped(a.lens.farClipPlane, b.lens.farClipPlane, w);
    return s;
}

CameraBrain::~CameraBrain() {
    if (system_) system_->Unregister(*this);
}

float CameraBrain::blendProgress() const {
    return blending_ ? blendShown_ : 1.f;
}

// Falls back to a lookup when the cached reference is empty, for example before Awake has run.
Camera* CameraBrain::outputCamera() const {
    if (Camera* c = camera_.get()) return c;
    return GetComponent<Camera>();
}

void CameraBrain::Awake() {
    camera_ = GetComponent<Camera>();
}

void CameraBrain::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    VirtualCamera* best = system_ ? system_->SelectLive() : nullptr;
    if (best != live_.get()) {
        // Without an earlier output there is nothing to blend from, so the first shot is a cut.
        // Losing the live camera also ends a blend, but hasOutput_ stays set, so the next camera
        // blends from the last shot.
        bool blend =
            best && hasOutput_ && defaultBlend.style != BlendStyle::Cut && defaultBlend.time > 0;
        if (blend) {
            // A blend that is interrupted starts again from what is on screen now.
            from_ = blending_ ? Ref<VirtualCamera>() : live_;
            // Must run before live_ and blending_ are overwritten below, since both still describe
            // the previous shot here.
            fromState_ = blending_ || !live_ ? output_ : live_->state();
            blendStyle_ = defaultBlend.style;
            blendDuration_ = defaultBlend.time;
            blendElapsed_ = 0;
        }
        blending_ = blend;
        live_ = best;
    }
    if (!best) return;  // nothing live: the camera stays where it is

    CameraState out = best->state();
    if (blending_) {
        // While the outgoing camera exists its state is read again each update, so its motion
        // carries on through the blend; after that the last copy is used.
        if (VirtualCamera* f = from_.get()) fromState_ = f->state();
        // Elapsed time is read before it is advanced, so a blend's first update shows exactly the
        // starting shot. With a duration of 2 and steps of 0.5, t runs 0, 0.25, 0.5, 0.75, 1.
        float t = blendDuration_ > 0 ? blendElapsed_ / blendDuration_ : 1.f;
        blendShown_ = Clamp01(t);
        // The small tolerance absorbs rounding in the summed steps. On completion out is left as
        // the target's own state.
        if (t >= 1.f - 1e-5f) {
            blending_ = false;
            from_.Reset();
        } else {
            out = BlendStates(fromState_, out, EvaluateBlend(blendStyle_, t));
        }
        blendElapsed_ += ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    }

    // Stored before the camera check, so outputState() is current even when there is no camera to
    // place.
    output_ = out;
    hasOutput_ = true;
    Camera* cam = outputCamera();
    if (!cam) return;
    cam->transform().SetPositionAndRotation(out.position, out.rotation);
    cam->fieldOfView = out.lens.fieldOfView;
    cam->orthographicSize = out.lens.orthographicSize;
    cam->nearClipPlane = out.lens.nearClipPlane;
    cam->farClipPlane = out.lens.farClipPlane;
}

void CameraBrain::OnEnable() {
    if (Engine* e = Engine::currentOrNull()) e->cameras().Register(*this);
}

void CameraBrain::OnDisable() {
    if (system_) system_->Unregister(*this);
}

}  // namespace platform
