// The preference keys: names, encodings, absent values, flag readings, and what damaged
// stored values read as.
#include "persistence/save_load_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/stored_range.h"
#include "persistence_fixtures.h"
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <limits>
#include <map>

using namespace std::chrono;
using platform::Log;
using platform::LogLevel;
using platform::MemoryPrefStore;
using platform::Prefs;
using Value = MemoryPrefStore::Value;

namespace {

// Each TEST_F gets a fresh instance, so every test starts with its own store and log capture and
// nothing carries over between tests. Tests write through SaveLoadManager or directly through the
// static Prefs calls, then check three things: the value read back, the raw contents of the store,
// and the lines that were logged.
class PreferenceKeys : public ::testing::Test {
protected:
    // The static Prefs calls in the tests land in this object's store, which is why a test can
    // write through Prefs or SaveLoadManager and then inspect or clear prefs.store directly.
    persistence_test::BoundMemoryPrefs prefs;
    // Holds the lines logged during the test. Tests that loop over cases clear it before the read
    // under test, so that a count covers that one read.
    Log::Capture log;
    // Returns the complete key/value map rather than one key, so a comparison also fails on a key
    // that was written but not expected.
    std::map<std::string, Value, std::less<>> Stored() const { return prefs.store.values(); }
};

// The arithmetic template below accepts bool too. On an equal match the compiler prefers this
// non-template overload, so flags take this path.
std::string Text(bool b) {
    return b ? "true" : "false";
}
std::string Text(std::pair<float, int> p) {
    return fmt::format("{} {}", p.first, p.second);
}
// This overload has to exist next to the other two pairs. A pair<int, int> converts equally well
// to pair<float, int> and to pair<int, int64_t>, so without an exact match the call would be
// ambiguous.
std::string Text(std::pair<int, int> p) {
    return fmt::format("{} {}", p.first, p.second);
}
std::string Text(std::pair<int, int64_t> p) {
    return fmt::format("{} {}", p.first, p.second);
}
std::string Text(std::tuple<int, int, int> t) {
    return fmt::format("{} {} {}", std::get<0>(t), std::get<1>(t), std::get<2>(t));
}
// An empty optional becomes "none", which no real date can produce, so a missing date can't be
// confused with a stored one.
std::string Text(std::optional<year_month_day> d) {
    if (!d) return "none";
    // The chrono types convert to numbers only through explicit casts. Nothing is padded, so 29
    // February 2024 becomes "2024-2-29".
    return fmt::format("{}-{}-{}", static_cast<int>(d->year()), static_cast<unsigned>(d->month()),
                       static_cast<unsigned>(d->day()));
}
// Limited to arithmetic types so that pairs, tuples and optionals go to their own overloads. A
// whole float prints without a decimal point, so a volume of 1.0f gives "1", the same text as the
// integer 1.
template <class T>
requires std::is_arithmetic_v<T> std::string Text(T v) {
    return fmt::format("{}", v);
}

// One row of the absent-value table. Turning every result into text lets getters that return ints,
// floats, flags, pairs and dates share one table and one comparison.
struct AbsentCase {
    const char* what;
    std::function<std::string()> read;
    const char* absent;
};

// All rows run against the same untouched store. Reads must not write, so the rows need no
// clearing between them and their order does not matter.
TEST_F(PreferenceKeys, AnEmptyStoreReadsEveryAbsentValueAndWritesNothing) {
    // The absent values are not uniform: levels start at 1, currencies and stats at 0, while
    // times, day counts, HP and the PvP count use -1. Some getters mix them, such as the raid with
    // "-1 -1 0" and the purchasable with level 0 and price -1. Changing a default means changing
    // its row here.
    const AbsentCase cases[] = {
        {"GameLevel",
         [] { return Text(Prefs::GetInt(PrefKeys::GameLevel, PrefKeys::GameLevelAbsent)); }, "1"},
        {"TutorialActive",
         [] {
             return Text(Prefs::GetInt(PrefKeys::TutorialActive, PrefKeys::TutorialActiveAbsent));
         },
         "0"},
        {"lastPlayedLevel", [] { return Text(SaveLoadManager::GetLastPlayedLevel()); }, "1"},
        {"fakeLevel", [] { return Text(SaveLoadManager::GetFakeLevel()); }, "1"},
        {"soundVolume", [] { return Text(SaveLoadManager::GetSoundVolume()); }, "1"},
        {"hapticState", [] { return Text(SaveLoadManager::GetHapticState()); }, "true"},
        {"Currency_Coins", [] { return Text(SaveLoadManager::GetCurrency("Coins")); }, "0"},
        {"Currency_Gem", [] { return Text(SaveLoadManager::GetCurrency("Gem")); }, "0"},
        {"Currency_Diamond", [] { return Text(SaveLoadManager::GetCurrency("Diamond")); }, "0"},
        {"Currency_Cubes", [] { return Text(SaveLoadManager::GetCurrency("Cubes")); }, "0"},
        {"Stat_Attack", [] { return Text(SaveLoadManager::GetStat("Attack")); }, "0"},
        {"Stat_Defence", [] { return Text(SaveLoadManager::GetStat("Defence")); }, "0"},
        {"Stat_Income", [] { return Text(SaveLoadManager::GetStat("Income")); }, "0"},
        {"card counter",
         [] {
             // The caller builds the counter name, here "DeckBoughtCards". The getter then reads
             // two keys derived from it, one ending in "count" and one in "level", which gives the
             // two zeros.
             return Text(SaveLoadManager::GetCardCounter(std::string("Deck") +
                                                         SaveLoadManager::boughtCards));
         },
         "0 0"},
        {"card watched",
         [] {
             return Text(SaveLoadManager::GetCardWatchedRewardedCount(
                 std::string("Deck") + SaveLoadManager::watchedRewardedForCards));
         },
         "0"},
        {"quest item", [] { return Text(SaveLoadManager::GetQuestItem("gold", false)); }, "0 0"},
        {"daily quest item", [] { return Text(SaveLoadManager::GetQuestItem("gold", true)); },
         "0 0"},
        {"quest_", [] { return Text(SaveLoadManager::IsQuestCompleted(2, false)); }, "false"},
        {"bonus_quest_", [] { return Text(SaveLoadManager::IsQuestCompleted(2, true)); }, "false"},
        {"_time", [] { return Text(SaveLoadManager::GetTime("boost")); }, "-1"},
        {"_dayCount", [] { return Text(SaveLoadManager::GetDay("login")); }, "-1"},
        {"raid", [] { return Text(SaveLoadManager::GetRaid("r")); }, "-1 -1 0"},
        {"_tutorial", [] { return Text(SaveLoadManager::GetTutorial()); }, "0"},
        {"_tutorial + name", [] { return Text(SaveLoadManager::GetTutorial("move")); }, "false"},
        {"_hp", [] { return Text(SaveLoadManager::GetHP()); }, "-1"},
        {"_purchaseUnit_", [] { return Text(SaveLoadManager::GetPurchaseUnit("x")); }, "0"},
        {"is_object_unlocked_", [] { return Text(SaveLoadManager::IsUnlocked("door")); }, "false"},
        {"autoMerge", [] { return Text(SaveLoadManager::GetAutoMerge()); }, "false"},
        {"playerLevel/playerXP",
         [] {
             // Both outputs start at -5, a value the getter should not produce here. If GetStats
             // left either argument untouched on an empty store, the text would show -5 instead of
             // "1 0".
             int l = -5;
             float x = -5;
             SaveLoadManager::GetStats(l, x);
             return fmt::format("{} {}", l, x);
         },
         "1 0"},
        {"_wave", [] { return Text(SaveLoadManager::GetWave()); }, "0"},
        {"_purchasable", [] { return Text(SaveLoadManager::GetPurchasable(3)); }, "0 -1"},
        {"_level", [] { return Text(SaveLoadManager::GetLevel()); }, "0"},
        {"Buff_", [] { return Text(SaveLoadManager::GetBuff("Speed")); }, "0"},
        {"lastInterstitialTime", [] { return Text(SaveLoadManager::GetLastInterstitialTime()); },
         "0"},
        {"rateUs", [] { return Text(SaveLoadManager::IsRateUsShowed()); }, "false"},
        {"incremental1", [] { return Text(SaveLoadManager::GetIncrementalLevel(0)); }, "0"},
        {"incremental3", [] { return Text(SaveLoadManager::GetIncrementalLevel(2)); }, "0"},
        {"incremental id 3", [] { return Text(SaveLoadManager::GetIncrementalLevel(3)); }, "0"},
        {"incremental id -1", [] { return Text(SaveLoadManager::GetIncrementalLevel(-1)); }, "0"},
        {"CoinsRewardIndex",
         [] { return Text(SaveLoadManager::GetRewardIndex(CurrencyTypes::Coins)); }, "0"},
        {"CubesRewardIndex",
         [] { return Text(SaveLoadManager::GetRewardIndex(CurrencyTypes::Cubes)); }, "0"},
        {"next_day", [] { return Text(SaveLoadManager::GetNextDay()); }, "none"},
        {"pvpRewardCount", [] { return Text(SaveLoadManager::GetPvpRewardCount()); }, "-1"},
    };
    for (const AbsentCase& c : cases) EXPECT_EQ(c.read(), c.absent) << c.what;
    // Checked once after all reads, so a getter that stored its default as a side effect would be
    // caught here whichever row it belongs to.
    EXPECT_TRUE(Stored().empty()) << "reading writes nothing";
    // A missing key is a normal state, so reading it must not log a warning or an error.
    EXPECT_TRUE(log.lines().empty());
}

// One row of the write table: an action, the exact store contents it must leave, and the matching
// getter with the text it must return. Checking both sides catches a setter and getter that agree
// with each other on a wrong key name.
struct WriteCase {
    const char* what;
    std::function<void()> write;
    std::map<std::string, Value, std::less<>> stored;  // the whole store afterwards
    std::function<std::string()> read;
    const char* readBack;
};

// Pins the key names and the stored types, not just the round trip. Renaming a key or changing its
// encoding would make values that players have already saved read as absent, even if the setter
// and getter still matched.
TEST_F(PreferenceKeys, EachSetterWritesExactlyItsKeysAndReadsThemBack) {
    // The card rows capture this string and the next one by reference, so both must be declared
    // before the table and outlive the loop that runs it.
    const std::string bought = std::string("Deck") + SaveLoadManager::boughtCards;
    const std::string watched = std::string("Deck") + SaveLoadManager::watchedRewardedForCards;
    // The expected values are written in the type that is stored: 3 is an int, 30.f a float, and
    // "-42" is text because currencies, times and prices are kept as decimal strings. Rows for the
    // increasing setters start from the absent value, so a fake level that reads 1 when missing is
    // stored as 2 after one step.
    const WriteCase cases[] = {
        {"quest item",
         [] { SaveLoadManager::SetQuestItem("gold", 2.5f, 3, false); },
         {{"_quest_gold_amount", 2.5f}, {"_quest_gold_level", 3}},
         [] { return Text(SaveLoadManager::GetQuestItem("gold", false)); },
         "2.5 3"},
        {"daily quest item writes no level",
         [] { SaveLoadManager::SetQuestItem("gold", 4.5f, 3, true); },
         {{"daily_quest_gold_amount", 4.5f}},
         [] { return Text(SaveLoadManager::GetQuestItem("gold", true)); },
         "4.5 0"},
        {"quest done",
         [] { SaveLoadManager::SetQuestIsCompleted(4, true, false); },
         {{"quest_4", 1}},
         [] { return Text(SaveLoadManager::IsQuestCompleted(4, false)); },
         "true"},
        {"bonus quest not done",
         [] { SaveLoadManager::SetQuestIsCompleted(4, false, true); },
         {{"bonus_quest_4", 0}},
         [] { return Text(SaveLoadManager::IsQuestCompleted(4, true)); },
         "false"},
        {"time",
         [] { SaveLoadManager::SetTime(-5, "boost"); },
         {{"_boost_time", "-5"}},
         [] { return Text(SaveLoadManager::GetTime("boost")); },
         "-5"},
        {"day",
         [] { SaveLoadManager::SetDay(3, "login"); },
         {{"_dayCountlogin", 3}},
         [] { return Text(SaveLoadManager::GetDay("login")); },
         "3"},
        {"raid",
         [] { SaveLoadManager::SetRaid("r", 1, 2, 3); },
         {{"rcountRaid", 1}, {"rrewcountRaid", 2}, {"rlevelRaid", 3}},
         [] { return Text(SaveLoadManager::GetRaid("r")); },
         "1 2 3"},
        {"card counter",
         [&] { SaveLoadManager::SetCardCounter(bought, 5, 2); },
         {{"DeckBoughtCardscount", 5}, {"DeckBoughtCardslevel", 2}},
         [&] { return Text(SaveLoadManager::GetCardCounter(bought)); },
         "5 2"},
        {"card watched",
         [&] { SaveLoadManager::SetCardWatchedRewardedCount(watched, 4); },
         {{"_watchedRewardedFor_DeckWatchedRewardedForCards", 4}},
         [&] { return Text(SaveLoadManager::GetCardWatchedRewardedCount(watched)); },
         "4"},
        {"tutorial",
         [] { SaveLoadManager::SetTutorial(7); },
         {{"_tutorial", 7}},
         [] { return Text(SaveLoadManager::GetTutorial()); },
         "7"},
        {"named tutorial",
         [] { SaveLoadManager::SetTutorial("move", true); },
         {{"_tutorialmove", 1}},
         [] { return Text(SaveLoadManager::GetTutorial("move")); },
         "true"},
        {"hp",
         [] { SaveLoadManager::SetHP(12.5f); },
         {{"_hp", 12.5f}},
         [] { return Text(SaveLoadManager::GetHP()); },
         "12.5"},
        {"purchase unit",
         [] { SaveLoadManager::SetPurchaseUnit("x", 9); },
         {{"_purchaseUnit_x", 9}},
         [] { return Text(SaveLoadManager::GetPurchaseUnit("x")); },
         "9"},
        {"unlocked",
         [] { SaveLoadManager::SetUnlocked("door"); },
         {{"is_object_unlocked_door", 1}},
         [] { return Text(SaveLoadManager::IsUnlocked("door")); },
         "true"},
        {"auto merge",
         [] { SaveLoadManager::SetAutoMerge(true); },
         {{"autoMerge", 1}},
         [] { return Text(SaveLoadManager::GetAutoMerge()); },
         "true"},
        {"currency",
         [] { SaveLoadManager::SetCurrency("Gem", -42); },
         {{"Currency_Gem", "-42"}},
         [] { return Text(SaveLoadManager::GetCurrency("Gem")); },
         "-42"},
        {"player stats",
         [] { SaveLoadManager::SetPlayerStats(4, 1.5f); },
         {{"playerLevel", 4}, {"playerXP", 1.5f}},
         [] {
             int l;
             float x;
             SaveLoadManager::GetStats(l, x);
             return fmt::format("{} {}", l, x);
         },
         "4 1.5"},
        {"wave",
         [] { SaveLoadManager::SetWave(6); },
         {{"_wave", 6}},
         [] { return Text(SaveLoadManager::GetWave()); },
         "6"},
        {"purchasable",
         [] { SaveLoadManager::SetPurchasable(2, 3, 1234567890123); },
         {{"_purchasable_2", 3}, {"_purchasablePrice_2", "1234567890123"}},
         [] { return Text(SaveLoadManager::GetPurchasable(2)); },
         "3 1234567890123"},
        {"level",
         [] { SaveLoadManager::SetLevel(8); },
         {{"_level", 8}},
         [] { return Text(SaveLoadManager::GetLevel()); },
         "8"},
        {"stat",
         [] { SaveLoadManager::SetStat("Attack", 3); },
         {{"Stat_Attack", 3}},
         [] { return Text(SaveLoadManager::GetStat("Attack")); },
         "3"},
        {"buff",
         [] { SaveLoadManager::SetBuff("Speed", 2); },
         {{"Buff_Speed", 2}},
         [] { return Text(SaveLoadManager::GetBuff("Speed")); },
         "2"},
        {"last played",
         [] { SaveLoadManager::SetLastPlayedLevel(4); },
         {{"lastPlayedLevel", 4}},
         [] { return Text(SaveLoadManager::GetLastPlayedLevel()); },
         "4"},
        {"fake level from empty",
         [] { SaveLoadManager::IncreaseFakeLevel(); },
         {{"fakeLevel", 2}},
         [] { return Text(SaveLoadManager::GetFakeLevel()); },
         "2"},
        {"volume",
         [] { SaveLoadManager::SetSoundVolume(0.25f); },
         {{"soundVolume", 0.25f}},
         [] { return Text(SaveLoadManager::GetSoundVolume()); },
         "0.25"},
        {"haptics off",
         [] { SaveLoadManager::SetHapticState(0); },
         {{"hapticState", 0}},
         [] { return Text(SaveLoadManager::GetHapticState()); },
         "false"},
        {"interstitial",
         [] { SaveLoadManager::SetLastInterstitialTime(30); },
         {{"lastInterstitialTime", 30.f}},
         [] { return Text(SaveLoadManager::GetLastInterstitialTime()); },
         "30"},
        {"rate us",
         [] { SaveLoadManager::SetRateUsShowed(); },
         {{"rateUs", 1}},
         [] { return Text(SaveLoadManager::IsRateUsShowed()); },
         "true"},
        {"incremental 0",
         [] { SaveLoadManager::IncreaseIncrementalLevel(0); },
         {{"incremental1", 1}},
         [] { return Text(SaveLoadManager::GetIncrementalLevel(0)); },
         "1"},
        {"incremental 1",
         [] { SaveLoadManager::IncreaseIncrementalLevel(1); },
         {{"incremental2", 1}},
         [] { return Text(SaveLoadManager::GetIncrementalLevel(1)); },
         "1"},
        {"incremental 2 twice",
         [] {
             // Two steps in one row show that the second builds on the stored result of the first:
             // absent reads 0, then 1 is stored, then 2.
             SaveLoadManager::IncreaseIncrementalLevel(2);
             SaveLoadManager::IncreaseIncrementalLevel(2);
         },
         {{"incremental3", 2}},
         [] { return Text(SaveLoadManager::GetIncrementalLevel(2)); },
         "2"},
        {"incremental 3 does nothing",
         [] {
             // Ids 0, 1 and 2 map to the keys incremental1, incremental2 and incremental3. Ids on
             // either side of that range must leave the store empty rather than create an
             // incremental4 or incremental0.
             SaveLoadManager::IncreaseIncrementalLevel(3);
             SaveLoadManager::IncreaseIncrementalLevel(-1);
         },
         {},
         [] { return Text(SaveLoadManager::GetIncrementalLevel(3)); },
         "0"},
        {"reward index",
         [] { SaveLoadManager::IncreaseRewardIndex(CurrencyTypes::Diamond); },
         {{"DiamondRewardIndex", 1}},
         [] { return Text(SaveLoadManager::GetRewardIndex(CurrencyTypes::Diamond)); },
         "1"},
        {"next day",
         [] { SaveLoadManager::SetNextDay(2024y / February / 29d); },
         {{"next_day", 29}, {"next_month", 2}, {"next_year", 2024}},
         [] { return Text(SaveLoadManager::GetNextDay()); },
         "2024-2-29"},
        {"pvp",
         [] { SaveLoadManager::SetPvpRewardCount(5); },
         {{"pvpRewardCount", 5}},
         [] { return Text(SaveLoadManager::GetPvpRewardCount()); },
         "5"},
    };
    for (const WriteCase& c : cases) {
        // The comparison below covers the whole store, so keys left by the previous row would make
        // this one fail. The increasing setters also rely on starting from nothing.
        prefs.store.Clear();
        c.write();
        // Compared before the read back, so what is checked is the work of the setter alone.
        EXPECT_EQ(Stored(), c.stored) << c.what;
        EXPECT_EQ(c.read(), c.readBack) << c.what;
    }
    EXPECT_TRUE(log.lines().empty());
}

// These suffixes become part of the stored key names, as in "DeckBoughtCardscount", so changing
// one would cut off the values already saved under it.
TEST_F(PreferenceKeys, TheCardKeySuffixes) {
    EXPECT_STREQ(SaveLoadManager::cardLevels, "CardLevels");
    EXPECT_STREQ(SaveLoadManager::equippedCards, "EquippedCards");
    EXPECT_STREQ(SaveLoadManager::boughtCards, "BoughtCards");
    EXPECT_STREQ(SaveLoadManager::watchedRewardedForCards, "WatchedRewardedForCards");
}

// The daily setter stores only an amount, so the daily getter takes its level from the key of the
// regular item. The two kinds therefore share one level per item name.
TEST_F(PreferenceKeys, ADailyQuestItemReadsItsLevelFromTheRegularKey) {
    SaveLoadManager::SetQuestItem("gold", 1, 5, false);
    // The level 7 passed here is dropped. The read below combines the 9 from
    // daily_quest_gold_amount with the 5 that the regular call left in _quest_gold_level.
    SaveLoadManager::SetQuestItem("gold", 9, 7, true);
    EXPECT_EQ(SaveLoadManager::GetQuestItem("gold", true), std::make_pair(9.f, 5));
}

// Covers the three kinds of value stored as decimal text: currency, time and price. The values
// include both ends of the 64-bit range and one above 32 bits, so passing through an int or a
// float on the way would lose digits and fail.
TEST_F(PreferenceKeys, SixtyFourBitValuesSurviveAtTheirExtremes) {
    const int64_t values[] = {std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min(),
                              0,
                              -1,
                              1500,
                              int64_t{1} << 40};
    for (int64_t v : values) {
        SaveLoadManager::SetCurrency("Coins", v);
        // Reads the raw text next to the parsed value, which fixes the format as plain decimal
        // with no separators or padding.
        EXPECT_EQ(Prefs::GetString("Currency_Coins"), fmt::format("{}", v));
        EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), v);
        SaveLoadManager::SetTime(v, "t");
        EXPECT_EQ(SaveLoadManager::GetTime("t"), v);
        SaveLoadManager::SetPurchasable(1, 2, v);
        EXPECT_EQ(SaveLoadManager::GetPurchasable(1).second, v);
    }
    // Depends on 2 to the power of 40 being the last array element, because the store still holds
    // the final value of the loop. Spelling the digits out checks the text without going through
    // fmt a second time.
    EXPECT_EQ(Prefs::GetString("Currency_Coins", ""), "1099511627776");
}

