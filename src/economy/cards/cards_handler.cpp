/*
 * Runs a scene's card collection: it builds the views, restores and saves progress, sells random
 * packs and fills the equip slots. The catalogue's card records are the shared state; views and
 * slots display them, and changes are announced through OnCardChanged, which refreshes the screen
 * and then saves. A purchase takes the money at once, but the cards join the collection only after
 * the reveal panel is closed. Equipping also spans time: a sequence waits on the static
 * IsEquipping flag until a slot is chosen or the choice is cancelled. Start must build views,
 * load, lock slots and only then subscribe, in that order.
 */
#include "economy/cards/cards_handler.h"

#include "economy/cards/card_behaviour.h"
#include "economy/cards/card_panel.h"
#include "economy/currency/currencies_handler.h"
#include "helpers/number_extensions.h"
#include "helpers/saturating.h"
#include "helpers/transform_extensions.h"
#include "persistence/save_load_manager.h"
#include "persistence/serialized_list.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "ui/info_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Vardo::Cards {

using namespace platform;
using Vardo::Helpers::NumberExtensions;
using Vardo::Helpers::SerializedArray;
using Vardo::Helpers::SerializedList;

namespace {
SerializedArray<int> Row(std::vector<int> values) {
    SerializedArray<int> row;
    row.array = std::move(values);
    return row;
}

void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

// Each standard row has 14 costs, indexed by card level: level 0 costs 2 copies, level 3 costs 8,
// and level 14 is past the end, so maxed out. NeededRow clamps to the last row, so the closing {0}
// row serves any rarity value above Legendary and gives it a cost of 0.
std::vector<SerializedArray<int>> CardsHandler::DefaultNeeded() {
    const std::vector<int> standard{2, 4, 6, 8, 14, 30, 60, 80, 120, 150, 200, 275, 500, 1000};
    std::vector<SerializedArray<int>> rows;
    for (int r = 0; r < kCardRarityCount; ++r) rows.push_back(Row(standard));
    rows.push_back(Row({0}));
    return rows;
}

CardsHandler::~CardsHandler() = default;

// The search result is cached in the shared slot, so later calls skip the scene search. Returns
// null while there is no engine or scene, and the next call then tries again.
CardsHandler* CardsHandler::GetInstance() {
    if (!_instance) {
        if (Engine* e = Engine::currentOrNull(); e && e->hasScene())
            _instance = e->scene().FindObjectOfType<CardsHandler>(true);
    }
    return _instance.get();
}

void CardsHandler::Awake() {
    // the first controller wins; a new scene's controller finds the slot empty again
    if (!_instance) {
        _instance = this;
        IsEquipping = false;
    }
}

void CardsHandler::OnDestroy() {
    // A duplicate controller going away must not cancel a choice pending on the live one, hence
    // the identity test. The empty-slot test covers the case where the reference no longer
    // resolves during destruction.
    if (_instance.get() == this || !_instance) IsEquipping = false;
}

void CardsHandler::Start() {
    if (!cards) {
        Log::Error("CardsHandler '{}': no card catalogue; the collection stays empty", name());
        return;
    }
    // The views are bound to their records before Load fills those records, so what they first
    // show may be out of date. The UpdateUI at the end of Start brings them in line.
    SetUI();
    Load();
    CheckUnlockedSlots();
    Ref<CardsHandler> self(this);
    // Subscribed only after Load, so a change announced while the slots are being filled cannot
    // write a half-restored collection over the saved one. The listeners hold a Ref and test it,
    // because they may outlive this controller.
    OnCardChanged.AddListener([self] {
        if (self) self->UpdateUI();
    });
    OnCardChanged.AddListener([self] {
        if (self) self->Save();
    });
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
        wallet->AddCurrencyOnChangedAction(buyCurrencyType, [self] {
            if (self) self->UpdatePurchaseUI();
        });
    else
        Log::Error("CardsHandler '{}': no wallet in the scene; packs cannot be bought", name());
    UpdatePurchaseUI();
    UpdateUI();
}

CardPtr CardsHandler::GetCard(int i) const {
    return cards ? cards->GetCard(i) : nullptr;
}

const SerializedArray<int>* CardsHandler::NeededRow(const Card& card) const {
    if (neededCardCountsPerRarity.empty()) return nullptr;
    const int rows = static_cast<int>(neededCardCountsPerRarity.size());
    const int r = std::clamp(static_cast<int>(card.Rarity()), 0, rows - 1);
    return &neededCardCountsPerRarity[static_cast<size_t>(r)];
}

// The level is clamped to the row, so a maxed card still reports the last cost (1000 in the
// standard row) rather than 0. Callers need IsCardMaxedOut to tell the two apart.
int CardsHandler::GetNeededCard(const Card& card) const {
    const SerializedArray<int>* row = NeededRow(card);
    if (!row || row->Length() == 0) return 0;
    return row->array[static_cast<size_t>(std::clamp(card.Level(), 0, row->Length() - 1))];
}

// A card is maxed when its level has no entry left in its row. With an empty table there is no
// row, and every card counts as maxed.
bool CardsHandler::IsCardMaxedOut(const Card& card) const {
    const SerializedArray<int>* row = NeededRow(card);
    return !row || card.Level() >= row->Length();
}

int CardsHandler::GetNeededCardCount() const {
    if (buyUpgradeNeeededCardCount.empty()) return 0;
    const int last = static_cast<int>(buyUpgradeNeeededCardCount.size()) - 1;
    return buyUpgradeNeeededCardCount[static_cast<size_t>(std::clamp(boughtCardLevel, 0, last))];
}

// With the default 11 entries the top is level 11, reached after paying all of them. An empty
// table makes level 0 the top already.
bool CardsHandler::IsShopLevelMaxedOut() const {
    return boughtCardLevel >= static_cast<int>(buyUpgradeNeeededCardCount.size());
}

void CardsHandler::SetUI() {
    spawnedCards.clear();
    if (!cardTemplate || !spawnedCardHolderOnUI) {
        Log::Error("CardsHandler '{}': no card view template or holder; no views are built",
                   name());
        return;
    }
    for (int i = 0; i < cards->CardCount(); ++i) {
        SceneObject* o = Instantiate(cardTemplate, spawnedCardHolderOnUI.get());
        CardBehaviour* view = o ? o->GetComponent<CardBehaviour>() : nullptr;
        if (!view) {
            Log::Error("CardsHandler '{}': the card view template has no CardBehaviour", name());
            // The empty entry keeps the list aligned with the catalogue: AddCard and
            // OnCardPurchased use a card's ID as the index here. AddCard falls back to the record
            // itself when the entry is empty.
            spawnedCards.emplace_back();
            continue;
        }
        spawnedCards.emplace_back(view);
        view->SetCard(cards->GetCard(i), *this);
    }
}

// Needs a catalogue, since its name prefixes every save key. Cards, counters and slots are
// restored in that order, so that slots receive cards whose levels are already loaded.
void CardsHandler::Load() {
    const std::string& prefix = cards->Name();
    const int n = cards->CardCount();

    SerializedList<Card::SaveUnit> units;
    units.Load(prefix + SaveLoadManager::cardLevels);
    if (units.Count() > 0) {
        if (units.Count() > n)
            Log::Warning(
                "CardsHandler: {} saved card entries for a catalogue of {}; the last {} are "
                "ignored",
                units.Count(), n, units.Count() - n);
        // by position: the saved id is not used
        for (int k = 0; k < std::min(units.Count(), n); ++k) cards->GetCard(k)->Load(units[k]);
    } else {
        // No saved list means a first run; each record is told explicitly that it has no saved
        // state.
        for (const CardPtr& c : cards->cards()) c->Load(std::nullopt);
    }

    const auto [counter, level] =
        SaveLoadManager::GetCardCounter(prefix + SaveLoadManager::boughtCards);
    boughtCardCounter = counter;
    boughtCardLevel = level;
    // The pick centre is not saved; it is derived from the shop level, so this must follow the
    // assignment above.
    PlaceBoughtCardPosition();

    // slots are not locked yet, so a saved card comes back even into a slot locked below
    SerializedList<int> equipped;
    equipped.Load(prefix + SaveLoadManager::equippedCards);
    for (size_t j = 0; j < equipSlots.size(); ++j) {
        EquipSlot& slot = equipSlots[j];
        // Saved entries match slots by position. A slot beyond the end of a shorter list reads as
        // -1, the same value Save writes for an empty slot.
        const int id = static_cast<int>(j) < equipped.Count() ? equipped[static_cast<int>(j)] : -1;
        if (id == -1) {
            slot.UnequipCard();
            continue;
        }
        CardPtr card = cards->GetCard(id);
        if (!card) {
            Log::Warning(
                "CardsHandler: equip slot {} was saved with card {}, which the "
                "catalogue of {} cards lacks; the slot starts empty",
                j, id, n);
            slot.UnequipCard();
            continue;
        }
        // A card is in one slot at most: a tampered or damaged list that names it again would
        // show it twice, and unequipping one copy would leave the other on show.
        const bool alreadyPlaced =
            std::any_of(equipSlots.begin(), equipSlots.begin() + static_cast<std::ptrdiff_t>(j),
                        [id](const EquipSlot& earlier) { return earlier.CardID() == id; });
        if (alreadyPlaced) {
            Log::Warning(
                "CardsHandler: equip slot {} was saved with card {}, which an earlier slot "
                "holds; the slot starts empty",
                j, id);
            slot.UnequipCard();
            continue;
        }
        slot.EquipCard(card, *this, false, false);
    }

    watchedRewardedCount = SaveLoadManager::GetCardWatchedRewardedCount(
        prefix + SaveLoadManager::watchedRewardedForCards);
}

// Writes one unit per card in catalogue order and one ID per slot in slot order, empty slots
// included. Load matches both lists by position, so leaving out an entry here would shift all
// those after it.
void CardsHandler::Save() {
    if (!cards) return;
    const std::string& prefix = cards->Name();
    SerializedList<Card::SaveUnit> units;
    for (const CardPtr& c : cards->cards()) units.Add(c->GetSaveUnit());
    units.Save(prefix + SaveLoadManager::cardLevels);
    SaveLoadManager::SetCardCounter(prefix + SaveLoadManager::boughtCards, boughtCardCounter,
                                    boughtCardLevel);
    SerializedList<int> equipped;
    for (const EquipSlot& slot : equipSlots) equipped.Add(slot.CardID());
    equipped.Save(prefix + SaveLoadManager::equippedCards);
}

// Without a wallet both packs count as unaffordable, so their buttons are disabled and their
// covers shown.
void CardsHandler::UpdatePurchaseUI() {
    if (priceText1) priceText1->SetText(NumberExtensions::ToUnitString(buyPrice1));
    if (priceText2) priceText2->SetText(NumberExtensions::ToUnitString(buyPrice2));
    CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
    const bool can1 = wallet && wallet->CanBuy(static_cast<float>(buyPrice1), buyCurrencyType);
    const bool can2 = wallet && wallet->CanBuy(static_cast<float>(buyPrice2), buyCurrencyType);
    if (purchaseButton1) purchaseButton1->SetInteractable(can1);
    if (purchaseButton2) purchaseButton2->SetInteractable(can2);
    SetActive(purchaseCover1, !can1);
    SetActive(purchaseCover2, !can2);
}

void CardsHandler::UpdateUI() {
    for (const Ref<CardBehaviour>& view : spawnedCards)
        if (view) view->UpdateUI();
    for (EquipSlot& slot : equipSlots) slot.UpdateUI();
    // At the top there is no next cost to count towards, so the counter is blanked and the bar
    // shown full. PurchaseSequence copies these labels and the bar into its panel as the starting
    // state.
    if (IsShopLevelMaxedOut()) {
        if (levelText) levelText->SetText("Level MAX");
        if (boughtCardCounterText) boughtCardCounterText->SetText("");
        if (boughtCardCounterSlider) boughtCardCounterSlider->SetValue(1);
        return;
    }
    const int needed = GetNeededCardCount();
    // Widened to 64 bits before adding 1, because the level saturates at the 32-bit maximum and
    // the sum would overflow there.
    if (levelText) levelText->SetText(fmt::format("Level {}", int64_t{boughtCardLevel} + 1));
    if (boughtCardCounterText)
        boughtCardCounterText->SetText(fmt::format("{}/{}", boughtCardCounter, needed));
    if (boughtCardCounterSlider)
        boughtCardCounterSlider->SetValue(
            needed > 0 ? static_cast<float>(boughtCardCounter) / static_cast<float>(needed) : 1.f);
}

// The curve turns a uniform draw into an offset around the pick centre, scaled to the catalogue
// size. With 50 cards, centre 0.4, range 0.2 and the default linear curve, a draw of 0.5 gives
// (0.4 + 0.5 * 0.2) * 50 = 25. Results past the end become the last card. At shop level 0 the
// centre is 0, so with that curve every draw at or below zero lands on the first card.
int CardsHandler::GetRandomCardIndex() const {
    const int n = cards ? cards->CardCount() : 0;
    if (n <= 0) return 0;
    const float u = Random::Range(-1.f, 1.f);
    const float o = randomCurve.Evaluate(u);
    const float x = (boughtCardPosition + o * randomRange) * static_cast<float>(n);
    if (!(x > 0)) return 0;  // negative offsets (and NaN) pick the first card
    return static_cast<int>(std::min(x, static_cast<float>(n - 1)));
}

void CardsHandler::Purchase(int id) {
    if (!cards || cards->CardCount() == 0) {
        Log::Error("CardsHandler '{}': no cards to sell", name());
        return;
    }
    const int64_t price = id != 0 ? buyPrice2 : buyPrice1;
    CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
    if (!wallet || !wallet->CanBuy(static_cast<float>(price), buyCurrencyType)) return;
    const int count = id != 0 ? buyAmount2 : buyAmount1;
    // Charged before the reveal starts, so a second press during the reveal is checked against the
    // reduced balance.
    wallet->UpdateCurrency(-price, buyCurrencyType, false, false);
    // The order of these two lines matters: the sequence takes its starting count from
    // boughtCardCounter before its first wait, and that value must not yet include this pack.
    StartSequence(*this, PurchaseSequence(count));
    boughtCardCounter = Vardo::Helpers::SaturatingAdd(boughtCardCounter, count);
}

// All waits in real time: the card screens keep working while the game is paused.
Sequence CardsHandler::PurchaseSequence(int count) {
    boughtCardPanelActive = true;
    if (boughtCardPanelSlider && boughtCardCounterSlider)
        boughtCardPanelSlider->SetValue(boughtCardCounterSlider->value());
    if (boughtCardPanelText && boughtCardCounterText)
        boughtCardPanelText->SetText(boughtCardCounterText->text);
    if (boughtCardLevelText && levelText) boughtCardLevelText->SetText(levelText->text);
    SetActive(boughtCardPanel, true);
    if (boughtCardHolder) Vardo::Helpers::TransformExtensions::ClearChildren(*boughtCardHolder);
    if (cardBuyAnim) cardBuyAnim->SetTrigger("show");

    const int start = boughtCardCounter;  // before this purchase is counted
    const int needed = GetNeededCardCount();
    // Bar position after the whole pack, which may exceed 1. With 45 of 50 counted, a pack of 10
    // moves the bar from 0.9 towards 55 / 50 = 1.1.
    const float newPos =
        needed > 0 ? static_cast<float>(int64_t{count} + start) / static_cast<float>(needed) : 1.f;
    const float oldPos = boughtCardPanelSlider ? boughtCardPanelSlider->value() : 0.f;
    std::vector<CardPtr> picked;
    picked.reserve(static_cast<size_t>(std::max(count, 0)));
    // The whole pack is drawn before the first wait, so every card uses the same pick centre; a
    // level gained by this purchase affects only later packs.
    for (int i = 0; i < count; ++i) picked.push_back(cards->GetCard(GetRandomCardIndex()));
    // Hidden during the reveal so that the panel cannot be closed with it until every card has
    // been shown.
    SetActive(boughtCardButton, false);
    co_await WaitRealtime(0.1f);

    for (int i = 0; i < count; ++i) {
        if (cardTemplate && boughtCardHolder) {
            SceneObject* o = Instantiate(cardTemplate, boughtCardHolder.get());
            if (CardBehaviour* view = o ? o->GetComponent<CardBehaviour>() : nullptr) {
                view->SetCard(picked[static_cast<size_t>(i)], *this);
                view->SetAsBought();
            }
        }
        if (!IsShopLevelMaxedOut()) {
            // Continuing the example of 45 plus 10: at i = 6, t is 0.6, the bar is set to 0.9 +
            // 0.2 * 0.6 = 1.02, which sets off the level-up effect, and the text reads "52 / 50".
            // The + 1 counts the card just revealed, so the last one reads 55.
            const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.f, 1.f);
            if (boughtCardPanelSlider)
                boughtCardPanelSlider->SetValue(oldPos + (newPos - oldPos) * t);
            if (boughtCardPanelText)
                boughtCardPanelText->SetText(fmt::format(
                    "{} / {}", static_cast<int64_t>(static_cast<float>(start) + count * t) + 1,
                    GetNeededCardCount()));
            if (boughtCardPanelSlider && boughtCardPanelSlider->value() >= 1 &&
                boughtCardPanelLevelUpFx && !boughtCardPanelLevelUpFx->isPlaying())
                boughtCardPanelLevelUpFx->Play();
        }
        co_await WaitRealtime(0.05f);
    }

