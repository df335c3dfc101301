/*
 * Takes tap damage off the hit points and, once they reach zero, refills them before looking for
 * the wallet, so a missing wallet costs only the diamonds.
 */
#include "enemies/enemy_behaviour.h"

#include "economy/currency/currencies_handler.h"
#include "helpers/number_extensions.h"

using namespace platform;

void EnemyBehaviour::TakeDamage(float damage) {
    Log::Info(Vardo::Helpers::NumberExtensions::ToUnitString(damage));
    hp -= damage;
    // Exactly zero counts as dead: 30 hit points last six hits of 5.
    if (hp <= 0) Die();
}

void EnemyBehaviour::Die() {
    hp = maxHp;  // damage past zero is lost
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
        wallet->Spawn3DCurrency(10, CurrencyTypes::Diamond, transform().position() + vec3(0, 1, 0),
                                false);
    else
        Log::Error("EnemyBehaviour '{}': no wallet to pay the diamonds", name());
}