// The flags do not share one rule. Haptics are on when absent and otherwise only for exactly 1,
// rate-us and auto merge need exactly 1, and an unlocked object needs only its key to be present,
// so a stored 0 still counts as unlocked. Moving them to one common bool helper would change some
// of these readings.
TEST_F(PreferenceKeys, FlagsReadAsTheirOwnRules) {
    struct Case {
        const char* key;
        // nullopt means the key is left out of the store, which is different from storing 0:
        // absent haptics read true, while a stored 0 reads false.
        std::optional<int> stored;
        std::function<bool()> read;
        bool expected;
    };
    auto haptic = [] { return SaveLoadManager::GetHapticState(); };
    auto unlocked = [] { return SaveLoadManager::IsUnlocked("door"); };
    auto rateUs = [] { return SaveLoadManager::IsRateUsShowed(); };
    auto merge = [] { return SaveLoadManager::GetAutoMerge(); };
    const Case cases[] = {
        {"hapticState", std::nullopt, haptic, true},
        {"hapticState", 1, haptic, true},
        {"hapticState", 0, haptic, false},
        {"hapticState", 2, haptic, false},
        {"hapticState", -1, haptic, false},
        {"is_object_unlocked_door", 1, unlocked, true},
        {"is_object_unlocked_door", 0, unlocked, true},
        {"is_object_unlocked_door", -7, unlocked, true},
        {"rateUs", std::nullopt, rateUs, false},
        {"rateUs", 1, rateUs, true},
        {"rateUs", 0, rateUs, false},
        {"rateUs", 2, rateUs, false},
        {"autoMerge", 2, merge, false},
        {"autoMerge", 1, merge, true},
    };
    for (const Case& c : cases) {
        // Needed for the nullopt rows, which would otherwise see the value of an earlier row with
        // the same key.
        prefs.store.Clear();
        // Writes through Prefs because the setters can't produce all of these states; SetUnlocked,
        // for one, takes no value.
        if (c.stored) Prefs::SetInt(c.key, *c.stored);
        // The 999 appears only in the failure message, where it marks a row with no stored value.
        EXPECT_EQ(c.read(), c.expected) << c.key << " = " << (c.stored ? *c.stored : 999);
    }
    prefs.store.Clear();
    // A text under the key shows that the unlock check looks at presence and never at the content
    // or type.
    Prefs::SetString("is_object_unlocked_door", "no");
    EXPECT_TRUE(SaveLoadManager::IsUnlocked("door")) << "any value of any type counts";
}

