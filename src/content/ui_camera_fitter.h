#pragma once
// Keeps the orthographic UI camera's view equal to the canvas: half the canvas height as its
// orthographic size, every frame, so points projected through it land in canvas space whatever
// the screen and the canvas scaler do.
#include "platform/core.h"

namespace platform {
class Camera;
class Canvas;
}  // namespace platform

namespace content {

class UICameraFitter : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> uiCamera;
    platform::Ref<platform::Canvas> canvas;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace content
