#pragma once
// The player character: joystick movement in two control schemes, the target list and the
// nearest target, melee swings on a timer, life bars, death into a ragdoll.
#include "persistence/i_data_persistance.h"
#include "platform/core.h"

#include <memory>
#include <vector>

namespace platform {
class Joystick;
class Animator;
class Slider;
class RigidBody;
class Collider;
class SkinnedMeshRenderer;
class Material;
}  // namespace platform

class GameManager;
class InGameUI;

class CharController : public platform::Behaviour, public IDataPersistance {
public:
    /// The one character, set when it is created.
    static inline platform::Ref<CharController> charController;

    platform::Ref<platform::Joystick> joyStick;
    platform::Ref<platform::Animator> animator;
    float speed = 0;
    float rotationSpeed = 0;
    platform::Ref<platform::Transform> target;
    float targetLostDistance = 0;
    float targetLockDistance = 0;
    bool isWalking = false;
    platform::vec3 lookPos{0};
    platform::vec3 dir{0};
    float meleeAttackRadius = 0;
    float meleeDamage = 0;
    float attackRate = 0;
    float nextAttack = 0;
    std::vector<platform::Ref<platform::Transform>> targets;
    float life = 0;
    float Maxlife = 0;
    platform::Prefab damageFX;
    platform::Prefab dieFX;
    platform::Ref<platform::Slider> lifeSlider;
    platform::Ref<platform::Slider> lifeSliderSecond;
    float sliderShowTime = 0;
    platform::Ref<platform::RigidBody> hips;
    std::vector<platform::Ref<platform::Collider>> colliders;
    std::vector<platform::Ref<platform::RigidBody>> limbRigidbodies;
    std::vector<platform::Ref<platform::SkinnedMeshRenderer>> charMeshs;
    std::shared_ptr<platform::Material> deadMat;
    platform::Ref<platform::SkinnedMeshRenderer> meshRenderer;
    std::vector<platform::Ref<platform::Collider>> hitColliders;
    std::vector<platform::Ref<platform::SceneObject>> activeDrop;
    platform::Ref<InGameUI> inGameUI;
    platform::Ref<platform::SceneObject> middlePointObject;
    bool isDead = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    /// One melee blow at the current target (from the swing's animation event).
    void MeleeAttack();
    /// A blow from an enemy.
    void TakeDamage(int damage);
    void RagdollOn();
    void FindMiddlePointBetweenObjects();

    void LoadData(const gameData& data) override;
    void SaveData(gameData& data) override;

private:
    void GetRagdollBits();
    void RagdollOff();
    platform::Sequence Die();
    /// The frame's steps, with the level controller (if any) and the stick read once.
    void Look(const GameManager* gm, platform::vec2 stick);
    void Move(const GameManager* gm, platform::vec2 stick);
    void FindTarget();

    bool warnedNoLevel_ = false;
};
