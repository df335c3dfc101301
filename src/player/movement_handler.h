/*
 * Moves its own transform forward and steers `player` within swerveRange either side of world x =
 * 0, but only between the level's start and finish.
 */
#pragma once
// Forward running with side swerving driven by horizontal drags.
#include "platform/core.h"

#include <optional>

namespace platform {
class Animator;
}

class InGameUI;

class MovementHandler : public platform::Behaviour {
public:
    platform::Ref<platform::Transform> player;
    float speed = 0;
    float swerveRange = 0;
    float swerveSpeed = 0;
    float rotationSpeed = 0;
    platform::Ref<platform::Animator> anim;
    platform::Ref<InGameUI> inGameUI;
    // Pointer x in pixels at the last press or drag frame.
    std::optional<float> lastPos;

    void Start() override;
    void Update() override;
};
