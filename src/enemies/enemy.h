#pragma once
// The foe of the combat phase: rises, chases with a navigation agent, strikes from its
// attack animation, dies into a ragdoll and pays coins.
#include "platform/core.h"
#include "platform/render/damage_number.h"

#include <memory>
#include <vector>

namespace platform {
class Animator;
class Slider;
class RigidBody;
class Collider;
class SkinnedMeshRenderer;
class NavAgent;
class Material;
}  // namespace platform

class Enemy : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> animator;
    float speed = 0;
    platform::Ref<platform::Transform> target;
    platform::vec3 lookPos{0};
    platform::Prefab hitFX;
    platform::Prefab dieFX;
    float life = 0;
    platform::Ref<platform::Slider> lifeSlider;
    platform::Ref<platform::Slider> lifeSliderSecond;
    platform::DamageNumber damageNumber;
    platform::Ref<platform::RigidBody> hips;
    std::vector<platform::Ref<platform::Collider>> colliders;
    std::vector<platform::Ref<platform::RigidBody>> limbRigidbodies;
    std::vector<platform::Ref<platform::SkinnedMeshRenderer>> charMeshs;
    std::shared_ptr<platform::Material> deadMat;
    platform::Ref<platform::SkinnedMeshRenderer> meshRenderer;

    void Awake() override;
    void Start() override;
    void Update() override;

    void TakeDamage(float damage);
    void Die();
    /// The blow, from the attack animation's event.
    void CheckDamage();
    void RagdollOn();

private:
    void GetRagdollBits();
    void RagdollOff();
    bool isTakenDamage = false;
    float sliderShowTime = 0;
    bool dead_ = false;
    platform::Ref<platform::NavAgent> agent_;  // looked up once; empty once destroyed
    bool agentLooked_ = false;
};