    SetActive(boughtCardButton, true);
    Ref<CardsHandler> self(this);
    // CloseBoughtCardPanel clears the flag. The wait also ends if the controller is gone, which is
    // why it tests a Ref instead of using the captured object directly.
    co_await WaitWhile([self] { return self && self->boughtCardPanelActive; });
    co_await WaitRealtime(0.125f);

    // Comes before AddCard, whose notification saves and redraws, so the new level and the reduced
    // counter are included. One purchase gains at most one level; any surplus stays in the
    // counter.
    if (GetNeededCardCount() > 0 && boughtCardCounter >= GetNeededCardCount()) UpdateLevel();
    AddCard(picked);
    if (cardBuyAnim) cardBuyAnim->SetTrigger("hide");
    co_await WaitRealtime(0.1f);
    SetActive(boughtCardPanel, false);
}

// Scales linearly with the shop level: with 11 entries and a maximum of 0.8, level 0 gives 0,
// level 5 about 0.36 and level 11 gives 0.8. Must be called again whenever boughtCardLevel
// changes.
void CardsHandler::PlaceBoughtCardPosition() {
    const int levels = static_cast<int>(buyUpgradeNeeededCardCount.size());
    boughtCardPosition =
        maxBoughtCardPosition *
        (levels > 0 ? std::clamp(static_cast<float>(boughtCardLevel) / levels, 0.f, 1.f) : 1.f);
}

