#pragma once
// The two enumerations of the card library. Rarity is an index into per-rarity tables (copy
// requirements, rarity frames and backgrounds), so its values must stay dense from 0.
#include <cstdint>
#include <string_view>

namespace Vardo::Cards {

enum class CardRarity : int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };

/// Number of rarities: the length of every per-rarity table.
inline constexpr int kCardRarityCount = 5;

/// The member name of a rarity ("Common" ... "Legendary"); "" for other values.
constexpr std::string_view CardRarityName(CardRarity r) {
    switch (r) {
        case CardRarity::Common:
            return "Common";
        case CardRarity::Uncommon:
            return "Uncommon";
        case CardRarity::Rare:
            return "Rare";
        case CardRarity::Epic:
            return "Epic";
        case CardRarity::Legendary:
            return "Legendary";
    }
    return "";
}

/// Bit flags: the stat kinds a card shows. `count` has no value of its own on a card.
enum class CardStatType : int32_t {
    damage = 1,
    defence = 2,
    duration = 4,
    coolDown = 8,
    effect = 16,
    count = 32,
};

constexpr CardStatType operator|(CardStatType a, CardStatType b) {
    return static_cast<CardStatType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr CardStatType operator&(CardStatType a, CardStatType b) {
    return static_cast<CardStatType>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
/// True when every bit of `flags` is in `set`.
constexpr bool HasAllFlags(CardStatType set, CardStatType flags) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flags)) == static_cast<int32_t>(flags);
}

}  // namespace Vardo::Cards
