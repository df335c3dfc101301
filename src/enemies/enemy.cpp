#include "enemies/enemy.h"

#include "economy/cards/card_effects.h"
#include "economy/currency/currencies_handler.h"
#include "level/game_manager.h"
#include "level/layers.h"
#include "platform/animation/animator.h"
#include "platform/navigation/destination_setter.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/slider.h"
#include "player/char_controller.h"
#include "stats/stat_effects.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// Height the enemy rises to out of the ground, and how long it takes.
constexpr float kRiseHeight = 0.8f;
constexpr float kRiseSeconds = 3.f;
// A swing starts inside kAttackRange and lands inside kDamageRange.
constexpr float kAttackRange = 2.f;
constexpr float kDamageRange = 3.f;
constexpr int kLifePerLevel = 3;
// Coins that fly from a dying enemy for show; the real credit is paid directly.
constexpr int64_t kFlyingCoins = 5;
constexpr float kRemoveAfterDeath = 2.f;
constexpr float kDeathPush = 10000.f;
constexpr float kHitFlashSeconds = 0.1f;

// Objects of this name keep their collider and body while the ragdoll is off.
bool KeepsPhysics(const Component& c) {
    return c.sceneObject().name == "Collider";
}

void RemoveOne(std::vector<Ref<Transform>>& list, Transform& t) {
    auto it = std::find(list.begin(), list.end(), Ref<Transform>(&t));
    if (it != list.end()) list.erase(it);
}

}  // namespace

// The engine runs a physics step before a new object's first frame, so the ragdoll is also
// switched off as soon as the enemy is created: its limbs never fight the capsule.
void Enemy::Awake() {
    GetRagdollBits();
    RagdollOff();
}

void Enemy::Start() {
    GetRagdollBits();
    RagdollOff();

    const int level = GameManager::instance ? GameManager::instance->level : 0;
    life += static_cast<float>(level * kLifePerLevel);
    for (const Ref<Slider>& s : {lifeSlider, lifeSliderSecond}) {
        if (!s) continue;
        s->SetMaxValue(life);
        s->SetValue(life);
    }

    if (CharController* character = CharController::charController.get())
        target = &character->transform();

    // Rising: no chase and no falling until the enemy stands on the ground.
    Ref<Enemy> self(this);
    Tween::MoveY(transform(), kRiseHeight, kRiseSeconds).OnComplete([self] {
        Enemy* e = self.get();
        if (!e) return;
        if (NavAgent* agent = e->GetComponent<NavAgent>()) agent->SetEnabled(true);
        if (RigidBody* body = e->GetComponent<RigidBody>()) body->SetKinematic(false);
    });
}

void Enemy::Update() {
    CharController* character = CharController::charController.get();

    if (!agentLooked_) {
        agentLooked_ = true;
        agent_ = GetComponent<NavAgent>();
    }
    if (NavAgent* agent = agent_.get())
        if (agent->enabled() && character) agent->SetDestination(character->transform().position());

    if (Input::GetKeyDown(Key::G)) RagdollOn();

    if (sliderShowTime > 0) {
        sliderShowTime -= Time::deltaTime();
    } else {
        if (lifeSlider) lifeSlider->sceneObject().SetActive(false);
        if (lifeSliderSecond) lifeSliderSecond->sceneObject().SetActive(false);
    }

    if (Slider* s = lifeSlider.get())
        s->SetValue(MoveTowards(s->value(), life, 20 * Time::deltaTime()));
    if (Slider* s = lifeSliderSecond.get())
        s->SetValue(MoveTowards(s->value(), life, 6 * Time::deltaTime()));

    // Every frame in reach: the animator's state machine decides when a new swing starts.
    if (animator && character &&
        Distance(character->transform().position(), transform().position()) < kAttackRange)
        animator->SetTrigger("Attack");

    if (!character || character->isDead) {
        Destroy(GetComponent<DestinationSetter>());
        Destroy(GetComponent<PathFollower>());
        Destroy(GetComponent<RigidBody>());
        if (animator) animator->SetBool("Idle", true);
    }
}