void CardsHandler::UpdateLevel() {
    // The cost has to be subtracted before the level rises, because GetNeededCardCount looks it up
    // by the current level. A counter of 55 at level 0 becomes 5, and the next level then asks for
    // 100.
    boughtCardCounter -= GetNeededCardCount();
    boughtCardLevel = Vardo::Helpers::SaturatingAdd(boughtCardLevel, 1);
    PlaceBoughtCardPosition();
    if (InfoPanel* info = InfoPanel::GetInstance())
        info->ShowPanel(1, boughtCardLevel, Vardo::Helpers::SaturatingAdd(boughtCardLevel, 1));
    else
        Log::Warning("CardsHandler: no info panel to announce shop level {}",
                     int64_t{boughtCardLevel} + 1);
}

void CardsHandler::AddCard(const std::vector<CardPtr>& picked) {
    for (const CardPtr& c : picked) {
        if (!c) continue;
        const int id = c->ID();
        if (id >= 0 && id < static_cast<int>(spawnedCards.size()) &&
            spawnedCards[static_cast<size_t>(id)])
            spawnedCards[static_cast<size_t>(id)]->AddCard(1);
        else
            c->AddCard(1);
    }
    // Announced once after the whole pack, so ten cards cause one save rather than ten.
    OnCardChanged.Invoke();
    UpdateUI();
}

