/*
 * Shows the details of one card and carries out equip, unequip and enhance on it. ShowPanel stores
 * the card and its handler, fills the widgets and starts the show sequence; the buttons then act
 * on that stored pair. Equip and Unequip close the panel, while Enhance keeps it open and redraws
 * it. A single sequence handle serves both showing and hiding, so the latest request wins.
 */
#include "economy/cards/card_panel.h"

#include "economy/cards/card_effects.h"
#include "economy/cards/cards_handler.h"
#include "helpers/number_extensions.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

#include <fmt/format.h>

#include <cmath>

namespace Vardo::Cards {

using namespace platform;

namespace {
/// One decimal place, halves rounded away from zero (12.25 gives 12.3).
std::string OneDecimal(float v) {
    return fmt::format("{:.1f}", std::round(static_cast<double>(v) * 10) / 10);
}
void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
void SetShown(const std::vector<Ref<SceneObject>>& list, int i, bool active) {
    // Ignoring a bad index lets the lists differ in length and lets a rarity without a frame show
    // nothing.
    if (i >= 0 && i < static_cast<int>(list.size()))
        SetActive(list[static_cast<size_t>(i)], active);
}
}  // namespace

void CardPanel::Stat::Set(const Card& card) const {
    // Only ever switches the row on. The caller has to hide all rows first, or those of the
    // previous card would stay.
    if (!HasAllFlags(card.StatType(), type)) return;
    SetActive(gameObject, true);
    if (!valueText) return;
    float value = 0;
    switch (type) {
        case CardStatType::damage:
            value = card.Damage();
            break;
        case CardStatType::defence:
            value = card.Defence();
            break;
        case CardStatType::duration:
            value = card.Duration();
            break;
        case CardStatType::coolDown:
            value = card.CoolDown();
            break;
        case CardStatType::effect:
            value = card.Effect();
            break;
        default:  // count, or a combination: no value of its own
            valueText->SetText("");
            return;
    }
    valueText->SetText(isUsingUnitText ? Vardo::Helpers::NumberExtensions::ToUnitString(value)
                                       : OneDecimal(value));
}

CardPanel* CardPanel::GetInstance() {
    // The scene is searched only while the cached reference is empty; without an engine or a scene
    // the result is null, which callers must check.
    if (!Instance) {
        if (Engine* e = Engine::currentOrNull(); e && e->hasScene())
            Instance = e->scene().FindObjectOfType<CardPanel>(true);
    }
    return Instance.get();
}

void CardPanel::ShowPanel(const CardPtr& card, CardsHandler& cardsHandler) {
    // While an equip choice is running, a press on a card must not open the panel over it.
    if (!card || CardsHandler::IsEquipping) return;
    isActive_ = true;
    _card = card;
    _cardsHandler = &cardsHandler;
    // Needs the card and the handler stored above, as the equip button's state depends on both.
    // The widgets are filled before the frame is switched on, so the previous card never shows.
    UpdateUI();
    // a hide still waiting would take the frame away again
    StopSequence(panelSequence_);
    panelSequence_ = StartSequence(*this, SetPanelActiveEnum(true));
}

void CardPanel::UpdateUI() {
    if (!_card) return;
    const Card& card = *_card;
    // Hiding is a separate pass: in a single loop, a later entry that shares a row object could
    // hide what an earlier one had just shown.
    for (const Stat& s : stats) SetActive(s.gameObject, false);
    for (const Stat& s : stats) s.Set(card);

    if (icon) icon->sprite = card.Icon();
    for (int i = 0; i < static_cast<int>(iconBGs.size()); ++i) {
        SetShown(iconBGs, i, false);
        SetShown(nameBGs, i, false);
    }

    if (card.IsOwned()) {
        SetActive(upgradeHolder, true);
        CardsHandler* handler = CardsHandler::GetInstance();
        // A cost of 0 covers both a missing handler and a card with no further level. It selects
        // the branch without progress and keeps the division below from running with 0.
        const int needed = handler ? handler->GetNeededCard(card) : 0;
        if (needed != 0) {
            if (upgradeCardCountText)
                upgradeCardCountText->SetText(fmt::format("{}/{}", card.CardCount(), needed));
            if (card.IsReadyToUpgrade()) {
                SetActive(upgradeNormalHolder, false);
                SetActive(upgradeFullHolder, true);
            } else {
                SetActive(upgradeNormalHolder, true);
                SetActive(upgradeFullHolder, false);
                if (upgradeCardSlider)
                    upgradeCardSlider->SetValue(static_cast<float>(card.CardCount()) /
                                                static_cast<float>(needed));
            }
        } else {
            SetActive(upgradeNormalHolder, false);
            SetActive(upgradeFullHolder, false);
            if (upgradeCardCountText) upgradeCardCountText->SetText("");
        }
        // An owned card can be equipped only while the handler reports room, so the button greys
        // out when the slots are full.
        if (equipButton)
            equipButton->SetInteractable(_cardsHandler && _cardsHandler->IsThereSpace());
    } else {
        if (equipButton) equipButton->SetInteractable(false);
        SetActive(upgradeHolder, false);
    }

    // Equip and unequip swap places, so one of the two is offered at a time. For a locked card the
    // equip button stays visible but was disabled above.
    if (equipButton) equipButton->sceneObject().SetActive(!card.IsEquipped);
    SetActive(unequipButton, card.IsEquipped);
    if (enhanceButton) enhanceButton->SetInteractable(card.IsReadyToUpgrade());

    const int r = static_cast<int>(card.Rarity());
    // Comes after the loop that hid the frames, leaving just the one for this rarity.
    SetShown(iconBGs, r, true);
    SetShown(nameBGs, r, true);
    if (nameText) nameText->SetText(card.Name());
    if (descriptionText) descriptionText->SetText(card.Description());
    if (levelEffectText) levelEffectText->SetText(CardEffects::LevelText(card));
    // The sum is done in 64 bits, as Level + 1 would overflow at the largest int.
    if (levelText) levelText->SetText(fmt::format("{}", int64_t{card.Level()} + 1));
}

void CardPanel::Equip() {
    // The handler acts before Close, while the stored card and handler are still the ones the
    // player was looking at.
    if (_cardsHandler && _card) _cardsHandler->EquipItem(_card);
    Close();
}

void CardPanel::Unequip() {
    if (_cardsHandler && _card) _cardsHandler->UnquipItem(_card);
    Close();
}

void CardPanel::Enhance() {
    if (!_card) return;
    // LevelUp checks the cost itself but returns no result, so the steps below run whether or not
    // a level was gained. UpdateUI makes the enhance button interactable only when the card is
    // ready, which keeps the two in step.
    _card->LevelUp();
    if (_cardsHandler) _cardsHandler->UpdateUI();
    if (upgradeFX) upgradeFX->Play();
    if (_cardsHandler) _cardsHandler->OnCardChanged.Invoke();
    // Redrawn last, so the panel shows the card as the handler and the event's listeners leave it,
    // with the cost of the following level.
    UpdateUI();
}

void CardPanel::Close() {
    // Stops a show or an earlier hide first, so two sequences never work on the frame at once. The
    // panel counts as inactive immediately, although its frame stays on until the hide sequence
    // ends.
    StopSequence(panelSequence_);
    panelSequence_ = StartSequence(*this, SetPanelActiveEnum(false));
    isActive_ = false;
}

// Real time: the panel opens and closes while the game is paused.
Sequence CardPanel::SetPanelActiveEnum(bool active) {
    if (active) {
        SetActive(frame, true);
        if (anim) anim->SetTrigger("show");
        co_return;
    }
    if (anim) anim->SetTrigger("hide");
    // Leaves the frame on for 0.1 s so that the hide animation can be seen. If ShowPanel is called
    // in that time, it stops this sequence here and the frame is not switched off.
    co_await WaitRealtime(0.1f);
    SetActive(frame, false);
}

}  // namespace Vardo::Cards
