/*
 * Places its object under the pointer through the UI camera, at world z 0, tells the animator
 * whether the button is held, and tilts the object with mouse movement when sway is on. Start
 * keeps the rest rotation from which Update builds each tilt.
 */
#include "player/hand_controller.h"

#include "platform/animation/animator.h"
#include "platform/render/camera.h"

using namespace platform;

void HandController::Start() {
    rectTransform = sceneObject().rectTransform();
    if (_hideMouse) Cursor::SetVisible(false);
    origin_rotation = transform().localRotation();
}

void HandController::Update() {
    if (Camera* cam = UICamera.get()) {
        const vec2 pointer = Input::mousePosition();
        const vec3 world = cam->ScreenToWorldPoint(vec3(pointer, 0));
        transform().SetPosition(vec3(world.x, world.y, 0));
    }

    if (Input::GetMouseButtonDown(0))
        _isHolding = true;
    else if (Input::GetMouseButtonUp(0) && _isHolding)
        _isHolding = false;
    if (_animator) _animator->SetBool("isHolding", _isHolding);

    if (_swayActive) {
        const float mx = Input::GetAxis("Mouse X");
        const float my = Input::GetAxis("Mouse Y");
        // From an unrotated rest pose, r.z is the product of the two half-angle sines, so movement
        // along a single axis gives no roll.
        const quat r = origin_rotation * AngleAxis(-mx * intensity, vec3(0, 1, 0)) *
                       AngleAxis(my * intensity, vec3(1, 0, 0));
        // Only the roll survives: the hand tilts in its own plane.
        const quat tilt(1.f, 0.f, 0.f, r.z);
        transform().SetLocalRotation(
            Lerp(transform().localRotation(), tilt, Time::deltaTime() * smooth));
    }
}
