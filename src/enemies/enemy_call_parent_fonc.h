#pragma once
// Relays the enemy attack animation's event to its Enemy.
#include "platform/core.h"

class Enemy;

class EnemyCallParentFonc : public platform::Behaviour {
public:
    platform::Ref<Enemy> enemy;
    /// Binds the event name "Attack".
    void Awake() override;
    void Attack();
};
