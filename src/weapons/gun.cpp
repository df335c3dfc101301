#include "weapons/gun.h"

#include "platform/animation/animator.h"
#include "player/camera_shake.h"
#include "player/char_controller.h"
#include "stats/stat_effects.h"
#include "weapons/bullet.h"
#include "weapons/evolve_manager.h"

using namespace platform;

namespace {
CharController* Character() {
    return CharController::charController.get();
}
}  // namespace

void Gun::OnEnable() {
    // The equip steps: each time the holder is shown again they run again.
    Transform& t = transform();
    Tween::Scale(t, t.localScale() * 1.5f, 0.3f);
    if (EvolveManager* evolve = EvolveManager::instance.get(); evolve && evolve->gunPlaceHolder) {
        if (Transform* holder = t.parent())
            if (Transform* placeholder = evolve->gunPlaceHolder->transform().Find(holder->name()))
                placeholder->sceneObject().SetActive(false);
    }
    lookatCooldown = 1;
    if (CharController* character = Character(); character && character->animator)
        character->animator->SetTrigger("DrawGun");
}

void Gun::Start() {
    if (Transform* holder = transform().parent())
        anim = holder->sceneObject().GetComponent<Animator>();
}

void Gun::Update() {
    CharController* character = Character();
    // A gun is the character's hand: once it is dead the gun neither aims, fires nor is thrown.
    if (character && character->isDead) return;
    const bool hasTarget = character && character->target;
    // The aiming time only runs while there is something to aim at.
    if (lookatCooldown > 0 && hasTarget) {
        lookatCooldown -= Time::deltaTime();
    } else if (nextFire > 0) {
        nextFire -= Time::deltaTime();
    } else {
        Shoot();
    }

    if (bulletCount == 0 && !isActive) {
        isActive = true;
        damageNumber.Spawn(transform().position(), damage);
        if (character && character->animator) character->animator->SetTrigger("Trow");
    }
}

void Gun::Shoot() {
    CharController* character = Character();
    if (bulletCount < 1 || !character || character->isDead || !character->target) return;
    if (Distance(transform().position(), character->target->position()) > range) return;

    if (CameraShake* shake = CameraShake::camerShake.get()) shake->Shake(0.5f, 0.2f);
    if (anim) anim->SetTrigger("Fire");
    bulletCount -= 1;
    nextFire = fireRate;

    const vec3 muzzle = spawnPoint ? spawnPoint->position() : transform().position();
    const quat aim = spawnPoint ? spawnPoint->rotation() : transform().rotation();
    if (Bullet* shot = Instantiate<Bullet>(bullet, muzzle, aim)) {
        shot->damage = damage * Vardo::Stats::StatEffects::DamageFactor();
        shot->target = character->target;
        // Level flight: keep the yaw and roll, drop the muzzle's pitch.
        const vec3 e = shot->transform().eulerAngles();
        shot->transform().SetEulerAngles(vec3(0, e.y, e.z));
    } else {
        Log::Error("Gun {}: the bullet template has no Bullet", name());
    }
    if (muzzleFX) Instantiate(muzzleFX, muzzle, aim);
}