void CardsHandler::OnCardPurchased(int index) {
    if (cardsScrollBar) cardsScrollBar->SetVerticalNormalizedPosition(1);
    if (index >= 0 && index < static_cast<int>(spawnedCards.size()) &&
        spawnedCards[static_cast<size_t>(index)])
        spawnedCards[static_cast<size_t>(index)]->transform().SetAsFirstSibling();
}

// ---- equip slots ----

bool CardsHandler::ValidSlot(int i) const {
    return i >= 0 && i < static_cast<int>(equipSlots.size());
}

void CardsHandler::CheckUnlockedSlots() {
    for (EquipSlot& slot : equipSlots) slot.SetLocked();
}

void CardsHandler::EquipItem(const CardPtr& card) {
    if (!card) return;
    equippedCard = card;
    if (spawnedCardHolderOnUI) spawnedCardHolderOnUI->sceneObject().SetActive(false);
    StartSequence(*this, EquippingSequence());
}

Sequence CardsHandler::EquippingSequence() {
    IsEquipping = true;
    if (equippingCardImage && equippedCard) equippingCardImage->sprite = equippedCard->Icon();
    SetActive(equippingCardHolder, true);
    for (EquipSlot& slot : equipSlots) slot.Shake(true);
    // EquippedItemSlot ends this wait with a chosen slot, InterruptEquipping with no card. After a
    // cancel equippedSlotIndex still holds an earlier value, but EquipCard ignores an empty card,
    // so no slot changes and the code below just restores the screen.
    co_await WaitWhile([] { return IsEquipping; });

    for (EquipSlot& slot : equipSlots) slot.Shake(false);
    if (ValidSlot(equippedSlotIndex))
        equipSlots[static_cast<size_t>(equippedSlotIndex)].EquipCard(equippedCard, *this, false,
                                                                     false);
    OnCardChanged.Invoke();
    if (spawnedCardHolderOnUI) spawnedCardHolderOnUI->sceneObject().SetActive(true);
    SetActive(equippingCardHolder, false);
}

