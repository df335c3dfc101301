/*
 * Runs a box from its first hit to its removal. TakeDamage lowers life and plays the feedback,
 * while Update copies life to the two bars each frame. When life runs out, Explode takes the box
 * out of the character's targets, throws the pieces, releases a pickup and schedules the removal.
 * The isExplode flag closes the damage path from then on, so a box breaks once.
 */
#include "enemies/box.h"

#include "level/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "player/camera_shake.h"
#include "player/char_controller.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr float kShakeIntensity = 0.5f;
constexpr float kShakeSeconds = 0.2f;
constexpr float kHitFlashSeconds = 0.1f;
// The burst that sends the pieces flying, and how long they take to shrink away.
constexpr float kBurstForce = 500.f;
constexpr float kBurstRadius = 10.f;
constexpr float kBurstUpwards = 0.3f;
constexpr float kShrinkMin = 2.f;
constexpr float kShrinkMax = 3.f;
// The pickup appears this far above the box's pivot.
constexpr float kPickupHeight = 1.5f;
constexpr float kRemoveAfterBreak = 2.f;

}  // namespace

// Both bars take their range from life as it stands now, so life must have its starting value
// before this runs.
void Box::Start() {
    rb = GetComponent<RigidBody>();
    _animator = GetComponentInChildren<Animator>();
    for (const Ref<Slider>& s : {lifeSlider, lifeSliderSecond}) {
        if (!s) continue;
        s->SetMaxValue(life);
        s->SetValue(life);
    }
}

// The first bar jumps to the current life and the second slides after it at lerpSpeed units per
// second, which leaves the recent loss visible for a moment.
void Box::Update() {
    if (Slider* s = lifeSlider.get()) s->SetValue(life);
    if (Slider* s = lifeSliderSecond.get())
        s->SetValue(MoveTowards(s->value(), life, lerpSpeed * Time::deltaTime()));
}

void Box::TakeDamage(float damage, Transform* damaging) {
    // The object stays in the scene for a while after breaking; without this check a late hit
    // would release another pickup.
    if (isExplode) return;
    if (CameraShake* shaker = CameraShake::camerShake.get())
        shaker->Shake(kShakeIntensity, kShakeSeconds);
    // The bars are switched on by the first hit only.
    if (!isTakenDamage) {
        if (lifeSlider) lifeSlider->sceneObject().SetActive(true);
        if (lifeSliderSecond) lifeSliderSecond->sceneObject().SetActive(true);
    }
    isTakenDamage = true;
    life -= damage;
    damageNumber.Spawn(transform().position(), damage);
    // Exactly zero breaks the box: with life 3 and hits of 1, the third hit does it. The hit
    // effects below still play for that last blow.
    if (life <= 0) Explode();
    if (_animator) _animator->SetTrigger("Hit");
    // The effect marks the point of impact: where the bullet or the weapon was.
    const vec3 impact = damaging ? damaging->position() : transform().position();
    if (hitFX) Instantiate(hitFX, impact, transform().rotation());
    FlashInChildren(sceneObject(), Color::White(), kHitFlashSeconds);
}

void Box::Explode() {
    if (CharController* character = CharController::charController.get()) {
        auto& targets = character->targets;
        // Leaves the character's target list while the transform is still alive, so the character
        // does not keep aiming at a broken box.
        auto it = std::find(targets.begin(), targets.end(), Ref<Transform>(&transform()));
        if (it != targets.end()) targets.erase(it);
    }
    isExplode = true;
    sceneObject().SetTag("Untagged");

    if (lifeSlider) Destroy(lifeSlider->sceneObject());
    if (lifeSliderSecond) Destroy(lifeSliderSecond->sceneObject());
    Destroy(collider);

    // Taken once, so the push on the pieces and the pickup share the same origin.
    const vec3 centre = transform().position();
    for (const Ref<SceneObject>& piece : shatters) {
        if (!piece) continue;
        // Pieces get their body only now; until the break they have no physics of their own from
        // this code.
        RigidBody& body = piece->AddComponent<RigidBody>();
        body.AddExplosionForce(kBurstForce, centre, kBurstRadius, kBurstUpwards, ForceMode::Force);
        Tween::Scale(piece->transform(), vec3(0), Random::Range(kShrinkMin, kShrinkMax));
    }

    Destroy(GetComponent<BoxCollider>());

    if (spawnable.empty()) {
        Log::Warning("Box '{}' broke with nothing to release (empty spawnable list)", name());
    } else {
        // Each list entry is equally likely, so listing a prefab twice doubles its chance. An
        // empty entry can be picked and releases nothing.
        const Prefab& pick =
            spawnable[static_cast<size_t>(Random::Range(0, static_cast<int>(spawnable.size())))];
        if (pick) {
            // Placed at the release point with the template's own rotation.
            Scene& scene = sceneObject().scene();
            SceneObject& pickup = pick.Build(scene);
            pickup.transform().SetPosition(centre + vec3(0, kPickupHeight, 0));
            // The pickup is woken only after it has been placed, so its first code runs at the
            // final position.
            scene.Wake(pickup);
        }
    }

    Destroy(sceneObject(), kRemoveAfterBreak);
}

// Gives the pieces the shared locked look and hides the bars through their parent. Without a game
// manager the material is set to null.
void Box::Lock() {
    for (const Ref<SceneObject>& piece : shatters) {
        if (!piece) continue;
        if (MeshRenderer* r = piece->GetComponent<MeshRenderer>())
            r->SetSharedMaterial(GameManager::instance ? GameManager::instance->lockedBox
                                                       : nullptr);
        if (lifeSlider)
            if (Transform* bars = lifeSlider->transform().parent())
                bars->sceneObject().SetActive(false);
    }
}
