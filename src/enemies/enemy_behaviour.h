#pragma once
// The tap-combat target: takes tap damage and, at zero hit points, pays 10 diamonds as flying
// pieces and is whole again at once. It never leaves play.
#include "platform/core.h"

class EnemyBehaviour : public platform::Behaviour {
public:
    float maxHp = 30;
    float hp = 0;

    void Start() override { hp = maxHp; }

    /// Logs the damage in unit notation and takes it off; dies at 0 or below.
    void TakeDamage(float damage);
    /// Back to maxHp; 10 diamonds burst from 1 unit above the enemy and credit on arrival.
    void Die();
};
