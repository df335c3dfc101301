#pragma once
// Marks a melee weapon object.
#include "platform/core.h"

class MeleeWeapon : public platform::Behaviour {
public:
    float damage = 0;
};
