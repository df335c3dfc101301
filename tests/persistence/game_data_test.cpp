// The game-data file: its exact text, every field's round trip, what damaged files load as,
// and the file handling around it.
#include "persistence/file_data_handler.h"
#include "persistence/game_data_json.h"
#include "persistence_fixtures.h"
#include "platform/files/files.h"
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

using persistence_test::ReadWhole;
using persistence_test::TempFolder;
using persistence_test::WriteWhole;
using platform::Log;
using platform::LogLevel;

namespace {

// Pins down how the game record is stored, first as text and then as a file. The GameDataJson
// tests work on strings alone: they compare what is written with this exact text, read it back,
// and feed in damaged input to see which fields survive. The GameDataFile tests go through
// FileDataHandler on a real folder and also check what is logged and what happens to the file
// itself. A text that cannot be used yields no record, whereas a single bad field takes its
// new-game value and adds a line to the dropped list.
constexpr const char* kNewGameText = R"({
    "level": 0,
    "currentExperience": 0.0,
    "requiredExperience": 10.0,
    "minSliderValue": 0.0,
    "fireRate": 1.0,
    "meleeDamage": 1.0,
    "fireRateCost": 10.0,
    "fireRateLevel": 1,
    "firePowerCost": 50.0,
    "firePowerLevel": 1,
    "incomeCost": 10.0,
    "incomeLevel": 1,
    "gameLevel": 1,
    "lootTime": 25
})";