void Enemy::CheckDamage() {
    CharController* character = CharController::charController.get();
    if (character &&
        Distance(character->transform().position(), transform().position()) < kDamageRange)
        character->TakeDamage(1);
}

void Enemy::TakeDamage(float damage) {
    if (animator) animator->SetTrigger("TakeDamage");
    if (lifeSlider) lifeSlider->sceneObject().SetActive(true);
    if (lifeSliderSecond) lifeSliderSecond->sceneObject().SetActive(true);
    sliderShowTime = 1;
    if (animator) animator->SetTrigger("Hit");
    if (hitFX) Instantiate(hitFX, transform().position(), transform().rotation());
    FlashInChildren(sceneObject(), Color::White(), kHitFlashSeconds);
    damageNumber.Spawn(transform().position(), damage);
    life -= damage;
    if (life <= 0) Die();
}

void Enemy::Die() {
    // The tag change keeps bullets and blows away from a dead body; this guards direct calls.
    if (dead_) return;
    dead_ = true;

    CharController* character = CharController::charController.get();
    if (character) RemoveOne(character->targets, transform());

    Destroy(GetComponent<CapsuleCollider>());
    Destroy(GetComponent<RigidBody>());
    sceneObject().SetTag("Untagged");
    Destroy(GetComponent<NavAgent>());
    sceneObject().SetLayer(layers::kDead);

    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance()) {
        wallet->Spawn3DCurrency(kFlyingCoins, CurrencyTypes::Coins, transform().position(), true);
        const int64_t base = GameManager::instance
                                 ? GameManager::instance->incomeCount + GameManager::instance->level
                                 : 0;
        // The Income stat and the equipped effect cards scale the credit, to the nearest coin.
        const int64_t credit =
            std::llround(static_cast<double>(base) * Vardo::Stats::StatEffects::IncomeFactor() *
                         Vardo::Cards::CardEffects::CoinFactor());
        wallet->UpdateCurrency(credit, CurrencyTypes::Coins, false, false);
    } else {
        Log::Warning("Enemy '{}' died with no wallet in the scene: nothing paid", name());
    }

    if (lifeSlider)
        if (Transform* bars = lifeSlider->transform().parent()) Destroy(bars->sceneObject());

    if (GameManager* gm = GameManager::instance.get()) {
        auto& list = gm->enemyList;
        auto it = std::find(list.begin(), list.end(), Ref<SceneObject>(&sceneObject()));
        if (it != list.end()) list.erase(it);
    }

    if (dieFX) Instantiate(dieFX, transform().position(), transform().rotation());

    // A second entry, if there is one: the target volume lists an enemy once per entry.
    if (character) RemoveOne(character->targets, transform());

    Destroy(sceneObject(), kRemoveAfterDeath);
    RagdollOn();
    if (meshRenderer) meshRenderer->SetSharedMaterial(deadMat);
}

void Enemy::GetRagdollBits() {
    colliders.clear();
    limbRigidbodies.clear();
    for (Collider* c : sceneObject().GetComponentsInChildren<Collider>()) colliders.emplace_back(c);
    for (RigidBody* rb : sceneObject().GetComponentsInChildren<RigidBody>())
        limbRigidbodies.emplace_back(rb);
}

void Enemy::RagdollOff() {
    for (const Ref<Collider>& c : colliders)
        if (c && !KeepsPhysics(*c)) c->SetEnabled(false);
    for (const Ref<RigidBody>& rb : limbRigidbodies)
        if (rb && !KeepsPhysics(*rb)) rb->SetKinematic(true);
    if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
}

void Enemy::RagdollOn() {
    for (const Ref<Collider>& c : colliders)
        if (c) c->SetEnabled(true);
    for (const Ref<RigidBody>& rb : limbRigidbodies)
        if (rb) rb->SetKinematic(false);
    Destroy(animator);
    SetEnabled(false);
    if (hips) hips->AddForce(vec3(0, 0, 1) * kDeathPush, ForceMode::Force);
}
