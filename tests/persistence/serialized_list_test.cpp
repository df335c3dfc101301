// The serialized list and array: their exact JSON forms, storing under a key, and what
// damaged stored texts load as.
#include "persistence/serialized_list.h"
#include "persistence/serialized_array.h"
#include "persistence_fixtures.h"
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <tuple>

using platform::Log;
using platform::LogLevel;
using platform::Prefs;
using Vardo::Helpers::SerializedArray;
using Vardo::Helpers::SerializedList;

namespace {

// The shape of the card collection's save record.
struct SaveUnit {
    // These defaults are what a record without the key loads with, so {"id": 3} comes back as {3,
    // 0, 0}.
    int id = 0;
    int count = 0;
    int level = 0;
    // Memberwise equality lets the tests compare whole vectors of records in one EXPECT_EQ.
    bool operator==(const SaveUnit&) const = default;
    // The names here are the JSON keys and the tuple order is the order they are written in.
    // Reordering them breaks the exact-text check on DeckCardLevels; renaming one makes older
    // stored texts fall back to that field's default.
    static constexpr auto serializedFields() {
        using Vardo::Helpers::Field;
        return std::make_tuple(Field("id", &SaveUnit::id), Field("count", &SaveUnit::count),
                               Field("level", &SaveUnit::level));
    }
};

class SerializedContainers : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so these members start over every time
    // and the log check at a test's end covers that test alone.
    persistence_test::BoundMemoryPrefs prefs;
    Log::Capture log;
};

TEST_F(SerializedContainers, ListsAreStoredInTheirCompactForm) {
    // The text is compared character for character, so added spaces or a different key name would
    // fail here even if the list still loaded back correctly.
    SerializedList<int> slots({4, -1, 9});
    slots.Save("DeckEquippedCards");
    EXPECT_EQ(Prefs::GetString("DeckEquippedCards"), R"({"list":[4,-1,9]})");

    SerializedList<SaveUnit> units({{0, 3, 2}, {1, 0, 1}});
    SerializedList<SaveUnit>::SaveStatic(units, "DeckCardLevels");
    EXPECT_EQ(Prefs::GetString("DeckCardLevels"),
              R"({"list":[{"id":0,"count":3,"level":2},{"id":1,"count":0,"level":1}]})");

    // An empty list still writes a text. That keeps a list saved as empty distinguishable from a
    // key that was never written.
    SerializedList<int>().Save("empty");
    EXPECT_EQ(Prefs::GetString("empty"), R"({"list":[]})");
}

TEST_F(SerializedContainers, AKeyNeverWrittenLoadsAnEmptyListSilently) {
    // The list starts with two elements so that a count of 0 proves Load replaces the old content
    // instead of leaving it or appending to it.
    SerializedList<int> list({1, 2});
    list.Load("never");
    EXPECT_EQ(list.Count(), 0);
    SerializedList<SaveUnit> out({{1, 1, 1}});
    SerializedList<SaveUnit>::LoadStatic(out, "never");
    EXPECT_EQ(out.Count(), 0);
    // Loading only reads: asking for a missing key must not create it.
    EXPECT_FALSE(Prefs::HasKey("never"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SerializedContainers, ListsComeBackInOrder) {
    SerializedList<int>({4, -1, 9}).Save("k");
    SerializedList<int> fresh;
    fresh.Load("k");
    EXPECT_EQ(fresh.list, (std::vector<int>{4, -1, 9}));

    // Saving over the same key replaces the old text. The list still holds three elements from the
    // load above, so a count of 0 shows the second load cleared them.
    SerializedList<int>().Save("k");
    fresh.Load("k");
    EXPECT_EQ(fresh.Count(), 0);
    EXPECT_TRUE(Prefs::HasKey("k"));

    // The two limits of a 32-bit int must survive the round trip. The lowest is spelled as a
    // subtraction because 2147483648 does not fit an int before the minus sign is applied.
    const std::vector<SaveUnit> units = {{0, 3, 2}, {5, 2147483647, -2147483647 - 1}};
    SerializedList<SaveUnit>(units).Save("u");
    SerializedList<SaveUnit> back;
    SerializedList<SaveUnit>::LoadStatic(back, "u");
    EXPECT_EQ(back.list, units);

    // The floats are compared exactly, not with a tolerance, so the text must carry enough digits
    // to restore 0.1f to the same value.
    SerializedList<float>({0.1f, -2.5f, 3.f}).Save("f");
    SerializedList<float> floats;
    floats.Load("f");
    EXPECT_EQ(floats.list, (std::vector<float>{0.1f, -2.5f, 3.f}));
    // Quotes inside a string have to be escaped on the way out and restored on the way in, and an
    // empty string must stay an element of its own.
    SerializedList<std::string>({"a", "\"quoted\"", ""}).Save("s");
    SerializedList<std::string> strings;
    strings.Load("s");
    EXPECT_EQ(strings.list, (std::vector<std::string>{"a", "\"quoted\"", ""}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SerializedContainers, ListOperationsAreThoseOfTheWrappedList) {
    SerializedList<int> list;
    list.Add(3);
    list.Add(4);
    list[1] = 7;
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], 3);
    // The conversion hands out a reference to the wrapped vector. Comparing addresses rules out a
    // copy, through which changes would be lost.
    std::vector<int>& inner = list;
    EXPECT_EQ(&inner, &list.list);
    EXPECT_EQ(inner, (std::vector<int>{3, 7}));
}

TEST_F(SerializedContainers, ArraysStartWithDefaultsAndNameTheirType) {
    SerializedArray<int> a(3);
    EXPECT_EQ(a.Length(), 3);
    EXPECT_EQ(a.array, (std::vector<int>{0, 0, 0}));
    a[2] = 5;
    std::vector<int>& inner = a;
    EXPECT_EQ(inner[2], 5);
    EXPECT_EQ(a.ToString(), "int[]");
    EXPECT_EQ(SerializedArray<int>().Length(), 0);
}

TEST_F(SerializedContainers, AListOfArraysIsAnArrayOfArrays) {
    // The second array has length 0 and must still appear in the text as its own {"array":[]}
    // element, or the outer count would drop from 2 to 1.
    SerializedArray<int> first(2), second;
    first[0] = 1;
    first[1] = 2;
    SerializedList<SerializedArray<int>> grid({first, second});
    grid.Save("grid");
    EXPECT_EQ(Prefs::GetString("grid"), R"({"list":[{"array":[1,2]},{"array":[]}]})");
    SerializedList<SerializedArray<int>> back;
    back.Load("grid");
    // An ASSERT, because the lines below index elements 0 and 1 and mean nothing if the load came
    // back short.
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0].array, (std::vector<int>{1, 2}));
    EXPECT_EQ(back[1].Length(), 0);
}

