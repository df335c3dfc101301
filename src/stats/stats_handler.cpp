/*
 * Sells stat upgrades through tiles and reports what the stats are worth. Awake publishes the
 * handler and lets each unit find its stat, derive its price and listen to its tile; Start then
 * fills the texts and follows the wallet, so a balance change refreshes the buy gates. A purchase
 * enters StatUnit::Buy, which pays, raises the price and calls UpgradeStat for the stat itself.
 * The unit's level limits buying while the stat's level feeds the texts, so both must rise
 * together.
 */
#include "stats/stats_handler.h"

#include "economy/currency/currencies_handler.h"
#include "helpers/number_extensions.h"
#include "helpers/saturating.h"
#include "platform/prefs/pref_store.h"
#include "stats/stat_ui.h"

#include <fmt/format.h>

#include <cmath>

#include <algorithm>
#include <cstdint>

namespace Vardo::Stats {

using namespace platform;

namespace {
/// One decimal place, halves rounded away from zero (12.25 gives 12.3).
std::string OneDecimal(float v) {
    // Rounding happens on the tenfold value: 12.25 becomes 122.5, then 123, then 12.3.
    return fmt::format("{:.1f}", std::round(static_cast<double>(v) * 10) / 10);
}
}  // namespace

// ---- StatUnit ----

StatsHandler::StatUnit::StatUnit(const StatPtr& s, StatUI& ui) : stat(s), statUI(&ui) {
    UITextMultiplier = 1;
    if (stat) statType = stat->statType;
    ui.Init(stat);
}

void StatsHandler::StatUnit::Init(StatsHandler& handler) {
    stat = handler.statsDB ? handler.statsDB->GetStat(statType) : nullptr;
    if (!stat) {
        Log::Error("StatsHandler: the stat catalogue has no {} stat; unit {} sells nothing",
                   StatTypesName(statType), id);
        return;
    }
    stat->Init();
    // The stat's stored level counts as that many purchases already made, at the prices they
    // had: the next one costs what it would have cost in one long session.
    const int32_t stored = std::max(stat->Level(), 0);
    // Only the difference is added, so a repeated Init does not raise the price twice. Price 100,
    // offset 20 and stored level 3 give 100 + (3 − 0) × 20 = 160. The 64-bit subtraction cannot
    // overflow.
    price += static_cast<float>(int64_t{stored} - level) * offset;
    level = stored;
    if (!statUI) {
        Log::Error("StatsHandler: unit {} ({}) has no tile", id, StatTypesName(statType));
        return;
    }
    Ref<StatsHandler> owner(&handler);
    const int32_t index = id;
    // The listener holds the owner and an index instead of this unit's address, which would dangle
    // if the vector moved its units.
    statUI->onPurchased.AddListener([owner, index] {
        if (!owner || index < 0 || index >= static_cast<int32_t>(owner->stats.size())) return;
        owner->stats[static_cast<size_t>(index)].Buy();
    });
    statUI->Init(stat);
}

void StatsHandler::StatUnit::Buy() {
    if (!stat || !statUI) return;
    // At the maximum nothing is paid; the tile is redrawn with buying off.
    if (level >= stat->MaxLevel()) {
        statUI->UpdateUI(price, false);
        return;
    }
    // The stat's new level and its payment land in one commit.
    PrefsTransaction purchase;
    level = std::min(Vardo::Helpers::SaturatingAdd(level, 1), stat->MaxLevel());
    statUI->OnPurchasedSucceeded();
    StatsHandler* handler = StatsHandler::GetInstance();
    const CurrencyTypes currency = handler ? handler->BuyCurrencyType() : CurrencyTypes::Coins;
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
        wallet->UpdateCurrency(-static_cast<int64_t>(price), currency, false, false);
    else
        Log::Error("StatsHandler: no wallet to pay {} for {}", price, StatTypesName(statType));
    // Raised after the payment, so this purchase costs the old price: at price 100 and offset 20
    // the wallet is charged 100 and the next purchase costs 120.
    price = price + offset;
    // Must come before UpdatePurchaseUI, because the tile reads its level and badge from the stat.
    if (handler) handler->UpgradeStat(id);
    UpdatePurchaseUI();
}

void StatsHandler::StatUnit::UpdatePurchaseUI() {
    if (!stat || !statUI) return;
    statUI->UpdateUI(price, level < stat->MaxLevel());
}

std::string StatsHandler::StatUnit::Number(float shown) const {
    return isUsingUnitText ? Vardo::Helpers::NumberExtensions::ToUnitString(shown)
                           : OneDecimal(shown);
}

float StatsHandler::StatUnit::Shown(int32_t n) const {
    // With offset 100 and multiplier 5, a stat value of 1 reads 105. SetText uses the same
    // formula, so keep the two in step.
    return stat ? offset + UITextMultiplier * stat->ValueAt(n) : offset;
}

void StatsHandler::StatUnit::SetText(const Stat& s) {
    if (!statUI) return;
    const float now = offset + UITextMultiplier * s.ValueAt(s.Level());
    const float next =
        offset + UITextMultiplier * s.ValueAt(Vardo::Helpers::SaturatingAdd(s.Level(), 1));
    statUI->SetFromToTexts(prefix + Number(now) + suffix, prefix + Number(next) + suffix);
}

// ---- StatsHandler ----

StatsHandler* StatsHandler::GetInstance() {
    // The scene is searched only while the slot is empty. The result may still be null, so callers
    // must check it.
    if (!Instance) {
        if (Engine* e = Engine::currentOrNull(); e && e->hasScene())
            Instance = e->scene().FindObjectOfType<StatsHandler>(true);
    }
    return Instance.get();
}

void StatsHandler::Awake() {
    Instance = this;
    for (size_t i = 0; i < stats.size(); ++i) {
        if (stats[i].id != static_cast<int32_t>(i))
            Log::Warning("StatsHandler: unit {} is authored with id {}; purchases follow the id", i,
                         stats[i].id);
        stats[i].Init(*this);
    }
}

void StatsHandler::Start() {
    for (StatUnit& unit : stats)
        if (unit.stat) unit.SetText(*unit.stat);
    if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance()) {
        Ref<StatsHandler> self(this);
        wallet->OnCurrencyChanged.AddListener([self] {
            if (self) self->UpdatePurchaseUI();
        });
    } else {
        Log::Error("StatsHandler '{}': no wallet in the scene; tiles do not follow balances",
                   name());
    }
    UpdatePurchaseUI();
}

