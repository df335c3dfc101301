/*
 * Forwards the animation event bound in Awake to the Enemy's CheckDamage, or drops it when the
 * reference is empty.
 */
#include "enemies/enemy_call_parent_fonc.h"

#include "enemies/enemy.h"

void EnemyCallParentFonc::Awake() {
    BindMessage("Attack", [this] { Attack(); });
}

void EnemyCallParentFonc::Attack() {
    if (Enemy* e = enemy.get()) e->CheckDamage();
}
