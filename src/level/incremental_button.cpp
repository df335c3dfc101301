/*
 * Sells one in-run upgrade for coins. Update compares the price with the wallet and shows the
 * button as open or covered, while a click pays, raises the price and level, and then calls the
 * GameManager step that matches buttonType. The same buttonType picks which fields of the game
 * data LoadData reads and SaveData writes.
 */
#include "level/incremental_button.h"

#include "economy/currency/currencies_handler.h"
#include "level/game_manager.h"
#include "level/instantiate_keeping_rotation.h"
#include "persistence/data_persistance_manager.h"
#include "platform/animation/animator.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "player/char_controller.h"
#include "ui/in_game_ui.h"

#include <cmath>
#include <cstdint>

using namespace platform;

namespace {
/// The coin balance as the price comparison sees it; 0 without a wallet.
float CoinBalance() {
    CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
    return wallet ? static_cast<float>(wallet->GetAmount(CurrencyTypes::Coins)) : 0.f;
}
}  // namespace

void IncrementalButton::Start() {
    anim = GetComponent<Animator>();
}

void IncrementalButton::Update() {
    // An exact match is enough: a price of 50 with 50 coins keeps the button open. Without a
    // wallet the balance reads 0, so a positive price covers it.
    const bool affordable = !(cost > CoinBalance());
    if (coverImage) coverImage->SetActive(!affordable);
    if (buttonImage) buttonImage->sprite = affordable ? avaliable : disable;
    if (Button* button = GetComponent<Button>()) button->SetInteractable(affordable);
}

void IncrementalButton::IncreaseAll() {
    if (anim) anim->SetTrigger("pop");

    CharController* character = CharController::charController.get();
    if (character) {
        Ref<Transform> body = &character->transform();
        // The callback tests its Ref again because the character may be gone when the 0.2 second
        // growth ends.
        Tween::Scale(character->transform(), vec3(1.5f), 0.2f).OnComplete([body] {
            if (body) Tween::Scale(*body, vec3(1), 0.2f);
        });
    }

    // The price is checked again here because the balance can change after the last Update. A
    // refused click has already played the pop and the scaling, but leaves coins, cost and level
    // alone.
    if (cost > CoinBalance()) {
        if (coverImage) coverImage->SetActive(true);
        if (buttonImage) buttonImage->sprite = disable;
        return;
    }
    if (coverImage) coverImage->SetActive(false);
    if (buttonImage) buttonImage->sprite = avaliable;

    // The payment and what it buys land in one commit (see the save at the end).
    PrefsTransaction purchase;
    // Paid before cost is raised below, so the player is charged the price that was just checked.
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
        wallet->UpdateCurrency(-static_cast<int64_t>(cost), CurrencyTypes::Coins, false, false);

    // The raise is a percentage of the current price, rounded up to whole coins, so it compounds.
    // At a rate of 10, a cost of 25 adds ceil(2.5) = 3 and becomes 28; the next purchase adds
    // ceil(2.8) = 3 and makes it 31.
    cost = cost + static_cast<float>(static_cast<int>(std::ceil(cost * costIncreaseRate / 100)));

    if (character && fx) InstantiateKeepingRotation(fx, character->transform().position());

    level += 1;

    GameManager* game = GameManager::instance.get();
    if (!game) {
        Log::Error("IncrementalButton: no level controller to apply the upgrade");
        return;
    }
    switch (buttonType) {
        case ButtonType::fireRate:
            game->FireRateIncremental(false);
            break;
        case ButtonType::meleeDamage:
            game->DamageIncremental(false);
            break;
        case ButtonType::Income:
            game->IncomeIncremental();
            break;
    }
    // Before the tap to start the upgrade lives only in the game-data file, which holds
    // nothing of the run yet: saving it here keeps the coins paid and the upgrade bought
    // together. Once the loot phase runs, the file keeps what the tap saved.
    const InGameUI* screen = character ? character->inGameUI.get() : nullptr;
    // Either flag is enough to block the save. SaveGame collects values through SaveData, so cost,
    // level and the upgrade must be changed before this call.
    if (!game->lootPhaseStarted && !(screen && screen->levelStarted))
        if (DataPersistanceManager* data = DataPersistanceManager::Instance()) data->SaveGame();
}

void IncrementalButton::FillData() {
    if (levelText) levelText->text = fmt::format("Level {}", level);
    if (costText) costText->text = fmt::format("{}", cost);
}

// Replaces the cost and level held so far; the labels are filled last so that they show the loaded
// values.
void IncrementalButton::LoadData(const gameData& data) {
    switch (buttonType) {
        case ButtonType::fireRate:
            cost = data.fireRateCost;
            level = data.fireRateLevel;
            break;
        case ButtonType::meleeDamage:
            cost = data.firePowerCost;
            level = data.firePowerLevel;
            break;
        case ButtonType::Income:
            cost = data.incomeCost;
            level = data.incomeLevel;
            break;
        default:
            break;
    }
    FillData();
}

// Must pair each type with the same fields as LoadData, or one upgrade's price would land in
// another's record.
void IncrementalButton::SaveData(gameData& data) {
    switch (buttonType) {
        case ButtonType::fireRate:
            data.fireRateCost = cost;
            data.fireRateLevel = level;
            break;
        case ButtonType::meleeDamage:
            data.firePowerCost = cost;
            data.firePowerLevel = level;
            break;
        case ButtonType::Income:
            data.incomeCost = cost;
            data.incomeLevel = level;
            break;
        default:
            break;
    }
}
