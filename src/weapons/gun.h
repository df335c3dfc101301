#pragma once
// A temporary gun: aims for a moment, fires bullets at the character's target within range
// while it has shots, then is thrown away.
#include "platform/core.h"
#include "platform/render/damage_number.h"
#include "platform/ui/sprite.h"

namespace platform {
class Animator;
}

class Gun : public platform::Behaviour {
public:
    float fireRate = 0;
    platform::Prefab bullet;
    float damage = 0;
    platform::Ref<platform::Transform> spawnPoint;
    int bulletCount = 0;
    platform::Prefab muzzleFX;
    float power = 0;
    platform::Prefab prop;
    platform::Ref<platform::SceneObject> uiObject;
    platform::Sprite icon;
    /// Popped above the gun when it runs empty.
    platform::DamageNumber damageNumber;
    float lookatCooldown = 1;
    float range = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Shoot();
    float nextFire = 0;
    platform::Ref<platform::Animator> anim;
    bool isActive = false;
};
