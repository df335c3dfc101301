#pragma once
// Keeps an orthographic camera's view equal to a screen-space canvas (origin at the canvas
// centre, one world unit per canvas unit), so that the wallet's icon targets and the on-screen
// hand convert between canvas and screen through it.
#include "platform/core.h"

namespace platform {
class Camera;
class Canvas;
}  // namespace platform

namespace content::cards {

class CanvasCameraFit : public platform::Behaviour {
public:
    platform::Ref<platform::Camera> cam;
    platform::Ref<platform::Canvas> canvas;

    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace content::cards
