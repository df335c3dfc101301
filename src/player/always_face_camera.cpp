#include "player/always_face_camera.h"

#include "platform/render/camera.h"

using namespace platform;

void AlwaysFaceCamera::Start() {
    if (Camera* main = Camera::main()) camera = &main->transform();
}

// The main camera is looked up each frame: the live camera may change during play.
void AlwaysFaceCamera::Update() {
    Camera* main = Camera::main();
    if (!main) return;
    const Transform& cam = main->transform();
    transform().LookAt(transform().position() + cam.forward(), cam.up());
}
