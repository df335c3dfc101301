// The preference stores: the contract both stores keep, and what only the database adds
// (surviving a reopen and a killed process, recovering from a broken file).
#include "persistence_fixtures.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <limits>

using namespace platform;
using persistence_test::TempFolder;

namespace {

struct MemoryStore {
    static std::unique_ptr<PrefStore> Make(const TempFolder&) {
        return std::make_unique<MemoryPrefStore>();
    }
};
struct SqliteStore {
    static std::unique_ptr<PrefStore> Make(const TempFolder& dir) {
        return SqlitePrefStore::Open(dir / "prefs.db");
    }
};

template <class Kind>
class PrefStoreContract : public ::testing::Test {
protected:
    TempFolder dir;
    Log::Capture log;
    std::unique_ptr<PrefStore> store = Kind::Make(dir);
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(PrefStoreContract, StoreKinds);

TYPED_TEST(PrefStoreContract, AbsentKeysReadTheirDefaultSilently) {
    PrefStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    EXPECT_TRUE(this->log.lines().empty());
}

TYPED_TEST(PrefStoreContract, ValuesRoundTripExactlyAtTheirExtremes) {
    PrefStore& s = *this->store;
    const int32_t ints[] = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    for (int32_t v : ints) {
        s.SetInt("i", v);
        EXPECT_EQ(s.GetInt("i", 12345), v);
    }
    const float floats[] = {0.1f,
                            -3.75f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float v : floats) {
        s.SetFloat("f", v);
        EXPECT_EQ(s.GetFloat("f", 99), v);
    }
    s.SetFloat("f", -0.0f);
    EXPECT_TRUE(std::signbit(s.GetFloat("f", 1)));
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(s.GetFloat("f", 1)));

    const std::string strings[] = {"", std::string("a\0b", 3), "Grüße, 世界",
                                   "'); DROP TABLE prefs; --", std::string(100000, 'x')};
    for (const std::string& v : strings) {
        s.SetString("s", v);
        EXPECT_EQ(s.GetString("s", "dflt"), v);
    }
    EXPECT_TRUE(this->log.lines().empty());
}

TYPED_TEST(PrefStoreContract, AKeyHoldingAnotherTypeReadsTheDefaultWithAWarning) {
    testing_support::ExpectWarning(
        "Prefs: key \"volume\" holds a float, not a int; reading the default");
    testing_support::ExpectWarning(
        "Prefs: key \"volume\" holds a float, not a string; reading the default");
    PrefStore& s = *this->store;
    s.SetFloat("volume", 0.5f);
    EXPECT_EQ(s.GetInt("volume", 7), 7);
    EXPECT_EQ(s.GetString("volume", "d"), "d");
    EXPECT_EQ(this->log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(this->log.Contains(LogLevel::Warning, "\"volume\" holds a float, not a int"));
    EXPECT_TRUE(s.HasKey("volume"));
    EXPECT_EQ(s.GetFloat("volume", 1), 0.5f) << "the stored value is untouched";
}

TYPED_TEST(PrefStoreContract, ASetOfAnotherTypeReplacesTheValue) {
    testing_support::ExpectWarning(
        "Prefs: key \"k\" holds a string, not a int; reading the default");
    PrefStore& s = *this->store;
    s.SetInt("k", 3);
    s.SetString("k", "three");
    EXPECT_EQ(s.GetString("k", ""), "three");
    EXPECT_EQ(s.GetInt("k", -1), -1);
}

TYPED_TEST(PrefStoreContract, KeysAreExactTextsAndNeverSql) {
    PrefStore& s = *this->store;
    const std::string keys[] = {
        "a", "A", "a ", "", std::string("a\0z", 3), "x' OR '1'='1", "k\"); DELETE FROM prefs; --"};
    for (size_t i = 0; i < std::size(keys); ++i) s.SetInt(keys[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(s.HasKey(keys[i])) << i;
        EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int32_t>(i)) << i;
    }
    EXPECT_FALSE(s.HasKey(std::string_view("a\0", 2)));
}

TYPED_TEST(PrefStoreContract, EntriesListEveryKeyWithItsTypeAndValueInKeyOrder) {
    PrefStore& s = *this->store;
    EXPECT_TRUE(s.Entries().empty());
    s.SetString("b", "two");
    s.SetFloat("c", -0.5f);
    s.SetInt("a", 1);
    s.SetInt(std::string("a\0z", 3), 9);
    s.SetString("c", "replaced");
    const std::vector<PrefEntry> entries = s.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (PrefEntry{"a", PrefType::Int, 1, 0, ""}));
    EXPECT_EQ(entries[1], (PrefEntry{std::string("a\0z", 3), PrefType::Int, 9, 0, ""}));
    EXPECT_EQ(entries[2], (PrefEntry{"b", PrefType::String, 0, 0, "two"}));
    EXPECT_EQ(entries[3], (PrefEntry{"c", PrefType::String, 0, 0, "replaced"}));
    s.SetFloat("d", 2.25f);
    EXPECT_EQ(s.Entries().back(), (PrefEntry{"d", PrefType::Float, 0, 2.25f, ""}));
}

// ---- the database ----

TEST(SqlitePrefStore, ValuesSurviveAReopen) {
    TempFolder dir;
    {
        auto s = SqlitePrefStore::Open(dir / "prefs.db");
        ASSERT_TRUE(s);
        s->SetInt("GameLevel", 12);
        s->SetFloat("soundVolume", 0.25f);
        s->SetString("Currency_Coins", "9223372036854775807");
        s->SetInt("GameLevel", 13);
    }
    Log::Capture log;
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("GameLevel", 0), 13);
    EXPECT_EQ(s->GetFloat("soundVolume", 0), 0.25f);
    EXPECT_EQ(s->GetString("Currency_Coins", ""), "9223372036854775807");
    EXPECT_TRUE(log.lines().empty());
}

