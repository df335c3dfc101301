#pragma once
// A pickup: lies still, waits, flies to where the character stands and is collected there.
#include "platform/core.h"

class Drop : public platform::Behaviour {
public:
    platform::Prefab powerUpFX;
    platform::Prefab powerUpVFX;
    float followSpeed = 0;

    void Update() override;

protected:
    float followTimer = 1;
    float rotateSpeed = 10;
    bool followStarted = false;

private:
    platform::Sequence StartFollow();
    void Arrive();
};