TEST_F(SerializedContainers, AStoredTextThatIsNoListLoadsEmptyWithAnErrorNamingTheKey) {
    testing_support::ExpectError(
        "SerializedList: \"DeckEquippedCards\" does not hold a stored list");
    testing_support::ExpectError("SerializedList: \"DeckCardLevels\" does not hold a stored list");
    // These cover text that is not JSON, a root that is no object, a list key that is absent or of
    // the wrong type, elements that are not whole numbers, a cut-off text and nesting 50,000
    // levels deep. 2147483648 is one above the largest int, so it must be refused and not wrapped.
    const std::string intTexts[] = {
        "",
        "nope",
        "[4, -1, 9]",
        R"({"list": 5})",
        R"({"other": [1]})",
        R"({"list": [1, "2"]})",
        R"({"list": [1.5]})",
        R"({"list": [2147483648]})",
        R"({"list": [null]})",
        R"({"list": [[1]]})",
        R"({"list": [1, 2)",
        "{\"list\": [" + std::string(50000, '[') + std::string(50000, ']') + "]}",
    };
    for (const std::string& text : intTexts) {
        // Clearing first makes the count of exactly one error apply to this text alone.
        log.Clear();
        Prefs::SetString("DeckEquippedCards", text);
        // One bad element rejects the whole list: [1, "2"] must give a count of 0, not a list
        // holding just the 1, and the earlier 7 must go too.
        SerializedList<int> list({7});
        list.Load("DeckEquippedCards");
        EXPECT_EQ(list.Count(), 0) << text.substr(0, 60);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text.substr(0, 60);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"DeckEquippedCards\"")) << text.substr(0, 60);
        EXPECT_EQ(Prefs::GetString("DeckEquippedCards"), text) << "the stored text stays";
    }
    // Here the list itself is well formed but a record is not: an element that is no object, a
    // string where a number belongs, and a fraction for an int field.
    const char* unitTexts[] = {
        R"({"list": [5]})",
        R"({"list": [{"id": "0", "count": 1, "level": 1}]})",
        R"({"list": [{"id": 0, "count": 1.25, "level": 1}]})",
    };
    for (const char* text : unitTexts) {
        log.Clear();
        Prefs::SetString("DeckCardLevels", text);
        SerializedList<SaveUnit> units;
        SerializedList<SaveUnit>::LoadStatic(units, "DeckCardLevels");
        EXPECT_EQ(units.Count(), 0) << text;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
    }
}

TEST_F(SerializedContainers, ARecordMissingAKeyKeepsThatFieldsDefault) {
    // The first record lacks count and level, the second lacks id and carries a key no field
    // claims. Both load without a log line, the unknown key being ignored.
    Prefs::SetString("DeckCardLevels", R"({"list": [{"id": 3}, {"level": 2, "extra": true}]})");
    SerializedList<SaveUnit> units;
    units.Load("DeckCardLevels");
    EXPECT_EQ(units.list, (std::vector<SaveUnit>{{3, 0, 0}, {0, 0, 2}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SerializedContainers, AListKeyHoldingAnotherTypeLoadsEmpty) {
    testing_support::ExpectWarning("Prefs: key \"DeckEquippedCards\" holds a int, not a string");
    testing_support::ExpectError(
        "SerializedList: \"DeckEquippedCards\" does not hold a stored list");
    // The key exists but holds an int, so two messages follow: a warning about the stored type and
    // an error from the list that got no usable text.
    Prefs::SetInt("DeckEquippedCards", 4);
    SerializedList<int> list({1});
    list.Load("DeckEquippedCards");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"DeckEquippedCards\" holds a int"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"DeckEquippedCards\""));
}

TEST_F(SerializedContainers, AnIndexOutsideTheCollectionIsAnAssertionAndTouchesAScratchValue) {
    testing_support::ExpectError("SerializedList index 2 is out of range (size 2)");
    testing_support::ExpectError("SerializedList index -1 is out of range (size 2)");
    testing_support::ExpectError("SerializedArray index 1 is out of range (size 1)");
    SerializedList<int> list({1, 2});
    // With size 2 the valid indices are 0 and 1, so this write lands in the scratch value. The
    // next read must give 0 and not the 5 left by it.
    list[2] = 5;
    EXPECT_EQ(list[-1], 0) << "the scratch value starts over at each use";
    EXPECT_EQ(list.list, (std::vector<int>{1, 2}));
    // Index 1 is one past the end of a one-element array. The write must neither grow the array
    // nor change its single 0.
    SerializedArray<int> a(1);
    a[1] = 3;
    EXPECT_EQ(a.array, std::vector<int>{0});
}

}  // namespace