void CardsHandler::EquippedItemSlot(int i) {
    if (!ValidSlot(i)) return;
    EquipSlot& slot = equipSlots[static_cast<size_t>(i)];
    // A press on a locked slot leaves a pending choice waiting for another slot.
    if (slot.IsLocked()) return;
    if (IsEquipping) {
        // The index is stored before the flag is cleared, since the waiting sequence reads it as
        // soon as it sees the flag drop.
        equippedSlotIndex = i;
        IsEquipping = false;
        return;
    }
    if (CardPanel* panel = CardPanel::GetInstance()) panel->ShowPanel(slot.card(), *this);
}

// Unlike EquippedItemSlot, this never settles a pending choice; ShowPanel itself refuses to open
// during one.
void CardsHandler::SlotButton(int index) {
    if (!ValidSlot(index)) return;
    if (CardPanel* panel = CardPanel::GetInstance())
        panel->ShowPanel(equipSlots[static_cast<size_t>(index)].card(), *this);
}

void CardsHandler::InterruptEquipping() {
    // Dropping the card is what turns the end of the wait into a cancel; clearing the flag alone
    // would equip it into the last chosen slot.
    equippedCard.reset();
    IsEquipping = false;
}

void CardsHandler::UnquipItem(const CardPtr& card) {
    if (!card) return;
    for (EquipSlot& slot : equipSlots) {
        if (SameCard(slot.card(), card)) {
            slot.UnequipCard();
            OnCardChanged.Invoke();
            // Stopping at the first match is enough, as a card sits in at most one slot. Nothing
            // is announced, and so nothing saved, when no slot holds the card.
            return;
        }
    }
}

