#pragma once
// Typed accessors of the preference store: every key the game reads or writes through it,
// with its encoding and the value returned when the key is absent. No state of its own; every
// call reads or writes the store at once. Wrong or damaged stored values, and numbers the
// game reads outside the range it can use (StoredRanges), read as the absent value with a log
// line, and stay stored until the next set replaces them.
#include "persistence/currency_types.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

class SaveLoadManager {
public:
    /// Suffixes of the card collection's keys, which the catalogue's name prefixes.
    static constexpr const char* cardLevels = "CardLevels";
    static constexpr const char* equippedCards = "EquippedCards";
    static constexpr const char* boughtCards = "BoughtCards";
    static constexpr const char* watchedRewardedForCards = "WatchedRewardedForCards";

    /// "_quest_"/"daily_quest_" + name + "_amount" (float); the level only for regular items.
    static void SetQuestItem(std::string_view name, float amount, int level, bool isDaily);
    /// "quest_{index}" or "bonus_quest_{index}": 1 or 0.
    static void SetQuestIsCompleted(int index, bool isCompleted, bool isBonus);
    static bool IsQuestCompleted(int index, bool isBonus);
    /// (amount, level); the level always comes from the regular "_quest_" key.
    static std::pair<float, int> GetQuestItem(std::string_view name, bool isDaily);
    /// "_" + key + "_time" (decimal string; -1 when absent).
    static void SetTime(int64_t time, std::string_view key);
    static int64_t GetTime(std::string_view key);
    /// "_dayCount" + key (int; -1 when absent).
    static void SetDay(int day, std::string_view key);
    static int GetDay(std::string_view key);
    /// key + "countRaid", "rewcountRaid" (-1 when absent), "levelRaid" (0).
    static void SetRaid(std::string_view key, int count, int rewCount, int level);
    static std::tuple<int, int, int> GetRaid(std::string_view key);
    /// key + "count" and key + "level" (ints; 0 when absent or negative) -> (count, level).
    static void SetCardCounter(std::string_view key, int count, int level);
    static std::pair<int, int> GetCardCounter(std::string_view key);
    /// "_watchedRewardedFor_" + key (int; 0 when absent).
    static void SetCardWatchedRewardedCount(std::string_view key, int count);
    static int GetCardWatchedRewardedCount(std::string_view key);
    /// "_tutorial" (int; 0 when absent).
    static void SetTutorial(int tut);
    static int GetTutorial();
    /// "_tutorial" + name (flag; false when absent).
    static void SetTutorial(std::string_view name, bool value);
    static bool GetTutorial(std::string_view name);
    /// "_hp" (float; -1 when absent).
    static void SetHP(float hp);
    static float GetHP();
    /// "_purchaseUnit_" + key (int; 0 when absent).
    static void SetPurchaseUnit(std::string_view key, int value);
    static int GetPurchaseUnit(std::string_view key);
    /// "is_object_unlocked_" + key: unlocked when the key exists, whatever it holds.
    static void SetUnlocked(std::string_view key);
    static bool IsUnlocked(std::string_view key);
    /// "autoMerge" (flag; false when absent).
    static void SetAutoMerge(bool value);
    static bool GetAutoMerge();
    /// "Currency_" + name (decimal string; 0 when absent or not a 64-bit decimal).
    static void SetCurrency(std::string_view name, int64_t amount);
    static int64_t GetCurrency(std::string_view name);
    /// "playerLevel" (int; 1 when absent) and "playerXP" (float; 0).
    static void SetPlayerStats(int level, float xp);
    static void GetStats(int& level, float& xp);
    /// "_wave" (int; 0 when absent).
    static void SetWave(int wave);
    static int GetWave();
    /// "_purchasable_{id}" (int level; 0) and "_purchasablePrice_{id}" (decimal string; -1).
    static void SetPurchasable(int id, int level, int64_t price);
    static std::pair<int, int64_t> GetPurchasable(int id);
    /// "_level" (int; 0 when absent).
    static void SetLevel(int wave);
    static int GetLevel();
    /// "Stat_" + name (int; 0 when absent or negative).
    static void SetStat(std::string_view name, int level);
    static int GetStat(std::string_view name);
    /// "Buff_" + name (int; 0 when absent).
    static void SetBuff(std::string_view name, int level);
    static int GetBuff(std::string_view name);
    /// "lastPlayedLevel" (scene index; 1 when absent).
    static void SetLastPlayedLevel(int i);
    static int GetLastPlayedLevel();
    /// "fakeLevel" (the level number shown; 1 when absent): stores GetFakeLevel() + 1, at most
    /// the highest level.
    static void IncreaseFakeLevel();
    static int GetFakeLevel();
    /// "GameLevel" (the level number that drives the content; 1 when absent or outside 1 to
    /// the highest level).
    static void SetGameLevel(int level);
    static int GetGameLevel();
    /// The level after `level`: one more, at most the highest level.
    static int NextLevel(int level);
    /// "soundVolume" (float; 1 when absent or outside 0 to 1).
    static void SetSoundVolume(float i);
    static float GetSoundVolume();
    /// "hapticState": stores the int given; on when absent or equal to 1.
    static void SetHapticState(int i);
    static bool GetHapticState();
    /// "lastInterstitialTime" (float; 0 when absent).
    static void SetLastInterstitialTime(float lastInterTime);
    static float GetLastInterstitialTime();
    /// "rateUs": stores 1; shown only when present and equal to 1.
    static void SetRateUsShowed();
    static bool IsRateUsShowed();
    /// "incremental1".."incremental3" for id 0..2 (int; 0 when absent); other ids do nothing
    /// and read 0.
    static void IncreaseIncrementalLevel(int id);
    static int GetIncrementalLevel(int id);
    /// "{name}RewardIndex" with the currency's member name (int; 0 when absent).
    static int GetRewardIndex(CurrencyTypes currencyType);
    static void IncreaseRewardIndex(CurrencyTypes currencyType);
    /// "next_day", "next_month", "next_year" (absent: -1, 0, 0); no date when "next_day" is
    /// absent or the stored parts make no valid date.
    static void SetNextDay(std::chrono::year_month_day dateTime);
    static std::optional<std::chrono::year_month_day> GetNextDay();
    /// "pvpRewardCount" (int; -1 when absent).
    static void SetPvpRewardCount(int count);
    static int GetPvpRewardCount();

private:
    /// A decimal-string key's value; `absent` when missing or not a valid 64-bit decimal.
    static int64_t GetDecimal(const std::string& key, int64_t absent);
    static bool GetFlag(const std::string& key, bool absent);
};
