#pragma once
// Keeps its object at the world rotation it had on its first frame.
#include "platform/core.h"

class PlayerFollow : public platform::Behaviour {
public:
    platform::vec3 offset{0};
    platform::quat spawnRot{1, 0, 0, 0};

    void Start() override;
    void LateUpdate() override;
};
