#pragma once
// Relays the animation events of the character's model to the game logic.
#include "platform/core.h"

class CallParentFuncHandler : public platform::Behaviour {
public:
    /// Binds the event names to the handlers below.
    void Awake() override;
    void CallMeleeAttack();
    void CallGunTrow();
    void GunTrow();
};