// An empty store reads haptics as on, so the first write is what turns them off. A 3 then does not
// turn them back on; only the 1 does.
TEST_F(PreferenceKeys, HapticsStayOffUntilAOneIsStored) {
    SaveLoadManager::SetHapticState(0);
    EXPECT_FALSE(SaveLoadManager::GetHapticState());
    SaveLoadManager::SetHapticState(3);
    EXPECT_FALSE(SaveLoadManager::GetHapticState());
    SaveLoadManager::SetHapticState(1);
    EXPECT_TRUE(SaveLoadManager::GetHapticState());
}

// Damaged text costs the player the reading but not the data: the getter returns a fallback, logs
// one error that names the key, and leaves the text in place. Only a later write replaces it.
TEST_F(PreferenceKeys, ABalanceTextThatIsNotA64BitDecimalReadsZeroAndStaysUntilTheNextChange) {
    // Two messages are expected because the fallback follows the key: 0 for a currency, and -1 for
    // the time and the price read at the end of the test.
    testing_support::ExpectError("that is not a 64-bit decimal; reading 0");
    testing_support::ExpectError("that is not a 64-bit decimal; reading -1");
    // The parser must consume the whole text and accept digits with at most a leading minus.
    // Spaces, a plus sign, exponents, hex, fractions and separators are all refused, as are
    // numbers one past either end of the 64-bit range. The last entry gives its length explicitly
    // to keep the embedded NUL; built from the literal alone it would be "12", which is valid.
    const std::string bad[] = {"",
                               " ",
                               "abc",
                               "12a",
                               " 12",
                               "12 ",
                               "+12",
                               "1e3",
                               "0x1F",
                               "1.5",
                               "--1",
                               "-",
                               "1,000",
                               "9223372036854775808",
                               "-9223372036854775809",
                               "99999999999999999999999",
                               "\xd9\xa1\xd9\xa2",
                               std::string("12\0", 3)};
    for (const std::string& text : bad) {
        // Resetting the capture for each text makes the count of 1 below mean one error per read,
        // not a running total.
        log.Clear();
        Prefs::SetString("Currency_Coins", text);
        EXPECT_EQ(SaveLoadManager::GetCurrency("Coins"), 0) << "\"" << text << "\"";
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "\"" << text << "\"";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Currency_Coins\"")) << "the key is named";
        // The fallback "?" matches none of the texts above, so a getter that deleted the bad value
        // would fail here too.
        EXPECT_EQ(Prefs::GetString("Currency_Coins", "?"), text) << "left as it was";
    }
    // Plays out a gain of 25 on a balance that reads 0, so the damaged text is overwritten by 25.
    SaveLoadManager::SetCurrency("Coins", 0 + 25);
    EXPECT_EQ(Prefs::GetString("Currency_Coins", ""), "25") << "the next change replaces it";

    Prefs::SetString("_boost_time", "soon");
    EXPECT_EQ(SaveLoadManager::GetTime("boost"), -1)
        << "other decimal keys read their absent value";
    // Only the price is damaged here; the getter must still fall back to -1, the same price it
    // reports for an absent key.
    Prefs::SetString("_purchasablePrice_1", "lots");
    EXPECT_EQ(SaveLoadManager::GetPurchasable(1).second, -1);
}

