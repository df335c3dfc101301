/*
 * Carries a pickup from rest to collection. Update counts down followTimer and then starts the
 * flight sequence once; the sequence waits, tweens to the character's position and calls Arrive,
 * which plays effects, reports to the evolve manager and destroys the object. With the default
 * timer of 1, that is about 1.7 seconds in all.
 */
#include "enemies/drop.h"

#include "player/char_controller.h"
#include "weapons/evolve_manager.h"

#include <algorithm>

using namespace platform;

namespace {
constexpr float kWaitBeforeFlight = 0.5f;
constexpr float kFlightSeconds = 0.2f;
// Experience effects appear this far above the arrival point.
constexpr float kEffectHeight = 1.f;
}  // namespace

void Drop::Update() {
    if (followTimer > 0) {
        followTimer -= Time::deltaTime();
    } else if (!followStarted) {
        followStarted = true;
        StartSequence(*this, StartFollow());
    }
}

// Collection needs no contact: the pickup flies to the spot where the character stood when the
// flight began and is collected there on arrival.
Sequence Drop::StartFollow() {
    co_await WaitSeconds(kWaitBeforeFlight);

    CharController* character = CharController::charController.get();
    if (!character) {
        Log::Warning("Drop '{}': no character to fly to; destroyed uncollected", name());
        Destroy(sceneObject());
        co_return;
    }
    // The tween may finish after the pickup is gone, so the callback holds a reference it can
    // test.
    Ref<Drop> self(this);
    Tween::Move(transform(), character->transform().position(), kFlightSeconds).OnComplete([self] {
        if (Drop* d = self.get()) d->Arrive();
    });
}

void Drop::Arrive() {
    CharController* character = CharController::charController.get();
    SceneObject& me = sceneObject();

    if (me.CompareTag("Drop")) {
        const vec3 at = transform().position() + vec3(0, kEffectHeight, 0);
        const quat rot = transform().rotation();
        // The first effect is attached to the character's spawn point when there is one; the
        // second stays loose in the world.
        Transform* spawnPoint = character ? character->transform().Find("SpawnPoint") : nullptr;
        if (powerUpFX) Instantiate(powerUpFX, at, rot, spawnPoint);
        if (powerUpVFX) Instantiate(powerUpVFX, at, rot);
    }

    // The manager gets the pickup while it still exists, so this must come before Destroy.
    if (EvolveManager* manager = EvolveManager::instance.get()) manager->Check(me);

    // Clears the character's references to this pickup, so that it does not go on targeting a
    // collected object.
    if (character) {
        auto& drops = character->activeDrop;
        auto it = std::find(drops.begin(), drops.end(), Ref<SceneObject>(&me));
        if (it != drops.end()) drops.erase(it);
        if (character->target == &transform()) character->target.Reset();
    }

    Destroy(me);
}
