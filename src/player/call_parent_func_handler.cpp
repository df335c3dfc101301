/*
 * Binds three message names to handlers, so a message sent to this object reaches the melee code
 * or the gun-throwing code. A melee message goes to the character singleton, which strikes its
 * current target. A throw message takes the current gun from the evolve manager, spawns that gun's
 * prop at the holder's pose and pushes it, then passes the gun model back to the manager.
 */
#include "player/call_parent_func_handler.h"

#include "platform/physics/rigid_body.h"
#include "player/char_controller.h"
#include "weapons/evolve_manager.h"
#include "weapons/gun.h"

using namespace platform;

namespace {
// The push given to a thrown-away gun, continuous force along the model's forward axis.
constexpr float kThrowForce = 750.f;
}  // namespace

void CallParentFuncHandler::Awake() {
    BindMessage("CallMeleeAttack", [this] { CallMeleeAttack(); });
    BindMessage("CallGunTrow", [this] { CallGunTrow(); });
    BindMessage("GunTrow", [this] { GunTrow(); });
}

void CallParentFuncHandler::CallMeleeAttack() {
    if (CharController* character = CharController::charController.get()) character->MeleeAttack();
}

void CallParentFuncHandler::CallGunTrow() {}

void CallParentFuncHandler::GunTrow() {
    EvolveManager* manager = EvolveManager::instance.get();
    SceneObject* holder = manager ? manager->currentGun.get() : nullptr;
    if (!LW_ASSERT(holder && holder->transform().childCount() > 0,
                   "GunTrow on '" + name() + "': no current gun holder with a gun model"))
        return;
    SceneObject& model = holder->transform().GetChild(0)->sceneObject();
    Gun* gun = model.GetComponent<Gun>();
    if (!LW_ASSERT(gun != nullptr,
                   "GunTrow on '" + name() + "': the holder's first child has no Gun"))
        return;
    // A prop without a RigidBody is simply not pushed; the manager is still called below.
    if (SceneObject* prop =
            Instantiate(gun->prop, holder->transform().position(), holder->transform().rotation()))
        if (RigidBody* body = prop->GetComponent<RigidBody>())
            body->AddForce(kThrowForce * transform().forward(), ForceMode::Force);
    manager->TempGunBulletEmpty(model);
}
