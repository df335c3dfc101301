#pragma once
// An on-screen hand that follows the pointer and sways with its movement.
#include "platform/core.h"

namespace platform {
class Animator;
class Camera;
}  // namespace platform

class HandController : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> _animator;
    bool _hideMouse = false;
    bool _swayActive = false;
    float intensity = 0;
    float smooth = 0;
    platform::Ref<platform::Camera> UICamera;
    platform::quat origin_rotation{1, 0, 0, 0};
    bool _isHolding = false;
    platform::Ref<platform::RectTransform> rectTransform;

    void Start() override;
    void Update() override;
};