// The other side of the strict parsing: leading zeros, a negative zero and the lowest 64-bit value
// are all plain decimals, so they must read without a log line.
TEST_F(PreferenceKeys, OddButValidDecimalsReadTheirValue) {
    const std::pair<const char*, int64_t> cases[] = {
        {"007", 7}, {"-0", 0}, {"-9223372036854775808", std::numeric_limits<int64_t>::min()}};
    for (auto [text, value] : cases) {
        Prefs::SetString("Currency_Gem", text);
        EXPECT_EQ(SaveLoadManager::GetCurrency("Gem"), value) << text;
    }
    EXPECT_TRUE(log.lines().empty());
}

// A wrong type is handled differently from bad text: it gives a warning instead of an error, and
// the number is not converted, so a stored int 77 reads as 0 and not 77.
TEST_F(PreferenceKeys, ABalanceStoredAsAnotherTypeReadsZeroWithAWarning) {
    testing_support::ExpectWarning("Prefs: key \"Currency_Cubes\" holds a int, not a string");
    Prefs::SetInt("Currency_Cubes", 77);
    EXPECT_EQ(SaveLoadManager::GetCurrency("Cubes"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Currency_Cubes\" holds a int"));
    // Reading under the stored type shows that the failed read neither removed nor rewrote the
    // value.
    EXPECT_EQ(Prefs::GetInt("Currency_Cubes", 0), 77);
}