bool CardsHandler::IsEquippedSlotFull(int i) const {
    return ValidSlot(i) && !equipSlots[static_cast<size_t>(i)].IsEmpty();
}

bool CardsHandler::IsThereSpace() const {
    return std::any_of(equipSlots.begin(), equipSlots.end(),
                       [](const EquipSlot& s) { return !s.IsLocked(); });
}

std::vector<CardPtr> CardsHandler::GetEquippedCards() const {
    std::vector<CardPtr> out;
    out.reserve(equipSlots.size());
    // Empty slots stay in the result as null, so an index in it is also the slot index; callers
    // must test each entry.
    for (const EquipSlot& slot : equipSlots) out.push_back(slot.IsEmpty() ? nullptr : slot.card());
    return out;
}

bool CardsHandler::IsRemindable() const {
    const bool emptyUnlocked =
        std::any_of(equipSlots.begin(), equipSlots.end(),
                    [](const EquipSlot& s) { return !s.IsLocked() && s.IsEmpty(); });
    if (!emptyUnlocked || !cards) return false;
    return std::any_of(cards->cards().begin(), cards->cards().end(),
                       [](const CardPtr& c) { return c->IsOwned() && !c->IsEquipped; });
}

void CardsHandler::TriggerSlotRemind() {
    for (EquipSlot& slot : equipSlots) {
        if (slot.IsEmpty()) {
            slot.TriggerRemind();
            return;
        }
    }
}

}  // namespace Vardo::Cards
