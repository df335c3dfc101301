#pragma once
// A breakable loot box: takes melee and bullet damage, bursts into pieces and releases one
// random pickup.
#include "platform/core.h"
#include "platform/render/damage_number.h"

#include <vector>

namespace platform {
class Slider;
class Animator;
class RigidBody;
class BoxCollider;
}  // namespace platform

class Box : public platform::Behaviour {
public:
    float life = 0;
    platform::Ref<platform::Slider> lifeSlider;
    platform::Ref<platform::Slider> lifeSliderSecond;
    platform::Prefab hitFX;
    /// Authored reference to a mesh-shattering component; nothing uses it.
    platform::Ref<platform::Component> meshDestroy;
    bool isTakenDamage = false;
    std::vector<platform::Prefab> spawnable;
    std::vector<platform::Ref<platform::SceneObject>> shatters;
    platform::DamageNumber damageNumber;
    platform::Ref<platform::BoxCollider> collider;
    float lerpSpeed = 0;

    void Start() override;
    void Update() override;

    void TakeDamage(float damage, platform::Transform* damaging);
    void Lock();

private:
    void Explode();
    platform::Ref<platform::Animator> _animator;
    bool isExplode = false;
    platform::Ref<platform::RigidBody> rb;
};