float StatsHandler::GetStatValue(StatTypes statType) const {
    StatPtr s = GetStat(statType);
    if (!s) {
        Log::Error("StatsHandler: no {} stat in the catalogue", StatTypesName(statType));
        return 0;
    }
    // This is the stat's raw value, without the tile's multiplier and offset; GetShownValue
    // applies those.
    return s->effectMagnitude;
}

std::optional<float> StatsHandler::GetShownValue(StatTypes statType) const {
    // A unit whose stat was not found is passed over, so the caller gets none instead of a bare
    // offset.
    for (const StatUnit& unit : stats)
        if (unit.statType == statType && unit.stat) return unit.Shown(unit.stat->Level());
    return std::nullopt;
}

StatPtr StatsHandler::GetStat(StatTypes statType) const {
    return statsDB ? statsDB->GetStat(statType) : nullptr;
}

void StatsHandler::UpgradeStat(int i) {
    if (i < 0 || i >= static_cast<int>(stats.size())) {
        Log::Error("StatsHandler: no unit {}", i);
        return;
    }
    StatUnit& unit = stats[static_cast<size_t>(i)];
    if (!unit.stat) return;
    // Upgrading first lets both the texts and the OnStatChanged listeners see the new level.
    unit.stat->Upgrade();
    unit.SetText(*unit.stat);
    OnStatChanged.Invoke();
}

void StatsHandler::UpdatePurchaseUI() {
    for (StatUnit& unit : stats) unit.UpdatePurchaseUI();
}

}  // namespace Vardo::Stats
