/*
 * Draws a flat guide line from the player to the current target. Check turns the line on or
 * removes the object, and Update then follows the character's aim and has SetPoses work out the
 * two ends before passing them to the renderer.
 */
#include "level/tutorial_behaviour.h"

#include "level/game_manager.h"
#include "persistence/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/render/line_renderer.h"
#include "player/char_controller.h"

using namespace platform;

void TutorialBehaviour::Start() {
    // An instance of its own, so that scrolling the texture never touches the shared material.
    if (lR && !linematerial) linematerial = lR->material();
}

void TutorialBehaviour::Check() {
    // Storing 1 at the first tap makes every later Check that reads it back remove the object,
    // even if that first level was never finished.
    if (Prefs::GetInt(PrefKeys::TutorialActive, PrefKeys::TutorialActiveAbsent) != 0) {
        Destroy(sceneObject());
        return;
    }
    Prefs::SetInt(PrefKeys::TutorialActive, 1);
    // A tap on the very first frame can come before Start.
    if (lR && !linematerial) linematerial = lR->material();
    ActivateLine(linematerial != nullptr);
}

void TutorialBehaviour::ActivateLine(bool Activate) {
    activeLine = Activate;
    if (lR) lR->SetEnabled(Activate);
}

void TutorialBehaviour::SetLinePoint(SceneObject* Target) {
    target = Target;
}

void TutorialBehaviour::Update() {
    // Destroyed at the end of this frame; the steps below still run once.
    if (GameManager* game = GameManager::instance.get(); game && game->lootPhaseDone)
        Destroy(sceneObject());

    if (CharController* character = CharController::charController.get()) {
        if (character->target) {
            SceneObject& aimed = character->target->sceneObject();
            // For a name containing either word, the last accepted target stays.
            if (aimed.name.find("Emerald") == std::string::npos &&
                aimed.name.find("MetalBox") == std::string::npos)
                target = &aimed;
        }
    }

    if (activeLine && target && player && lR) {
        SetPoses();
        if (lR->positionCount() < 2) lR->SetPositionCount(2);
        lR->SetPosition(0, startPose);
        lR->SetPosition(1, endPose);
    }
}

// Both ends sit at height 0.1, so the distance is purely horizontal. From x 0, z 0 to x 3, z 4 it
// is 5, giving a texture scale of 4. The offset drops 0.02 per call, one full unit in 50 calls.
void TutorialBehaviour::SetPoses() {
    const vec3 from = player->transform().position();
    const vec3 to = target->transform().position();
    startPose = vec3(from.x, 0.1f, from.z);
    endPose = vec3(to.x, 0.1f, to.z);
    if (linematerial) {
        linematerial->mainTextureScale = vec2(Distance(startPose, endPose) - 1, 1);
        linematerial->mainTextureOffset.x -= 0.02f;
    }
}
