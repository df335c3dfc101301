/*
 * Turns a pointer press into damage: Update drops presses the UI took, casts a ray from the camera
 * against one layer, finds the EnemyBehaviour from the collider hit, and passes the scaled damage
 * to its TakeDamage. A missing camera, layer or enemy ends the tap, while a missing stat handler
 * only removes the scaling.
 */
#include "enemies/player_behaviour.h"

#include "economy/cards/cards_handler.h"
#include "enemies/enemy_behaviour.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "stats/stats_handler.h"

using namespace platform;

void PlayerBehaviour::Start() {
    Vardo::Cards::CardsHandler* cards = Vardo::Cards::CardsHandler::GetInstance();
    if (!cards) return;
    for (const Vardo::Cards::CardPtr& card : cards->GetEquippedCards()) {
        if (!card) continue;
        Log::Info(card->Name());
        Log::Info("{}", card->Damage());
    }
}

void PlayerBehaviour::Update() {
    if (!Input::GetMouseButtonDown(0)) return;
    // A tap on a widget (a card or stat button drawn over the enemy) is not a tap on the world.
    if (Engine::current().ui().pressTakenByUI()) return;
    if (!cam) {
        Log::Error("PlayerBehaviour '{}': no camera to tap through", name());
        return;
    }
    // A negative index must stop here, because the index becomes the shift count of the ray's
    // layer mask.
    const int enemyLayer = LayerMask::NameToLayer("Enemy");
    if (enemyLayer < 0) {
        Log::Error("PlayerBehaviour: no layer is named \"Enemy\"");
        return;
    }
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, kTapDistance,
                          1u << enemyLayer))
        return;
    // The collider may sit on a child object, so the search continues up through its parents.
    EnemyBehaviour* enemy =
        hit.collider ? hit.collider->GetComponentInParent<EnemyBehaviour>() : nullptr;
    if (!enemy) {
        Log::Error("PlayerBehaviour: '{}' is on the Enemy layer without an EnemyBehaviour",
                   hit.collider ? hit.collider->name() : std::string("?"));
        return;
    }
    // The factor stays 1 without a stat handler, so a default tap deals 5; an Attack of 3 makes it
    // 15.
    float attack = 1;
    if (Vardo::Stats::StatsHandler* stats = Vardo::Stats::StatsHandler::GetInstance())
        attack = stats->GetStatValue(Vardo::Stats::StatTypes::Attack);
    else
        Log::Error("PlayerBehaviour: no stat handler; taps hit with the base damage");
    enemy->TakeDamage(baseDamage * attack);
}
