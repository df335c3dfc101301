/*
 * Builds timed text pop-ups as sequences that do not depend on the manager once made. Both
 * SpawnPopUp forms settle the position and hand over the template and text by value; PopUpRoutine
 * then does the copying, waiting and closing.
 */
#include "ui/pop_up_manager.h"

#include "platform/animation/animator.h"
#include "platform/assert.h"
#include "platform/ui/text_label.h"

using namespace platform;

namespace {
// A free function: the sequence may outlive the manager, so it keeps only its own copies.
Sequence PopUpRoutine(Prefab popup, vec3 targetPos, std::string text, float visibleTime) {
    if (!LW_ASSERT(popup, "PopUpManager: no pop-up template")) co_return;
    SceneObject* copy = Instantiate(popup);
    if (!copy) co_return;
    copy->transform().SetPosition(targetPos);
    if (TextLabel* label = copy->GetComponentInChildren<TextLabel>(true)) label->SetText(text);
    // The copy can be destroyed during the wait, so it is held by a Ref and tested again
    // afterwards.
    Ref<SceneObject> shown(copy);
    co_await WaitSeconds(visibleTime);
    if (!shown) co_return;
    if (Animator* anim = shown->GetComponent<Animator>()) anim->SetTrigger("PopUpClose");
    Destroy(shown, 1.f);
}
}  // namespace

Sequence PopUpManager::SpawnPopUp(vec3 targetPos, std::string damageText, float visibleTime) const {
    return PopUpRoutine(damagePopup, targetPos, std::move(damageText), visibleTime);
}

Sequence PopUpManager::SpawnPopUp(vec3 targetPos, std::string damageText, float visibleTime,
                                  bool randomPosOffset, float maxX, float maxZ) const {
    // With maxX 2, an x of 5 ends between 3 and 7. The draw happens at this call.
    if (randomPosOffset) {
        targetPos.x += Random::Range(-maxX, maxX);
        targetPos.z += Random::Range(-maxZ, maxZ);
    }
    return PopUpRoutine(damagePopup, targetPos, std::move(damageText), visibleTime);
}