// Levels and plain counters have different ceilings. A level stops at kMaxLevel, because one step
// more would fall outside the accepted range and read back as 1, sending the player to the start.
// An incremental counter stops at the largest int, where adding 1 would be signed overflow.
TEST_F(PreferenceKeys, CountersStopAtTheTopInsteadOfWrapping) {
    Prefs::SetInt("fakeLevel", StoredRanges::kMaxLevel);
    SaveLoadManager::IncreaseFakeLevel();
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), StoredRanges::kMaxLevel);
    EXPECT_EQ(SaveLoadManager::NextLevel(StoredRanges::kMaxLevel), StoredRanges::kMaxLevel);
    // An ordinary step, so that a NextLevel that simply returned its argument would not pass.
    EXPECT_EQ(SaveLoadManager::NextLevel(41), 42);
    Prefs::SetInt("incremental1", std::numeric_limits<int>::max());
    SaveLoadManager::IncreaseIncrementalLevel(0);
    EXPECT_EQ(SaveLoadManager::GetIncrementalLevel(0), std::numeric_limits<int>::max());
}

// Values of the right type can still be out of range. Such a read returns the same default as an
// absent key and logs exactly one warning, while values inside the range, including the top one,
// pass silently.
TEST_F(PreferenceKeys, NumbersOutsideWhatTheGameUsesReadAsTheirDefaultWithAWarning) {
    testing_support::ExpectWarning("holds a number outside");
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<std::string()> read;
        const char* reads;
        bool warns;
    };
    // NaN compares false with everything, so a check that only rejects values below the minimum or
    // above the maximum would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The level rows sit around both ends of the range 1 to 1000000. In the card row only the
    // count of -1 is replaced and the stored level 2 is kept, giving "0 2": each half of a pair is
    // checked on its own.
    const Case cases[] = {
        {"a level", [] { Prefs::SetInt("GameLevel", 7); },
         [] { return Text(SaveLoadManager::GetGameLevel()); }, "7", false},
        {"the highest level", [] { Prefs::SetInt("GameLevel", StoredRanges::kMaxLevel); },
         [] { return Text(SaveLoadManager::GetGameLevel()); }, "1000000", false},
        {"level 0", [] { Prefs::SetInt("GameLevel", 0); },
         [] { return Text(SaveLoadManager::GetGameLevel()); }, "1", true},
        {"a negative level", [] { Prefs::SetInt("GameLevel", -5); },
         [] { return Text(SaveLoadManager::GetGameLevel()); }, "1", true},
        {"a level past the highest",
         [] { Prefs::SetInt("GameLevel", std::numeric_limits<int>::max()); },
         [] { return Text(SaveLoadManager::GetGameLevel()); }, "1", true},
        {"shown level 0", [] { Prefs::SetInt("fakeLevel", 0); },
         [] { return Text(SaveLoadManager::GetFakeLevel()); }, "1", true},
        {"a negative scene", [] { Prefs::SetInt("lastPlayedLevel", -3); },
         [] { return Text(SaveLoadManager::GetLastPlayedLevel()); }, "1", true},
        {"a negative stat level", [] { Prefs::SetInt("Stat_Attack", -2); },
         [] { return Text(SaveLoadManager::GetStat("Attack")); }, "0", true},
        {"a negative card count", [] { SaveLoadManager::SetCardCounter("deckBoughtCards", -1, 2); },
         [] { return Text(SaveLoadManager::GetCardCounter("deckBoughtCards")); }, "0 2", true},
        {"a volume above 1", [] { Prefs::SetFloat("soundVolume", 2.5f); },
         [] { return Text(SaveLoadManager::GetSoundVolume()); }, "1", true},
        {"a volume of NaN", [nan] { Prefs::SetFloat("soundVolume", nan); },
         [] { return Text(SaveLoadManager::GetSoundVolume()); }, "1", true},
    };
    for (const Case& c : cases) {
        prefs.store.Clear();
        c.store();
        // Cleared after storing and before reading, so the warning counted below can only come
        // from the read.
        log.Clear();
        EXPECT_EQ(c.read(), c.reads) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.what;
        if (c.warns) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "holds a number outside")) << c.what;
        }
    }
}

