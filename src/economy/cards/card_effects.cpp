/*
 * Turns the equipped cards into three numbers for the level and describes a single card in words.
 * Each query walks the equip slots afresh and caches nothing, so a change of slot, level or lock
 * shows in the next call. Melee and coin bonuses add up across cards, while damage cuts multiply.
 */
#include "economy/cards/card_effects.h"

#include "economy/cards/cards_handler.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vardo::Cards {

namespace {

bool Shows(const Card& card, CardStatType kind) {
    return HasAllFlags(card.StatType(), kind);
}

/// Calls `fn` with every card that acts in the level: held in an unlocked slot.
template <class Fn>
void ForEachActiveCard(Fn&& fn) {
    CardsHandler* handler = CardsHandler::GetInstance();
    if (!handler) return;
    for (const CardsHandler::EquipSlot& slot : handler->equipSlots)
        if (!slot.IsLocked() && !slot.IsEmpty() && slot.card()) fn(*slot.card());
}

// Defence 120 counts as 90 and a negative one as 0, so a card can neither heal through a blow nor
// make it stronger.
float Blocked(const Card& card) {
    return Shows(card, CardStatType::defence)
               ? std::clamp(card.Defence(), 0.f, CardEffects::kMaxDefence)
               : 0.f;
}

/// One decimal without a trailing ".0" ("5", "5.8").
std::string Number(float v) {
    // Rounding comes before the whole-number test, so 4.96 becomes 5 and prints as "5", not "5.0".
    const float rounded = std::round(v * 10) / 10;
    return rounded == std::floor(rounded) ? fmt::format("{:.0f}", rounded)
                                          : fmt::format("{:.1f}", rounded);
}

}  // namespace

float CardEffects::MeleeBonus() {
    float bonus = 0;
    ForEachActiveCard([&](const Card& c) {
        if (Shows(c, CardStatType::damage)) bonus += std::max(c.Damage(), 0.f);
    });
    return bonus;
}

float CardEffects::DamageTakenFactor() {
    float factor = 1;
    // Cards that block 20 and 50 percent give 0.8 * 0.5 = 0.4. The factor stays above 0, because
    // no single card can go below 0.1.
    ForEachActiveCard([&](const Card& c) { factor *= (100 - Blocked(c)) / 100; });
    return factor;
}

float CardEffects::CoinFactor() {
    float percent = 0;
    ForEachActiveCard([&](const Card& c) {
        if (Shows(c, CardStatType::effect)) percent += std::max(c.Effect(), 0.f);
    });
    // Percentages are summed before scaling: 10 and 25 give 1.35, not 1.1 * 1.25.
    return 1 + percent / 100;
}

// Works for any card, equipped or not. Defence goes through Blocked, so the text shows the capped
// percent that is really applied.
std::string CardEffects::LevelText(const Card& card) {
    std::vector<std::string> parts;
    if (Shows(card, CardStatType::damage))
        parts.push_back(fmt::format("+{} melee damage", Number(card.Damage())));
    if (Shows(card, CardStatType::defence))
        parts.push_back(fmt::format("-{}% damage taken", Number(Blocked(card))));
    if (Shows(card, CardStatType::effect))
        parts.push_back(fmt::format("+{}% coins per kill", Number(card.Effect())));
    if (parts.empty()) return "In the level: no effect";
    return fmt::format("In the level: {}", fmt::join(parts, ", "));
}

}  // namespace Vardo::Cards
