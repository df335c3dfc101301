#pragma once
// The ranges of stored numbers that the game can use, for the preference keys and the fields
// of the game-data file alike. A value that fits its type but not its range (a negative
// price, a level of 0, a loot time of two billion seconds) is never handed to the game: the
// reader logs one line and takes the default instead.
#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <string>

template <class T>
struct StoredRange {
    T min;
    T max;

    /// False for NaN, which lies in no range.
    constexpr bool Contains(T value) const { return value >= min && value <= max; }
    std::string Text() const { return fmt::format("{} to {}", min, max); }
};

namespace StoredRanges {

/// The highest level number: raising a level stops there, so nothing that grows with the
/// level ("GameLevel", "fakeLevel", wave and enemy life) can overflow.
inline constexpr int32_t kMaxLevel = 1'000'000;
/// The longest loot phase in seconds: an income step beyond it is paid and changes nothing.
inline constexpr int32_t kMaxLootTime = 300;

// ---- preference keys ----
/// "GameLevel", "fakeLevel".
inline constexpr StoredRange<int32_t> kLevel{1, kMaxLevel};
/// "lastPlayedLevel" (a scene index; the level UI checks it against its scenes too).
inline constexpr StoredRange<int32_t> kSceneIndex{1, 10'000};
/// Stat levels, card counters and other counts that only grow from 0.
inline constexpr StoredRange<int32_t> kCount{0, std::numeric_limits<int32_t>::max()};
/// "Currency_" balances.
inline constexpr StoredRange<int64_t> kBalance{0, std::numeric_limits<int64_t>::max()};
/// "soundVolume".
inline constexpr StoredRange<float> kVolume{0, 1};

// ---- game-data fields ----
inline constexpr StoredRange<int32_t> kEvolutionLevel{0, 1'000};
inline constexpr StoredRange<float> kExperience{0, 1e9f};
inline constexpr StoredRange<float> kAttackInterval{0.05f, 10};
inline constexpr StoredRange<float> kMeleeDamage{1, 1e6f};
/// Upgrade prices: never negative (a negative price would pay the buyer), and small enough
/// that a 64-bit coin amount holds them.
inline constexpr StoredRange<float> kPrice{0, 1e15f};
inline constexpr StoredRange<int32_t> kPurchaseLevel{1, 1'000'000};
inline constexpr StoredRange<int32_t> kGameLevelField{1, kMaxLevel};
inline constexpr StoredRange<int32_t> kLootTime{1, kMaxLootTime};

}  // namespace StoredRanges
