#pragma once
// The tap-combat player: each press of the primary pointer is cast through `cam` against the
// "Enemy" layer (at most 100 units) and hits the EnemyBehaviour under it with `baseDamage`
// times the Attack stat.
#include "platform/core.h"

namespace platform {
class Camera;
}

class PlayerBehaviour : public platform::Behaviour {
public:
    /// Reach of a tap, in world units.
    static constexpr float kTapDistance = 100.f;

    float baseDamage = 5;
    platform::Ref<platform::Camera> cam;

    /// Logs the name and damage of every equipped card.
    void Start() override;
    void Update() override;
};
