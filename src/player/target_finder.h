#pragma once
// The trigger volume that travels with the character and decides which boxes and enemies
// it may attack.
#include "platform/core.h"

class TargetFinder : public platform::Behaviour {
public:
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
