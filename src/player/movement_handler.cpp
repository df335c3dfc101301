/*
 * Runs its object along world z while the level is under way and swerves a separate body sideways
 * with horizontal drags. The change in pointer x since lastPos gives both the sideways step and
 * the turn. Start finds the UI object whose level flags gate all movement.
 */
#include "player/movement_handler.h"

#include "platform/animation/animator.h"
#include "ui/in_game_ui.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {
// Largest turn of the swerving body, in degrees of yaw, and degrees per pixel of drag.
constexpr float kMaxTurn = 45.f;
// At this rate 0.45 pixels already reaches the 45-degree limit, so a one-pixel move asks for the
// full turn.
constexpr float kTurnPerPixel = 100.f;
}  // namespace

void MovementHandler::Start() {
    inGameUI = sceneObject().scene().FindObjectOfType<InGameUI>();
}

void MovementHandler::Update() {
    // Recorded before the drag code runs, so a new press starts with no movement and the body does
    // not jump towards it.
    if (Input::GetMouseButtonDown(0)) lastPos = Input::mousePosition().x;

    const InGameUI* ui = inGameUI.get();
    if (!ui || !ui->levelStarted || ui->levelFinished) return;

    transform().Translate(vec3(0, 0, 1) * speed * Time::deltaTime(), Space::World);

    float angle = 0;
    Transform* body = player.get();
    if (Input::GetMouseButton(0) && body) {
        const float x = Input::mousePosition().x;
        const float before = lastPos.value_or(static_cast<float>(Screen::width() / 2));
        lastPos = x;
        // A 1080-pixel screen with range 2 and speed 1 gives 270 pixels per unit, so a 135-pixel
        // drag moves the body 0.5.
        const float pixelsPerUnit =
            static_cast<float>(Screen::width()) / (swerveRange * 2 * swerveSpeed);
        const vec3 p = body->position();
        const float range = std::abs(swerveRange);
        const float newX = std::clamp((x - before) / pixelsPerUnit + p.x, -range, range);
        body->SetPosition(vec3(newX, p.y, p.z));
        angle = std::clamp((x - before) * kTurnPerPixel, -kMaxTurn, kMaxTurn);
    }
    // Without a drag the angle is 0, so the body turns back to face straight ahead.
    if (body) body->SetRotation(Slerp(body->rotation(), Euler(0, angle, 0), rotationSpeed));

    if (anim && !anim->GetBool("isRunning")) anim->SetBool("isRunning", true);
}