// Sees differences that == hides, such as -0.0 against 0.0. It compares raw memory, so it works
// only while the record has no padding bytes and no pointers.
bool SameBits(const gameData& a, const gameData& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(GameDataJson, ANewGameIsWrittenPrettyWithTheKeysInDeclarationOrder) {
    EXPECT_EQ(GameDataJson::Write(gameData{}), kNewGameText);
}

TEST(GameDataJson, EveryFieldLandsUnderItsOwnKeyAndReadsBack) {
    using Json = nlohmann::ordered_json;
    // One field to change, the key it must appear under, and the number expected there. The
    // fractions chosen, such as 3.5 and 12.25, are exact in binary, so float and double compare
    // equal.
    struct Case {
        const char* key;
        std::function<void(gameData&)> set;
        double value;
    };
    const Case cases[] = {
        {"level", [](gameData& d) { d.level = 7; }, 7},
        {"currentExperience", [](gameData& d) { d.currentExperience = 3.5f; }, 3.5},
        {"requiredExperience", [](gameData& d) { d.requiredExperience = 12.25f; }, 12.25},
        {"minSliderValue", [](gameData& d) { d.minSliderValue = 0.5f; }, 0.5},
        {"fireRate", [](gameData& d) { d.fireRate = 0.75f; }, 0.75},
        {"meleeDamage", [](gameData& d) { d.meleeDamage = 4.5f; }, 4.5},
        {"fireRateCost", [](gameData& d) { d.fireRateCost = 15.5f; }, 15.5},
        {"fireRateLevel", [](gameData& d) { d.fireRateLevel = 3; }, 3},
        {"firePowerCost", [](gameData& d) { d.firePowerCost = 75.25f; }, 75.25},
        {"firePowerLevel", [](gameData& d) { d.firePowerLevel = 4; }, 4},
        {"incomeCost", [](gameData& d) { d.incomeCost = 20.5f; }, 20.5},
        {"incomeLevel", [](gameData& d) { d.incomeLevel = 5; }, 5},
        {"gameLevel", [](gameData& d) { d.gameLevel = 9; }, 9},
        {"lootTime", [](gameData& d) { d.lootTime = 31; }, 31},
    };
    for (const Case& c : cases) {
        gameData d;
        c.set(d);
        const std::string text = GameDataJson::Write(d);
        Json j = Json::parse(text);
        // A field added to the record changes this number and needs a case of its own above.
        ASSERT_EQ(j.size(), 14u);
        // Looks at the written keys themselves, because a round trip alone would miss two keys
        // swapped in both the writer and the reader. Every other key must still hold its new-game
        // value.
        for (const auto& [key, value] : j.items()) {
            if (key == c.key)
                EXPECT_EQ(value.get<double>(), c.value) << key;
            else
                EXPECT_EQ(value, Json::parse(kNewGameText)[key]) << c.key << " leaked into " << key;
        }
        GameDataJson::Result back = GameDataJson::Parse(text);
        ASSERT_TRUE(back.data);
        EXPECT_EQ(*back.data, d) << c.key;
    }
}

TEST(GameDataJson, ExtremeValuesRoundTripBitForBit) {
    // The edges of what the game can use, and floats that print with many digits.
    gameData d;
    // The top of the accepted range; anything above 1000 would be replaced by 0.
    d.level = 1000;
    d.currentExperience = 0.1f;
    d.requiredExperience = 1e9f;
    // Equal to 0 under ==, so only the bitwise comparison at the end shows that the sign was kept.
    d.minSliderValue = -0.0f;
    d.fireRate = 0.05f;
    d.meleeDamage = 1e6f;
    d.fireRateCost = 16777217.f;
    d.fireRateLevel = 1'000'000;
    d.firePowerCost = 1.f / 3.f;
    d.firePowerLevel = 1;
    // The smallest normal float, still inside the accepted price range because it is above 0.
    d.incomeCost = std::numeric_limits<float>::min();
    d.incomeLevel = 999'999;
    d.gameLevel = 123456;
    d.lootTime = 300;
    GameDataJson::Result back = GameDataJson::Parse(GameDataJson::Write(d));
    ASSERT_TRUE(back.data);
    EXPECT_TRUE(back.dropped.empty());
    EXPECT_TRUE(SameBits(*back.data, d));
}

// JSON has no form for infinity or NaN, so both are written as null. On reading, null is a wrong
// type like any other: each field goes back to 1 and adds a dropped line, which makes two.
TEST(GameDataJson, NonFiniteFloatsAreWrittenAsNullAndReadAsTheNewGameValue) {
    gameData d;
    d.fireRate = std::numeric_limits<float>::infinity();
    d.meleeDamage = std::numeric_limits<float>::quiet_NaN();
    const std::string text = GameDataJson::Write(d);
    EXPECT_NE(text.find("\"fireRate\": null"), std::string::npos);
    GameDataJson::Result back = GameDataJson::Parse(text);
    ASSERT_TRUE(back.data);
    EXPECT_EQ(back.data->fireRate, 1.f);
    EXPECT_EQ(back.data->meleeDamage, 1.f);
    EXPECT_EQ(back.dropped.size(), 2u);
}

// What a text must load as: no record, or a record that differs from a new game by `expect`,
// with this many dropped keys.
struct LoadCase {
    // Printed when a check fails, to tell which row of the table it was.
    const char* what;
    std::string text;
    bool hasData;
    // Applied to a new-game record to build the expected one, so a row lists only the fields that
    // survive with a value of their own. Rows without a record do not use it.
    std::function<void(gameData&)> expect;
    // Counts lines, not keys: each bad field adds one, while all unknown keys together share a
    // single line.
    size_t dropped;
    const char* mentions;  // in the error or the first dropped line
};

// A depth of 3 gives {"level":[[[]]]}. The table uses 100000, deep enough that a reader which
// calls itself once per bracket could run out of stack.
std::string Nested(int depth) {
    return "{\"level\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST(GameDataJson, DamagedTextsLoadWhatIsValidAndNothingElse) {
    auto none = [](gameData&) {};
    // Two kinds of damage are kept apart. Broken syntax, a top level that is no object, or a text
    // over the size cap gives no record at all. A bad value costs only its own field. Numbers show
    // the border: 1e999 does not even fit a double, so the whole text fails, while 1e39 fits a
    // double but not a float, so only fireRate falls back to 1.
    const LoadCase cases[] = {
        {"empty", "", false, none, 0, "not valid JSON"},
        {"not JSON", "level = 3", false, none, 0, "not valid JSON (a syntax error at byte 1)"},
        {"cut short", "{\"level\": 3, \"fireRate\"", false, none, 0, "not valid JSON"},
        {"NaN literal", "{\"fireRate\": NaN}", false, none, 0, "not valid JSON"},
        {"overflowing number", "{\"fireRate\": 1e999}", false, none, 0, "too large"},
        {"an array", "[1, 2]", false, none, 0, "array, not an object"},
        {"a number", "42", false, none, 0, "number, not an object"},
        {"null", "null", false, none, 0, "null, not an object"},
        {"too large", "{\"level\": 1" + std::string(GameDataJson::kMaxBytes, ' ') + "}", false,
         none, 0, "larger than 1048576"},
        {"no keys", "{}", true, none, 0, nullptr},
        {"only some keys", "{\"lootTime\": 30}", true, [](gameData& d) { d.lootTime = 30; }, 0,
         nullptr},
        {"integer form for a float", "{\"fireRate\": 2}", true, [](gameData& d) { d.fireRate = 2; },
         0, nullptr},
        {"fraction form for a float", "{\"fireRate\": 0.1}", true,
         [](gameData& d) { d.fireRate = 0.1f; }, 0, nullptr},
        {"whole float for an int", "{\"level\": 3.0, \"incomeLevel\": 2e0}", true,
         [](gameData& d) {
             // Numbers written as 3.0 and 2e0 have no fraction and are taken as integers; the 3.5
             // in a later row is dropped.
             d.level = 3;
             d.incomeLevel = 2;
         },
         0, nullptr},
        {"lowest int", "{\"level\": -2147483648}", true, none, 1,
         "\"level\" holds a number outside 0 to 1000; it takes 0"},
        {"string for an int", "{\"level\": \"3\"}", true, none, 1,
         "\"level\" holds a string, not a 32-bit integer"},
        {"fraction for an int", "{\"level\": 3.5}", true, none, 1, "not a 32-bit integer"},
        {"int above range", "{\"level\": 2147483648}", true, none, 1, "\"level\""},
        {"int below range", "{\"level\": -2147483649}", true, none, 1, "\"level\""},
        {"huge int", "{\"lootTime\": 1e10}", true, none, 1, "\"lootTime\""},
        {"float above range", "{\"fireRate\": 1e39}", true, none, 1, "not a finite float"},
        {"float below range", "{\"fireRate\": -1e39}", true, none, 1, "\"fireRate\""},
        {"null value", "{\"meleeDamage\": null}", true, none, 1, "\"meleeDamage\" holds null"},
        {"boolean value", "{\"meleeDamage\": true}", true, none, 1, "\"meleeDamage\""},
        {"object value", "{\"meleeDamage\": {\"x\": 1}}", true, none, 1, "\"meleeDamage\""},
        {"deep array value", Nested(100000), true, none, 1, "\"level\""},
        {"unknown keys", "{\"lootTime\": 30, \"bogus\": 1, \"other\": 2}", true,
         [](gameData& d) { d.lootTime = 30; }, 1, "ignored 2 keys the record does not have"},
        {"bad among good", "{\"level\": 4, \"fireRate\": \"fast\", \"meleeDamage\": 2.5}", true,
         [](gameData& d) {
             // The bad fireRate between them must not cost its neighbours their values: 4 and 2.5
             // are kept, and fireRate stays at 1.
             d.level = 4;
             d.meleeDamage = 2.5f;
         },
         1, "\"fireRate\""},
        // In range of the type, not of the game: each takes its new-game value.
        {"negative price", "{\"fireRateCost\": -100}", true, none, 1,
         "\"fireRateCost\" holds a number outside 0 to 1000000000000000; it takes 10"},
        {"hugely negative price", "{\"firePowerCost\": -1e30}", true, none, 1, "\"firePowerCost\""},
        {"price beyond any balance", "{\"incomeCost\": 1e30}", true, none, 1, "\"incomeCost\""},
        {"no loot time", "{\"lootTime\": 0}", true, none, 1, "\"lootTime\" holds a number outside"},
        {"endless loot time", "{\"lootTime\": 2147483647}", true, none, 1, "it takes 25"},
        {"no attack interval", "{\"fireRate\": 0}", true, none, 1, "\"fireRate\""},
        {"no damage", "{\"meleeDamage\": 0}", true, none, 1, "\"meleeDamage\""},
        {"purchase level 0", "{\"incomeLevel\": 0}", true, none, 1, "\"incomeLevel\""},
        {"negative experience", "{\"currentExperience\": -1}", true, none, 1,
         "\"currentExperience\""},
        {"duplicate key: the last wins", "{\"level\": 1, \"level\": 2}", true,
         [](gameData& d) { d.level = 2; }, 0, nullptr},
        {"byte order mark", "\xEF\xBB\xBF{\"level\": 5}", true, [](gameData& d) { d.level = 5; }, 0,
         nullptr},
    };
    for (const LoadCase& c : cases) {
        GameDataJson::Result r = GameDataJson::Parse(c.text);
        // Stops the test on a mismatch, because the lines below read the record and would
        // otherwise use an empty optional.
        ASSERT_EQ(r.data.has_value(), c.hasData) << c.what << ": " << r.error;
        if (!c.hasData) {
            EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.what << ": " << r.error;
            // With no record there is nothing left to compare; the error text was the whole
            // result.
            continue;
        }
        gameData expected;
        c.expect(expected);
        EXPECT_EQ(*r.data, expected) << c.what;
        // Must hold before dropped[0] is read. In the table, rows with a record that name a text
        // to look for also expect a dropped line, so the index is valid.
        ASSERT_EQ(r.dropped.size(), c.dropped) << c.what;
        if (c.mentions) {
            EXPECT_NE(r.dropped[0].find(c.mentions), std::string::npos)
                << c.what << ": " << r.dropped[0];
        }
    }
}

TEST(GameDataJson, ErrorsNameFieldsAndKindsButNeverEchoTheText) {
    // Whatever stands in the file's place may hold anything; the log must not repeat it.
    for (const char* text :
         {"{\"level\": \"hunter2\", \"hunter2\": 1, \"lootTime\": [\"hunter2\"]}",
          "{\"level\": hunter2}", "hunter2", "[\"hunter2\"]"}) {
        // The four texts put the word in a wrong value, an unknown key, an array, a syntax error
        // and a top level that is no object. Messages may name the record's own keys and the kind
        // of value found, but for unknown keys only their number.
        GameDataJson::Result r = GameDataJson::Parse(text);
        EXPECT_EQ(r.error.find("hunter2"), std::string::npos) << r.error;
        for (const std::string& line : r.dropped)
            EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

// ---- the file ----

class GameDataFile : public ::testing::Test {
protected:
    TempFolder dir;
    persistence_test::BoundMemoryPrefs prefs;
    // Holds the lines logged during the test, so tests can demand an exact number of errors, or
    // none.
    Log::Capture log;
    // Declared after dir because its initialiser asks dir for the path, and members are built in
    // the order of their declaration.
    FileDataHandler handler{dir.path().string(), "gamedata.json"};
    std::filesystem::path file() const { return dir / "gamedata.json"; }
};

// At this level a missing file is an ordinary answer. It is the manager that logs an error when it
// has to start a new game.
TEST_F(GameDataFile, NoFileLoadsNoneSilently) {
    EXPECT_FALSE(handler.Load());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameDataFile, SaveWritesTheTextAndLoadReadsItBack) {
    gameData d;
    d.level = 3;
    d.fireRate = 0.4f;
    ASSERT_TRUE(handler.Save(d));
    // The disk is checked separately from Load, because Load can return a record that did not
    // reach the file, as the test of the failed save shows.
    EXPECT_EQ(ReadWhole(file()), GameDataJson::Write(d));
    EXPECT_EQ(handler.Load(), d);
    ASSERT_TRUE(handler.Save(gameData{}));
    EXPECT_EQ(ReadWhole(file()), kNewGameText);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameDataFile, ASubFolderInTheNameIsCreatedOnTheFirstSave) {
    FileDataHandler nested(dir.path().string(), "saves/slot1/gamedata.json");
    // A missing folder counts as a missing file: no record and, until the save, nothing to create.
    EXPECT_FALSE(nested.Load());
    ASSERT_TRUE(nested.Save(gameData{}));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "saves" / "slot1" / "gamedata.json"));
    EXPECT_EQ(nested.Load(), gameData{});
}

TEST_F(GameDataFile, NamesThatLeaveTheDataFolderAreRefused) {
    testing_support::ExpectError("Error occured when trying to save data to file ");
    testing_support::ExpectError("Error occured when trying to load data to file ");
    for (const char* name : {"../escape.json", "/tmp/absolute.json", "", "saves/"}) {
        // Each name must produce its own errors, so the lines of the one before are removed first.
        log.Clear();
        // The constructor takes any name; the refusal comes with each Save and Load.
        FileDataHandler bad(dir.path().string(), name);
        EXPECT_FALSE(bad.Save(gameData{})) << name;
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Error occured when trying to save data to file "))
            << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not a relative path inside the data folder"))
            << name;
        EXPECT_FALSE(bad.Load());
    }
    // The place where "../escape.json" would have landed had the name been followed.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.json"));
    FileDataHandler noFolder("", "gamedata.json");
    EXPECT_FALSE(noFolder.Save(gameData{}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no data folder is set"));
}

// Three records make the order visible. Level 6 reaches the disk. Level 7 fails to, so the file
// still has 6 while Load gives 7. Once the obstacle is gone, level 8 is written, and the file
// skips 7 altogether.
TEST_F(GameDataFile, AFailedSaveKeepsThePreviousFileWholeAndLandsWithTheNextSave) {
    testing_support::ExpectError("saving failed: cannot create ");
    gameData old;
    old.level = 6;
    ASSERT_TRUE(handler.Save(old));
    const std::string oldText = ReadWhole(file());
    // A folder in the temp file's place makes every write fail, as a full disk would.
    std::filesystem::create_directory(platform::Files::TempPathFor(file()));
    gameData next;
    next.level = 7;
    EXPECT_FALSE(handler.Save(next));
    EXPECT_EQ(ReadWhole(file()), oldText);
    // The failure is reported once, not once for each stage of the write.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "saving failed: cannot create " + file().string()));
    EXPECT_EQ(handler.Load(), next) << "this process plays on with what it saved";

    std::filesystem::remove(platform::Files::TempPathFor(file()));
    gameData later;
    later.level = 8;
    EXPECT_TRUE(handler.Save(later));
    EXPECT_EQ(ReadWhole(file()), GameDataJson::Write(later));
    // The good save must also clear the problem noted by the failed one, or the game would go on
    // reporting it.
    EXPECT_FALSE(prefs.store.saveProblem());
}

TEST_F(GameDataFile, ABrokenFileIsMovedAsideWithTheLoadError) {
    testing_support::ExpectError("Error occured when trying to load data to file ");
    // One row for each way a whole file is rejected: the syntax, the kind of the top level, and
    // the size, here one byte over the cap.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{{{"},
        {"not an object", "[]"},
        {"over 1 MiB", std::string(GameDataJson::kMaxBytes + 1, ' ')},
    };
    for (const auto& [what, text] : cases) {
        log.Clear();
        WriteWhole(file(), text);
        EXPECT_FALSE(handler.Load()) << what;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << what;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the message, the path and a line break.
        EXPECT_EQ(
            log.lines()[0].text.rfind(
                "Error occured when trying to load data to file " + file().string() + "\n", 0),
            0u)
            << log.lines()[0].text;
        // The damaged file leaves its place but is kept under another name, so its content is
        // still there after the next save.
        EXPECT_FALSE(std::filesystem::exists(file())) << what;
        std::vector<std::filesystem::path> aside;
        // Only the start of the new name is fixed, so the folder is searched for it.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("gamedata.json.broken-"))
                aside.push_back(e.path());
        ASSERT_FALSE(aside.empty()) << what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved to " + dir.path().string())) << what;
        // Removed so that the next row has to produce its own file and cannot pass on this one.
        for (const auto& p : aside) std::filesystem::remove(p);
    }
}

TEST_F(GameDataFile, WhatIsNoRegularFileIsNeitherReadNorFollowedNorMoved) {
    testing_support::ExpectError("not a regular file");
    // A FIFO would block a plain open for ever; a link would lead the read (and the log)
    // into another file.
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    EXPECT_FALSE(handler.Load());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
    // Still in its place: unlike a broken regular file, it is not moved aside.
    EXPECT_TRUE(std::filesystem::is_fifo(file()));
    std::filesystem::remove(file());

    const auto elsewhere = dir / "elsewhere.json";
    // Valid JSON with a usable level, so a load that followed the link would succeed and show up
    // at once.
    WriteWhole(elsewhere, R"({"level": 9, "secret": "hunter2"})");
    std::filesystem::create_symlink(elsewhere, file());
    log.Clear();
    EXPECT_FALSE(handler.Load());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "symbolic link"));
    EXPECT_FALSE(log.Contains("hunter2"));
    // Saving over a link is allowed, but it has to replace the link and not write through it. The
    // target is compared afterwards to show that it kept its text.
    ASSERT_TRUE(handler.Save(gameData{}));
    EXPECT_FALSE(std::filesystem::is_symlink(file())) << "the link itself is replaced";
    EXPECT_EQ(ReadWhole(file()), kNewGameText);
    EXPECT_EQ(ReadWhole(elsewhere), R"({"level": 9, "secret": "hunter2"})");
}

TEST_F(GameDataFile, DroppedValuesAreLoggedOneLineEach) {
    testing_support::ExpectError("\"fireRate\" holds a string, not a finite float; it takes 1");
    testing_support::ExpectError("\"lootTime\" holds a number that is not a whole 32-bit one");
    // One good value and two bad ones of different kinds: a string where a float belongs, and a
    // number too large for an int. The load still succeeds with level 2, and each bad field gets
    // an error line of its own.
    WriteWhole(file(), R"({"level": 2, "fireRate": "x", "lootTime": 1e20})");
    std::optional<gameData> d = handler.Load();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->level, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"fireRate\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"lootTime\""));
}

TEST_F(GameDataFile, DeleteRemovesTheFileAndAMissingFileIsNoError) {
    ASSERT_TRUE(handler.Save(gameData{}));
    EXPECT_TRUE(handler.Delete());
    EXPECT_FALSE(handler.Exists());
    // Nothing is left to remove, yet the call succeeds and logs nothing, so a caller need not
    // check Exists first.
    EXPECT_TRUE(handler.Delete());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
