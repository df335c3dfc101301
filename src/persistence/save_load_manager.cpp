/*
 * Maps game state onto flat preference keys, most of them a fixed text joined to a caller's name
 * or index, and keeps nothing itself. A setter and its getter must build the same key, and that
 * spelling is the stored format: changing it orphans values already saved. Setters store numbers
 * as given; checks happen on reading, and only for some keys, where a number outside its range
 * reads as the absent value. 64-bit amounts travel as decimal text and yes-or-no values as 0 or 1.
 * Records made of several values are spread over separate keys, each with its own absent value.
 */
#include "persistence/save_load_manager.h"

#include "persistence/decimal_text.h"
#include "persistence/pref_keys.h"
#include "persistence/stored_range.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

#include <algorithm>
#include <limits>

using platform::Log;
using platform::Prefs;

namespace {

// No separator is inserted, so the fixed parts must carry their own underscores: "_" + "x" +
// "_time" gives "_x_time". Reserving the total length first lets the appends run without growing
// the string again.
std::string Cat(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

std::string Indexed(std::string_view prefix, int index, std::string_view suffix = {}) {
    return Cat(prefix, std::to_string(index), suffix);
}

// Counters stop at the top of their range instead of wrapping to a negative number.
int Incremented(int value, int top = std::numeric_limits<int>::max()) {
    return value >= top ? top : value + 1;
}

// The two overloads let Ranged choose the store call from its type: int32_t reads through GetInt,
// float through GetFloat.
int32_t Stored(const std::string& key, int32_t absent) {
    return Prefs::GetInt(key, absent);
}
float Stored(const std::string& key, float absent) {
    return Prefs::GetFloat(key, absent);
}

// A stored number the game uses: outside its range it reads as the absent value.
template <class T>
T Ranged(const std::string& key, T absent, StoredRange<T> range) {
    // The absent value must itself lie inside the range, or reading a missing key would log the
    // warning. Nothing is written back, so a bad number warns again on each read until a setter
    // replaces it.
    const T value = Stored(key, absent);
    if (range.Contains(value)) return value;
    Log::Warning("SaveLoadManager: \"{}\" holds a number outside {}; reading {}", key, range.Text(),
                 absent);
    return absent;
}

// Ids count from 0 but the keys from 1: id 0 is "incremental1" and id 2 is "incremental3".
const char* kIncrementalKeys[] = {"incremental1", "incremental2", "incremental3"};

}  // namespace

int64_t SaveLoadManager::GetDecimal(const std::string& key, int64_t absent) {
    // A missing key is normal and returns quietly, so the error below is kept for text that exists
    // but does not parse. Handing the store the absent value as text means that a read answered
    // with the default still parses, to that same number.
    if (!Prefs::HasKey(key)) return absent;
    const std::string absentText = DecimalText::Format(absent);
    std::string text = Prefs::GetString(key, absentText);
    if (std::optional<int64_t> value = DecimalText::Parse(text)) return *value;
    // The stored text itself stays out of the log: it may be anything.
    Log::Error(
        "SaveLoadManager: \"{}\" holds a text of {} bytes that is not a 64-bit decimal; "
        "reading {}",
        key, text.size(), absent);
    return absent;
}

bool SaveLoadManager::GetFlag(const std::string& key, bool absent) {
    // Only exactly 1 counts as true. A stored 2 or -1 reads as false even where the absent value
    // is true.
    return Prefs::GetInt(key, absent ? 1 : 0) == 1;
}

void SaveLoadManager::SetQuestItem(std::string_view name, float amount, int level, bool isDaily) {
    if (isDaily) {
        Prefs::SetFloat(Cat("daily_quest_", name, "_amount"), amount);
    } else {
        Prefs::SetFloat(Cat("_quest_", name, "_amount"), amount);
        Prefs::SetInt(Cat("_quest_", name, "_level"), level);
    }
}

void SaveLoadManager::SetQuestIsCompleted(int index, bool isCompleted, bool isBonus) {
    // Completion keys look like "quest_3" or "bonus_quest_3"; the leading underscore of "_quest_"
    // keeps the amounts and levels of SetQuestItem in separate keys.
    Prefs::SetInt(Indexed(isBonus ? "bonus_quest_" : "quest_", index), isCompleted ? 1 : 0);
}

bool SaveLoadManager::IsQuestCompleted(int index, bool isBonus) {
    return GetFlag(Indexed(isBonus ? "bonus_quest_" : "quest_", index), false);
}

std::pair<float, int> SaveLoadManager::GetQuestItem(std::string_view name, bool isDaily) {
    float amount = Prefs::GetFloat(Cat(isDaily ? "daily_quest_" : "_quest_", name, "_amount"), 0);
    int level = Prefs::GetInt(Cat("_quest_", name, "_level"), 0);
    return {amount, level};
}

void SaveLoadManager::SetTime(int64_t time, std::string_view key) {
    Prefs::SetString(Cat("_", key, "_time"), DecimalText::Format(time));
}

int64_t SaveLoadManager::GetTime(std::string_view key) {
    // The result is -1 both for a time never stored and for text that is no decimal; only the
    // second logs an error.
    return GetDecimal(Cat("_", key, "_time"), -1);
}

void SaveLoadManager::SetDay(int day, std::string_view key) {
    Prefs::SetInt(Cat("_dayCount", key), day);
}
int SaveLoadManager::GetDay(std::string_view key) {
    return Prefs::GetInt(Cat("_dayCount", key), -1);
}

void SaveLoadManager::SetRaid(std::string_view key, int count, int rewCount, int level) {
    Prefs::SetInt(Cat(key, "countRaid"), count);
    Prefs::SetInt(Cat(key, "rewcountRaid"), rewCount);
    Prefs::SetInt(Cat(key, "levelRaid"), level);
}

std::tuple<int, int, int> SaveLoadManager::GetRaid(std::string_view key) {
    // A raid never stored reads as {-1, -1, 0}, so a stored count of 0 can be told from no record.
    return {Prefs::GetInt(Cat(key, "countRaid"), -1), Prefs::GetInt(Cat(key, "rewcountRaid"), -1),
            Prefs::GetInt(Cat(key, "levelRaid"), 0)};
}

void SaveLoadManager::SetCardCounter(std::string_view key, int count, int level) {
    Prefs::SetInt(Cat(key, "count"), count);
    Prefs::SetInt(Cat(key, "level"), level);
}

std::pair<int, int> SaveLoadManager::GetCardCounter(std::string_view key) {
    // Each half is checked alone: a damaged count reads as 0 while a good level beside it
    // survives.
    return {Ranged(Cat(key, "count"), 0, StoredRanges::kCount),
            Ranged(Cat(key, "level"), 0, StoredRanges::kCount)};
}

void SaveLoadManager::SetCardWatchedRewardedCount(std::string_view key, int count) {
    Prefs::SetInt(Cat("_watchedRewardedFor_", key), count);
}

int SaveLoadManager::GetCardWatchedRewardedCount(std::string_view key) {
    return Ranged(Cat("_watchedRewardedFor_", key), 0, StoredRanges::kCount);
}

void SaveLoadManager::SetTutorial(int tut) {
    Prefs::SetInt("_tutorial", tut);
}
int SaveLoadManager::GetTutorial() {
    return Prefs::GetInt("_tutorial", 0);
}

void SaveLoadManager::SetTutorial(std::string_view name, bool value) {
    // An empty name would build the very key of the numeric overload, "_tutorial", and overwrite
    // its number.
    Prefs::SetInt(Cat("_tutorial", name), value ? 1 : 0);
}

bool SaveLoadManager::GetTutorial(std::string_view name) {
    return GetFlag(Cat("_tutorial", name), false);
}

void SaveLoadManager::SetHP(float hp) {
    Prefs::SetFloat("_hp", hp);
}
float SaveLoadManager::GetHP() {
    // Nothing stored reads as -1, which keeps 0 usable as a real value.
    return Prefs::GetFloat("_hp", -1);
}

void SaveLoadManager::SetPurchaseUnit(std::string_view key, int value) {
    Prefs::SetInt(Cat("_purchaseUnit_", key), value);
}

int SaveLoadManager::GetPurchaseUnit(std::string_view key) {
    return Prefs::GetInt(Cat("_purchaseUnit_", key), 0);
}

void SaveLoadManager::SetUnlocked(std::string_view key) {
    Prefs::SetInt(Cat("is_object_unlocked_", key), 1);
}
bool SaveLoadManager::IsUnlocked(std::string_view key) {
    // The presence of the key is the whole answer and its value is never read, so storing 0 would
    // not lock the object again; the key would have to be removed.
    return Prefs::HasKey(Cat("is_object_unlocked_", key));
}

void SaveLoadManager::SetAutoMerge(bool value) {
    Prefs::SetInt("autoMerge", value ? 1 : 0);
}
bool SaveLoadManager::GetAutoMerge() {
    return GetFlag("autoMerge", false);
}

void SaveLoadManager::SetCurrency(std::string_view name, int64_t amount) {
    // Stored as text because an integer preference holds 32 bits and would stop at 2147483647.
    Prefs::SetString(Cat("Currency_", name), DecimalText::Format(amount));
}

int64_t SaveLoadManager::GetCurrency(std::string_view name) {
    return GetDecimal(Cat("Currency_", name), 0);
}

void SaveLoadManager::SetPlayerStats(int level, float xp) {
    Prefs::SetInt("playerLevel", level);
    Prefs::SetFloat("playerXP", xp);
}

void SaveLoadManager::GetStats(int& level, float& xp) {
    // Both outputs are overwritten even when nothing is stored, with level 1 and 0 experience, so
    // values the caller put there do not survive.
    level = Prefs::GetInt("playerLevel", 1);
    xp = Prefs::GetFloat("playerXP", 0);
}

void SaveLoadManager::SetWave(int wave) {
    Prefs::SetInt("_wave", wave);
}
int SaveLoadManager::GetWave() {
    return Prefs::GetInt("_wave", 0);
}

void SaveLoadManager::SetPurchasable(int id, int level, int64_t price) {
    Prefs::SetInt(Indexed("_purchasable_", id), level);
    Prefs::SetString(Indexed("_purchasablePrice_", id), DecimalText::Format(price));
}

std::pair<int, int64_t> SaveLoadManager::GetPurchasable(int id) {
    // Level and price fall back separately: an item never stored gives {0, -1}, and an unreadable
    // price gives -1 without touching the level. A price of 0 therefore remains a real one.
    return {Prefs::GetInt(Indexed("_purchasable_", id), 0),
            GetDecimal(Indexed("_purchasablePrice_", id), -1)};
}

void SaveLoadManager::SetLevel(int wave) {
    // This key is independent of "GameLevel", "fakeLevel", "lastPlayedLevel" and "playerLevel";
    // writing one leaves the others unchanged.
    Prefs::SetInt("_level", wave);
}
int SaveLoadManager::GetLevel() {
    return Prefs::GetInt("_level", 0);
}

void SaveLoadManager::SetStat(std::string_view name, int level) {
    Prefs::SetInt(Cat("Stat_", name), level);
}
int SaveLoadManager::GetStat(std::string_view name) {
    // Checked against a range, whereas GetBuff returns whatever number is stored.
    return Ranged(Cat("Stat_", name), 0, StoredRanges::kCount);
}

void SaveLoadManager::SetBuff(std::string_view name, int level) {
    Prefs::SetInt(Cat("Buff_", name), level);
}
int SaveLoadManager::GetBuff(std::string_view name) {
    return Prefs::GetInt(Cat("Buff_", name), 0);
}

// The key-exists checks of these getters read the absent value as the default, which also
// covers a key that holds another type.
void SaveLoadManager::SetLastPlayedLevel(int i) {
    Prefs::SetInt("lastPlayedLevel", i);
}
int SaveLoadManager::GetLastPlayedLevel() {
    return Ranged("lastPlayedLevel", 1, StoredRanges::kSceneIndex);
}

void SaveLoadManager::IncreaseFakeLevel() {
    // Reading through the checked getter means a missing or out-of-range counter restarts from 1,
    // so this stores 2. At kMaxLevel the number stays put.
    Prefs::SetInt("fakeLevel", Incremented(GetFakeLevel(), StoredRanges::kMaxLevel));
}
int SaveLoadManager::GetFakeLevel() {
    return Ranged("fakeLevel", 1, StoredRanges::kLevel);
}

void SaveLoadManager::SetGameLevel(int level) {
    Prefs::SetInt(PrefKeys::GameLevel, level);
}
int SaveLoadManager::GetGameLevel() {
    return Ranged(PrefKeys::GameLevel, PrefKeys::GameLevelAbsent, StoredRanges::kLevel);
}
int SaveLoadManager::NextLevel(int level) {
    // Computes without storing; the caller passes the result to SetGameLevel if it is to last.
    // Negative input is lifted to 0 first, so -5 gives 1, 4 gives 5 and kMaxLevel gives itself.
    return Incremented(std::max(level, 0), StoredRanges::kMaxLevel);
}

void SaveLoadManager::SetSoundVolume(float i) {
    Prefs::SetFloat("soundVolume", i);
}
float SaveLoadManager::GetSoundVolume() {
    // A volume outside the range becomes 1 rather than being clamped to the nearer end.
    return Ranged("soundVolume", 1.f, StoredRanges::kVolume);
}

void SaveLoadManager::SetHapticState(int i) {
    Prefs::SetInt("hapticState", i);
}
bool SaveLoadManager::GetHapticState() {
    // The setter takes a number but only 1 reads back as on: 0 and 2 are both off, and a key never
    // written is on.
    return GetFlag("hapticState", true);
}

void SaveLoadManager::SetLastInterstitialTime(float lastInterTime) {
    Prefs::SetFloat("lastInterstitialTime", lastInterTime);
}

float SaveLoadManager::GetLastInterstitialTime() {
    return Prefs::GetFloat("lastInterstitialTime", 0);
}

void SaveLoadManager::SetRateUsShowed() {
    Prefs::SetInt("rateUs", 1);
}
bool SaveLoadManager::IsRateUsShowed() {
    return GetFlag("rateUs", false);
}

void SaveLoadManager::IncreaseIncrementalLevel(int id) {
    // Keeps the index inside the three-entry key table. Another id is ignored here, and the getter
    // answers 0 for it.
    if (id < 0 || id > 2) return;
    Prefs::SetInt(kIncrementalKeys[id], Incremented(GetIncrementalLevel(id)));
}

int SaveLoadManager::GetIncrementalLevel(int id) {
    if (id < 0 || id > 2) return 0;
    return Prefs::GetInt(kIncrementalKeys[id], 0);
}

int SaveLoadManager::GetRewardIndex(CurrencyTypes currencyType) {
    // The text from CurrencyTypesName is part of the key, so changing it for a currency starts its
    // index again from 0.
    return Prefs::GetInt(Cat(CurrencyTypesName(currencyType), "RewardIndex"), 0);
}

void SaveLoadManager::IncreaseRewardIndex(CurrencyTypes currencyType) {
    Prefs::SetInt(Cat(CurrencyTypesName(currencyType), "RewardIndex"),
                  Incremented(GetRewardIndex(currencyType)));
}

void SaveLoadManager::SetNextDay(std::chrono::year_month_day dateTime) {
    // The calendar types convert explicitly, day and month only to unsigned, hence the double
    // casts; the year converts straight to int.
    Prefs::SetInt("next_day", static_cast<int>(static_cast<unsigned>(dateTime.day())));
    Prefs::SetInt("next_month", static_cast<int>(static_cast<unsigned>(dateTime.month())));
    Prefs::SetInt("next_year", static_cast<int>(dateTime.year()));
}

std::optional<std::chrono::year_month_day> SaveLoadManager::GetNextDay() {
    // The day doubles as the marker that a date exists: -1 means none was stored and returns
    // without an error. With a day but no month, the month reads as 0, fails the range test and is
    // logged.
    int day = Prefs::GetInt("next_day", -1);
    if (day == -1) return std::nullopt;
    int month = Prefs::GetInt("next_month", 0);
    int year = Prefs::GetInt("next_year", 0);
    // Parts outside these ranges would not survive the conversion to the calendar types.
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= -32767 && year <= 32767) {
        std::chrono::year_month_day date{std::chrono::year(year),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
        // The ranges alone let through days a month does not have: 30/2/2024 passes them, and ok()
        // turns it down.
        if (date.ok()) return date;
    }
    Log::Error("SaveLoadManager: next_day/next_month/next_year hold {}/{}/{}, which is no date",
               day, month, year);
    return std::nullopt;
}

void SaveLoadManager::SetPvpRewardCount(int count) {
    Prefs::SetInt("pvpRewardCount", count);
}
int SaveLoadManager::GetPvpRewardCount() {
    // As with the raid counts, -1 means nothing was stored, distinct from a count of 0.
    return Prefs::GetInt("pvpRewardCount", -1);
}
