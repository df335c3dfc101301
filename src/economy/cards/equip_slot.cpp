// CardsHandler::EquipSlot: one equip slot of the collection screen.
#include "economy/cards/cards_handler.h"
#include "helpers/behaviour_extensions.h"
#include "persistence/save_load_manager.h"
#include "platform/animation/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

namespace Vardo::Cards {

using namespace platform;

namespace {
// Switches the label's parent object, not the label, so everything under that parent shows and
// hides together. A missing label or parent leaves the scene as it is.
void SetLevelHolderActive(const Ref<TextLabel>& levelText, bool active) {
    if (!levelText) return;
    if (Transform* parent = levelText->transform().parent())
        parent->sceneObject().SetActive(active);
}
}  // namespace

// Must run before EquipCard and Shake can be relied on, since both turn back on the isLocked value
// computed here. It does not remove a card already in the slot.
void CardsHandler::EquipSlot::SetLocked() {
    if (lockedText) lockedText->SetText(fmt::format("Unlocks at {}", unlockStage));
    // Reaching the stage is enough: with unlockStage 5, level 4 is locked and level 5 is open.
    isLocked = SaveLoadManager::GetFakeLevel() < unlockStage;
    if (lockCover) lockCover->SetActive(isLocked);
}

void CardsHandler::EquipSlot::EquipCard(const CardPtr& cardIn, CardsHandler& cardsHandler,
                                        bool fromStart, bool ignoreAnim) {
    // a copy: the caller's reference may be a field that a change listener resets
    const CardPtr card = cardIn;
    if (!card || isLocked) return;
    // A swap clears the old card's flag and switches off its rarity background, which would
    // otherwise stay lit beside the new one.
    if (!isEmpty) UnequipCard();
    _card = card;
    isEmpty = false;
    card->IsEquipped = true;
    _cardHandler = &cardsHandler;
    // Listeners already find the new card in place, but the icon and level text are still to be
    // drawn. A swap notifies twice, first with the slot empty.
    cardsHandler.OnCardChanged.Invoke();
    if (icon) {
        icon->color.a = 1;
        icon->sprite = card->Icon();
    }
    const int r = static_cast<int>(card->Rarity());
    // The rarity's number is the index into bgs; a value outside the list shows no background.
    if (r >= 0 && r < static_cast<int>(bgs.size()) && bgs[static_cast<size_t>(r)])
        bgs[static_cast<size_t>(r)]->SetActive(true);
    if (!ignoreAnim && anim) anim->SetTrigger("idle");
    SetLevelHolderActive(levelText, true);
    UpdateUI();
}

void CardsHandler::EquipSlot::UnequipCard() {
    if (_card) _card->IsEquipped = false;
    _card.reset();
    isEmpty = true;
    if (icon) icon->color.a = 0;
    for (const Ref<SceneObject>& bg : bgs)
        if (bg) bg->SetActive(false);
    // The handler is known only after a first EquipCard, so clearing a slot that was never filled
    // notifies nobody.
    if (_cardHandler) _cardHandler->OnCardChanged.Invoke();
    SetLevelHolderActive(levelText, false);
}

void CardsHandler::EquipSlot::UpdateUI() {
    if (isEmpty || !_card) return;
    // Levels count from zero: a stored 0 reads "Level 1". The value is widened before the addition
    // so that the sum cannot overflow.
    if (levelText) levelText->SetText(fmt::format("Level {}", int64_t{_card->Level()} + 1));
}

void CardsHandler::EquipSlot::Shake(bool enable) {
    if (isLocked) return;
    isShaking = enable;
    if (!anim) return;
    if (!enable) {
        anim->SetTrigger("idle");
        return;
    }
    // each slot resumes after its own random delay, so the slots shake out of step
    anim->SetEnabled(false);
    // With no handler to pass along for the delay, the animator is switched back on at once
    // instead of staying disabled.
    if (CardsHandler* owner = CardsHandler::GetInstance())
        Vardo::Helpers::BehaviourExtensions::SetEnabledDelayed(*anim, true, *owner,
                                                               Random::Range(0.f, 0.1f));
    else
        anim->SetEnabled(true);
    anim->SetTrigger("shake");
}

void CardsHandler::EquipSlot::TriggerRemind() {
    if (anim) anim->SetTrigger("reminder");
}

}  // namespace Vardo::Cards
