/*
 * Turns the number a stat's tile shows into a multiplier, keeping "nothing shown" (factor 1) apart
 * from a shown 0.
 */
#include "stats/stat_effects.h"

#include "stats/stats_handler.h"

#include <algorithm>
#include <optional>

namespace Vardo::Stats {

namespace {
std::optional<float> Shown(StatTypes type) {
    StatsHandler* handler = StatsHandler::GetInstance();
    return handler ? handler->GetShownValue(type) : std::nullopt;
}
}  // namespace

float StatEffects::DamageFactor() {
    const std::optional<float> attack = Shown(StatTypes::Attack);
    // A negative number counts as 0, so damage cannot turn negative.
    return attack ? std::max(*attack, 0.f) / 100 : 1.f;
}

float StatEffects::DamageTakenFactor() {
    const std::optional<float> defence = Shown(StatTypes::Defence);
    // A shown 95 is cut to 90, giving (100 − 90) / 100 = 0.1.
    return defence ? (100 - std::clamp(*defence, 0.f, kMaxDefence)) / 100 : 1.f;
}

float StatEffects::IncomeFactor() {
    const std::optional<float> income = Shown(StatTypes::Income);
    return income ? std::max(*income, 0.f) / 100 : 1.f;
}

}  // namespace Vardo::Stats