TEST(SqlitePrefStore, ASetHasLandedWhenItReturnsEvenIfTheProcessIsKilledThen) {
    TempFolder dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = SqlitePrefStore::Open(dir / "prefs.db");
        if (s) {
            s->SetInt("a", 1);
            s->SetString("b", "two");
        }
        raise(SIGKILL);  // no close, no checkpoint
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("a", 0), 1);
    EXPECT_EQ(s->GetString("b", ""), "two");
}

struct BrokenFile {
    const char* name;
    void (*damage)(const std::filesystem::path& db);
};

void FillThenDamagePages(const std::filesystem::path& db) {
    {
        auto s = SqlitePrefStore::Open(db);
        for (int i = 0; i < 500; ++i) s->SetString("key" + std::to_string(i), std::string(64, 'v'));
    }
    std::string bytes = persistence_test::ReadWhole(db);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    persistence_test::WriteWhole(db, bytes);
}

class SqliteBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(SqliteBrokenFile, IsMovedAsideAndAFreshStoreStarts) {
    testing_support::ExpectError("cannot be used");  // the damage, and the file moved aside
    TempFolder dir;
    const auto db = dir / "prefs.db";
    GetParam().damage(db);
    const std::string broken = persistence_test::ReadWhole(db);

    Log::Capture log;
    auto s = SqlitePrefStore::Open(db);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->HasKey("key1"));
    s->SetInt("after", 5);
    EXPECT_EQ(s->GetInt("after", 0), 5);

    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.db.broken-")) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(persistence_test::ReadWhole(aside[0]), broken) << "kept as it was, for a look";
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, db.string() + " cannot be used"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved to " + aside[0].string()));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SqliteBrokenFile,
    ::testing::Values(BrokenFile{"NotADatabase",
                                 [](const std::filesystem::path& db) {
                                     persistence_test::WriteWhole(
                                         db, std::string(8192, 'G') + "garbage");
                                 }},
                      BrokenFile{"DamagedPages", FillThenDamagePages},
                      BrokenFile{"ForeignSchema",
                                 [](const std::filesystem::path& db) {
                                     // A database of another program that happens to have a "prefs"
                                     // table.
                                     auto s = SqlitePrefStore::Open(db);
                                     s.reset();
                                     std::string cmd =
                                         "sqlite3 '" + db.string() +
                                         "' 'DROP TABLE prefs; CREATE TABLE prefs(a, b);'";
                                     ASSERT_EQ(std::system(cmd.c_str()), 0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, AnEmptyFileIsAnEmptyDatabaseNotABrokenOne) {
    TempFolder dir;
    persistence_test::WriteWhole(dir / "prefs.db", "");
    Log::Capture log;
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    ASSERT_TRUE(s);
    s->SetInt("x", 1);
    EXPECT_EQ(s->GetInt("x", 0), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SqlitePrefStore, AFolderThatCannotHoldADatabaseGivesNoStoreAndAnError) {
    testing_support::ExpectError("Prefs: cannot create the database ");
    TempFolder dir;
    Log::Capture log;
    EXPECT_FALSE(SqlitePrefStore::Open(dir / "missing" / "prefs.db"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the database"));
}

TEST(SqlitePrefStore, AsideNamesNeverOverwriteAnEarlierOne) {
    TempFolder dir;
    const auto db = dir / "prefs.db";
    const auto first = SqlitePrefStore::AsidePath(db, "20250101-000000");
    EXPECT_EQ(first.filename(), "prefs.db.broken-20250101-000000");
    persistence_test::WriteWhole(first, "x");
    EXPECT_EQ(SqlitePrefStore::AsidePath(db, "20250101-000000").filename(),
              "prefs.db.broken-20250101-000000-2");
}

// ---- the engine's store and the facade ----

TEST(EnginePrefs, ADataFolderGetsADatabaseThatTheNextEngineReads) {
    TempFolder dir;
    {
        Engine engine(EngineConfig{.dataPath = dir.path().string()});
        Prefs::SetInt("GameLevel", 4);
        EXPECT_EQ(&Prefs::Store(), &engine.prefs());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    Engine engine(EngineConfig{.dataPath = dir.path().string()});
    EXPECT_EQ(Prefs::GetInt("GameLevel", 1), 4);
}

TEST(EnginePrefs, MemoryPrefsAndNoDataFolderTouchNoFile) {
    TempFolder dir;
    {
        Engine engine(EngineConfig{.dataPath = dir.path().string(), .memoryPrefs = true});
        Prefs::SetInt("GameLevel", 4);
        EXPECT_EQ(engine.prefs().Describe(), "memory");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));
    Engine engine(EngineConfig{});
    EXPECT_EQ(engine.prefs().Describe(), "memory");
    EXPECT_EQ(Prefs::GetInt("GameLevel", 1), 1);
}

TEST(EnginePrefs, TheStoreBoundBeforeTheEngineIsBackAfterIt) {
    MemoryPrefStore mine;
    PrefStore* before = Prefs::Bind(&mine);
    {
        Engine engine(EngineConfig{});
        EXPECT_EQ(&Prefs::Store(), &engine.prefs());
    }
    EXPECT_EQ(&Prefs::Store(), &mine);
    Prefs::Bind(before);
}

}  // namespace
