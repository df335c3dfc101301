/*
 * Draws one card record on a tile and passes presses on to the card panel. SetCard binds the
 * shared record and the handler and draws everything once; after that UpdateUI redraws whatever
 * can change, while the rarity frame is set only at binding. Changes go to the shared record, so
 * other holders of the card see them, but only this tile is redrawn.
 */
#include "economy/cards/card_behaviour.h"

#include "economy/cards/card_panel.h"
#include "economy/cards/cards_handler.h"
#include "helpers/behaviour_extensions.h"
#include "platform/animation/animator.h"
#include "platform/assert.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

namespace Vardo::Cards {

using namespace platform;

namespace {
void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void CardBehaviour::Start() {
    if (!anim) return;
    // owned by the collection controller, so the switch-off survives this tile's own
    // deactivation (a tile hidden with its grid during an equip choice)
    Behaviour* owner = CardsHandler::GetInstance();
    Vardo::Helpers::BehaviourExtensions::SetEnabledDelayed(*anim, false, owner ? *owner : *this,
                                                           1.f);
}

void CardBehaviour::SetCard(const CardPtr& card, CardsHandler& cardsHandler) {
    _card = card;
    _cardsHandler = &cardsHandler;
    // The card is stored before the check, so a failed bind leaves the tile empty and the other
    // methods return early instead of showing the previous card.
    if (!LW_ASSERT(_card, fmt::format("CardBehaviour '{}': given no card", name()))) return;
    UpdateUI();
    SetRareness(_card->Rarity());
}

void CardBehaviour::UpdateUI() {
    if (!_card) return;
    // Has to come before the progress part below: it shows the progress container for an owned
    // card, and the branch without a cost hides it again.
    SetLocked(_card->IsLocked());
    SetActive(equippedCover, _card->IsEquipped);
    if (icon) icon->sprite = _card->Icon();
    // Widened to 64 bits before adding 1, because a level saturated at the int maximum would
    // overflow.
    if (levelText) levelText->SetText(fmt::format("{}", int64_t{_card->Level()} + 1));
    const bool ready = _card->IsReadyToUpgrade();
    SetActive(readyToUpgrade, ready);
    SetActive(normalUpgrade, !ready);
    CardsHandler* handler = CardsHandler::GetInstance();
    // 0 stands for no handler as well as no cost, and both take the branch that avoids dividing by
    // it.
    const int needed = handler ? handler->GetNeededCard(*_card) : 0;
    if (needed != 0) {
        if (upgradeText) upgradeText->SetText(fmt::format("{}/{}", _card->CardCount(), needed));
        if (upgradeSlider)
            upgradeSlider->SetValue(static_cast<float>(_card->CardCount()) /
                                    static_cast<float>(needed));
    } else {
        if (upgradeText) upgradeText->SetText("");
        if (upgradeSlider) upgradeSlider->SetValue(0);
        SetActive(upgradeHodler, false);
    }
}

void CardBehaviour::SetLocked(bool value) {
    SetActive(lockCover, value);
    SetActive(upgradeHodler, !value);
}

void CardBehaviour::SetRareness(CardRarity rarity) {
    // Every frame goes off first, so a tile bound to another card does not keep its old frame; a
    // rarity beyond the list shows none.
    for (const Ref<SceneObject>& r : rarenesses) SetActive(r, false);
    const int i = static_cast<int>(rarity);
    if (i >= 0 && i < static_cast<int>(rarenesses.size()))
        SetActive(rarenesses[static_cast<size_t>(i)], true);
}

// Call it after SetCard, and again after any UpdateUI, which would bring back the equipped mark
// and the progress container.
void CardBehaviour::SetAsBought() {
    SetLocked(false);
    SetActive(equippedCover, false);
    if (levelText) levelText->sceneObject().SetActive(false);
    SetActive(upgradeHodler, false);
    for (const Ref<SceneObject>& o : hideObjectsWhenItsBought) SetActive(o, false);
}

void CardBehaviour::AddCard(int amount) {
    if (!_card) return;
    _card->AddCard(amount);
    UpdateUI();
}

void CardBehaviour::OnClicked() {
    if (!_card || !_cardsHandler) return;
    if (CardPanel* panel = CardPanel::GetInstance()) panel->ShowPanel(_card, *_cardsHandler);
}

Card::SaveUnit CardBehaviour::GetSaveUnit() const {
    return _card ? _card->GetSaveUnit() : Card::SaveUnit();
}

// Changes the record only; the tile shows the loaded values at the next UpdateUI.
void CardBehaviour::Load(std::optional<Card::SaveUnit> saveUnit) {
    if (_card) _card->Load(saveUnit);
}

}  // namespace Vardo::Cards