// Three separately stored integers can each look plausible and still form no calendar date. The
// getter must then return nothing and log an error, unlike an empty store, where it returns
// nothing silently.
TEST_F(PreferenceKeys, StoredDatePartsThatMakeNoDateReadAsNoneWithAnError) {
    testing_support::ExpectError("SaveLoadManager: next_day/next_month/next_year hold ");
    struct Case {
        int day, month, year;
    };
    // Entries are day, month, year: 31 February, month 0, day 0, and day 40 of month 13. The last
    // one tests the year: 1 << 30 is far beyond what std::chrono::year can represent, and cut down
    // to 16 bits it would become 0, turning the entry into a valid 1 January of year 0.
    const Case cases[] = {
        {31, 2, 2025}, {5, 0, 2025}, {0, 1, 2025}, {40, 13, 2025}, {1, 1, 1 << 30}};
    // No store reset is needed because every pass overwrites all three keys.
    for (const Case& c : cases) {
        log.Clear();
        Prefs::SetInt("next_day", c.day);
        Prefs::SetInt("next_month", c.month);
        Prefs::SetInt("next_year", c.year);
        EXPECT_FALSE(SaveLoadManager::GetNextDay()) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    // Removes the month and year left by the loop, so that the day is the only part present.
    prefs.store.Clear();
    Prefs::SetInt("next_day", 5);  // month and year absent: 0 and 0
    EXPECT_FALSE(SaveLoadManager::GetNextDay());
}

// The key is present in both cases, so a getter that decides on presence alone would go on to use
// a value it can't read. Both must end at their absent value of 1, with a warning naming the
// stored and the requested type.
TEST_F(PreferenceKeys, KeyExistsReadsTreatAWronglyTypedValueAsAbsent) {
    testing_support::ExpectWarning("Prefs: key \"lastPlayedLevel\" holds a string, not a int");
    testing_support::ExpectWarning("Prefs: key \"soundVolume\" holds a string, not a float");
    // The text "3" would be a valid level if it were parsed, so reading 1 shows that no conversion
    // from text takes place.
    Prefs::SetString("lastPlayedLevel", "3");
    Prefs::SetString("soundVolume", "loud");
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 1);
    EXPECT_EQ(SaveLoadManager::GetSoundVolume(), 1.f);
}

}  // namespace
