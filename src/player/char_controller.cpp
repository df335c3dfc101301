#include "player/char_controller.h"

#include "economy/cards/card_effects.h"
#include "enemies/box.h"
#include "enemies/drop.h"
#include "enemies/enemy.h"
#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "player/target_finder.h"
#include "stats/stat_effects.h"
#include "ui/in_game_ui.h"
#include "weapons/evolve_manager.h"

#include <algorithm>
#include <limits>

using namespace platform;

namespace {

// Below this squared length the stick counts as centred.
constexpr float kStickCentred = 1e-10f;
// The white hit flash on the body, in seconds of scaled time.
constexpr float kHitFlashSeconds = 0.1f;
// Room for a full wave in the target volume at once, so that entries never reallocate mid-fight.
constexpr size_t kTargetRoom = 256;

/// Removes every entry that no longer exists, walking by index: the entry right after a
/// removed one is skipped this time and caught on a later frame.
template <class T>
void SweepDestroyed(std::vector<Ref<T>>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void SetSliderObjectActive(const Ref<Slider>& slider, bool active) {
    if (slider) slider->sceneObject().SetActive(active);
}

}  // namespace

// A character made during a frame may meet that frame's physics step before its first frame,
// so the ragdoll is also switched off as soon as it is created: its limbs never fight the
// capsule.
void CharController::Awake() {
    charController = this;
    targets.reserve(kTargetRoom);
    GetRagdollBits();
    RagdollOff();
}

void CharController::Start() {
    for (const Ref<Slider>& s : {lifeSlider, lifeSliderSecond}) {
        if (!s) continue;
        s->SetMaxValue(life);
        s->SetValue(life);
    }
    GetRagdollBits();
    RagdollOff();
}

void CharController::Update() {
    GameManager* gm = GameManager::instance.get();
    if (!gm && !warnedNoLevel_) {
        warnedNoLevel_ = true;
        Log::Warning("CharController '{}': no level controller; loot-phase controls", name());
    }
    const bool lootPhaseDone = gm && gm->lootPhaseDone;

    if (lootPhaseDone) FindMiddlePointBetweenObjects();

    SweepDestroyed(activeDrop);
    SweepDestroyed(targets);

    const vec2 stick = joyStick ? joyStick->Direction() : vec2(0);
    Look(gm, stick);
    Move(gm, stick);
    FindTarget();

    if (Drop* drop = sceneObject().scene().FindObjectOfType<Drop>()) {
        Ref<SceneObject> dropObject(&drop->sceneObject());
        if (std::find(activeDrop.begin(), activeDrop.end(), dropObject) == activeDrop.end())
            activeDrop.push_back(dropObject);
    }

    if (Animator* anim = animator.get()) {
        if (lootPhaseDone) {
            anim->SetFloat("Y", stick.y);
            anim->SetFloat("X", stick.x);
        } else {
            anim->SetFloat("Y", glm::dot(stick, stick) < kStickCentred ? 0.f : 1.f);
        }
    }

    if (nextAttack > 0) {
        nextAttack -= Time::deltaTime();
    } else if (Transform* t = target.get()) {
        const bool attackable = t->CompareTag("Box") || t->CompareTag("Enemy");
        const bool meleeInHand = EvolveManager::instance && EvolveManager::instance->isMelee;
        if (attackable && meleeInHand &&
            Distance(transform().position(), t->position()) < meleeAttackRadius) {
            if (animator) animator->SetTrigger("MeleeAttack");
            nextAttack = attackRate;
        }
    }

    if (sliderShowTime > 0) {
        sliderShowTime -= Time::deltaTime();
    } else {
        SetSliderObjectActive(lifeSlider, false);
        SetSliderObjectActive(lifeSliderSecond, false);
    }

    if (Slider* s = lifeSlider.get())
        s->SetValue(MoveTowards(s->value(), life, 10 * Time::deltaTime()));
    if (Slider* s = lifeSliderSecond.get())
        s->SetValue(MoveTowards(s->value(), life, 5 * Time::deltaTime()));

    if (Input::GetKeyDown(Key::A)) StartSequence(*this, Die());
}

void CharController::OnTriggerEnter(Collider&) {
    // Touching an enemy has no consequence: damage comes only from the enemy's blow.
}

void CharController::FindMiddlePointBetweenObjects() {
    if (targets.empty() || !target || !middlePointObject) return;
    // A new tween every frame: the aim point trails a moving target.
    Tween::Move(middlePointObject->transform(), target->position(), 0.3f).SetEase(Ease::InOutSine);
}

void CharController::Look(const GameManager* gm, vec2 stick) {
    if (target && gm && gm->lootPhaseDone) {
        if (!middlePointObject) return;
        vec3 d = middlePointObject->transform().position() - transform().position();
        d.y = 0;
        lookPos = d;
        const float maxDegrees = rotationSpeed * 0.5f * Time::deltaTime();
        transform().SetRotation(RotateTowards(transform().rotation(), LookRotation(d), maxDegrees));
    } else if (glm::dot(stick, stick) >= kStickCentred) {
        // The right axis takes the stick direction, so the character faces a quarter turn from
        // it: forward = (-y, 0, x). Upright, whatever the body's tilt was.
        transform().SetRotation(LookRotation(glm::normalize(vec3(-stick.y, 0, stick.x))));
    }
}

void CharController::Move(const GameManager* gm, vec2 stick) {
    const float step = speed * Time::deltaTime();
    if (gm && gm->levelStarted) {
        dir = Normalized(vec3(stick.x, 0, stick.y));
        isWalking = dir != vec3(0);
        if (isWalking) transform().Translate(dir * step, Space::Self);
    } else {
        isWalking = glm::dot(stick, stick) >= kStickCentred;
        if (isWalking)
            transform().SetPosition(transform().position() + transform().forward() * step);
    }
    if (animator) animator->SetBool("isWalking", isWalking);
}

void CharController::FindTarget() {
    const vec3 here = transform().position();
    float best = std::numeric_limits<float>::infinity();
    Transform* nearest = nullptr;
    for (const Ref<Transform>& entry : targets) {
        Transform* t = entry.get();
        if (!t) continue;
        const float d = Distance(here, t->position());
        if (d < best) {
            best = d;
            nearest = t;
        }
    }
    if (nearest) target = nearest;
}

void CharController::MeleeAttack() {
    if (isDead) return;  // a swing event that comes after the death lands nothing
    Transform* t = target.get();
    if (!t) return;
    // The equipped cards and the Attack stat act on the blow, not on meleeDamage itself: the
    // field is what the game-data file and the in-run upgrades keep.
    const float blow = (meleeDamage + Vardo::Cards::CardEffects::MeleeBonus()) *
                       Vardo::Stats::StatEffects::DamageFactor();
    if (t->CompareTag("Box")) {
        if (Box* box = t->GetComponent<Box>()) {
            SceneObject* weapon =
                EvolveManager::instance ? EvolveManager::instance->currentWeapon.get() : nullptr;
            box->TakeDamage(blow, weapon ? &weapon->transform() : nullptr);
        }
    }
    if (t->CompareTag("Enemy")) {
        if (Enemy* enemy = t->GetComponent<Enemy>()) enemy->TakeDamage(blow);
    }
}

void CharController::TakeDamage(int damage) {
    if (isDead) return;
    if (animator) animator->SetTrigger("TakeDamage");
    SetSliderObjectActive(lifeSlider, true);
    SetSliderObjectActive(lifeSliderSecond, true);
    sliderShowTime = 1;
    life -= static_cast<float>(damage) * Vardo::Stats::StatEffects::DamageTakenFactor() *
            Vardo::Cards::CardEffects::DamageTakenFactor();
    if (damageFX) Instantiate(damageFX, transform().position(), transform().rotation());
    FlashInChildren(sceneObject(), Color::White(), kHitFlashSeconds);
    if (life <= 0) StartSequence(*this, Die());
}

void CharController::GetRagdollBits() {
    colliders.clear();
    limbRigidbodies.clear();
    for (Collider* c : sceneObject().GetComponentsInChildren<Collider>()) colliders.emplace_back(c);
    for (RigidBody* rb : sceneObject().GetComponentsInChildren<RigidBody>())
        limbRigidbodies.emplace_back(rb);
}

void CharController::RagdollOff() {
    for (const Ref<Collider>& c : colliders)
        if (c) c->SetEnabled(false);
    for (const Ref<RigidBody>& rb : limbRigidbodies)
        if (rb) rb->SetKinematic(true);
    if (TargetFinder* finder = sceneObject().scene().FindObjectOfType<TargetFinder>())
        if (BoxCollider* volume = finder->GetComponent<BoxCollider>()) volume->SetEnabled(true);
    if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
    if (RigidBody* body = GetComponent<RigidBody>()) body->SetKinematic(false);
}

void CharController::RagdollOn() {
    for (const Ref<Collider>& c : colliders)
        if (c) c->SetEnabled(true);
    for (const Ref<RigidBody>& rb : limbRigidbodies)
        if (rb) rb->SetKinematic(false);
    if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    Destroy(animator);
    if (GameManager::instance)
        if (VirtualCamera* cam = GameManager::instance->inGameCamera.get()) {
            cam->follow.Reset();
            cam->lookAt.Reset();
        }
    SetEnabled(false);
}

Sequence CharController::Die() {
    isDead = true;
    if (lifeSlider)
        if (Transform* bars = lifeSlider->transform().parent())
            bars->sceneObject().SetActive(false);
    RagdollOn();
    if (meshRenderer) meshRenderer->SetSharedMaterial(deadMat);

    co_await WaitSeconds(1);

    if (inGameUI) inGameUI->CallLevelFail();
}

void CharController::LoadData(const gameData& data) {
    meleeDamage = data.meleeDamage;
    attackRate = data.fireRate;
}

void CharController::SaveData(gameData& data) {
    data.fireRate = attackRate;
    data.meleeDamage = meleeDamage;
}
