/*
 * Draws one stat's purchase tile and passes buying on as an event, without paying or upgrading
 * anything itself. Init binds the stat, and UpdateUI needs it for the level and badge. Each widget
 * is optional and is skipped when unset.
 */
#include "stats/stat_ui.h"

#include "economy/currency/currencies_handler.h"
#include "helpers/number_extensions.h"
#include "platform/animation/animator.h"
#include "platform/assert.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "stats/stats_handler.h"
#include "ui/hold_button.h"

#include <fmt/format.h>

namespace Vardo::Stats {

using namespace platform;

void StatUI::Init(const StatPtr& s) {
    stat = s;
    if (!LW_ASSERT(stat, fmt::format("StatUI '{}': given no stat", name()))) return;
    if (icon) icon->sprite = stat->Icon();
    if (nameText) nameText->SetText(stat->Name());
    if (descriptionText) descriptionText->SetText(stat->Description());
}

void StatUI::UpdateUI(float price, bool canBuy) {
    // Level and badge come from the stat itself, so it must be upgraded before this call.
    if (stat) {
        if (levelMaxedOut) levelMaxedOut->SetActive(stat->Level() >= stat->MaxLevel());
        if (levelText) levelText->SetText(fmt::format("Level {}", stat->Level()));
    }
    if (priceText) priceText->SetText(Vardo::Helpers::NumberExtensions::ToUnitString(price));
    bool interactable = canBuy;
    // The wallet is asked only if the caller allows buying. Without a wallet the button goes off;
    // without a handler the price is checked in Coins.
    if (canBuy) {
        CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
        StatsHandler* handler = StatsHandler::GetInstance();
        interactable = wallet && wallet->CanBuy(price, handler ? handler->BuyCurrencyType()
                                                               : CurrencyTypes::Coins);
    }
    SetInteractable(interactable);
}

void StatUI::SetFromToTexts(const std::string& fromText, const std::string& toText) {
    if (from) from->SetText(fromText);
    if (to) to->SetText(toText);
}

void StatUI::SetInteractable(bool interactable) {
    // The ordinary button has priority: the hold button is reached only when buyButton is unset.
    if (buyButton)
        buyButton->SetInteractable(interactable);
    else if (holdButton)
        holdButton->buttonValues.SetInteractable(interactable);
    else
        Log::Error("No button found.");
}

void StatUI::OnPurchasedSucceeded() {
    for (const Ref<ParticleEffect>& fx : onPurchaseFXs)
        if (fx) fx->Play();
    for (const Ref<Animator>& a : onPurchaseAnimators)
        if (a) a->SetTrigger("purchase");
}

}  // namespace Vardo::Stats
