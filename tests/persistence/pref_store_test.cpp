// The preference stores: the contract both stores keep, and what only the database adds
// (surviving a reopen and a killed process, recovering from a broken file).
#include "persistence_fixtures.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "support/log_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <optional>

using namespace platform;
using persistence_test::TempFolder;

namespace {

// Takes the folder only so that both kinds offer the same Make signature for the fixture to call.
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

// Runs each contract test against one kind of store. Members are built in the order they stand:
// the folder exists before Make puts a database in it, and the capture already listens while the
// store opens. Destruction runs backwards, so the store closes before its folder is deleted.
// Reordering the members would break both.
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
    // The fixture is a template, so its members are only found through this->.
    PrefStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    // The capture began before the store was made, so this also covers lines logged while opening
    // it.
    EXPECT_TRUE(this->log.lines().empty());
}

TYPED_TEST(PrefStoreContract, ValuesRoundTripExactlyAtTheirExtremes) {
    PrefStore& s = *this->store;
    const int32_t ints[] = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    // The same key is overwritten each round, and the default 12345 is not among the values, so a
    // read that fell back to the default would fail.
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
    // -0.0f == 0.0f holds, so EXPECT_EQ would miss a lost sign; NaN differs even from itself. Both
    // need a check on the bits' meaning instead of equality.
    s.SetFloat("f", -0.0f);
    EXPECT_TRUE(std::signbit(s.GetFloat("f", 1)));
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(s.GetFloat("f", 1)));

    // The length 3 is given because a string built from the bare literal would end at the NUL.
    // With "dflt" as the default, a stored empty string can be told from an absent key.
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
    // One warning for each mismatched read: GetInt and GetString each add one, and the SetFloat
    // before them adds none.
    EXPECT_EQ(this->log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(this->log.Contains(LogLevel::Warning, "\"volume\" holds a float, not a int"));
    EXPECT_TRUE(s.HasKey("volume"));
    EXPECT_EQ(s.GetFloat("volume", 1), 0.5f) << "the stored value is untouched";
}

TYPED_TEST(PrefStoreContract, ASetOfAnotherTypeReplacesTheValue) {
    testing_support::ExpectWarning(
        "Prefs: key \"k\" holds a string, not a int; reading the default");
    PrefStore& s = *this->store;
    // A key has one slot whatever the type. After the second set the 3 is gone, so GetInt falls
    // back to -1 instead of finding the old integer.
    s.SetInt("k", 3);
    s.SetString("k", "three");
    EXPECT_EQ(s.GetString("k", ""), "three");
    EXPECT_EQ(s.GetInt("k", -1), -1);
}

TYPED_TEST(PrefStoreContract, KeysAreExactTextsAndNeverSql) {
    PrefStore& s = *this->store;
    // Each key stores its own index, so two keys that were treated as one would show. If case were
    // ignored, "A" would overwrite "a" and index 0 would read 1. The same catches trimmed spaces
    // and keys cut at a NUL.
    const std::string keys[] = {
        "a", "A", "a ", "", std::string("a\0z", 3), "x' OR '1'='1", "k\"); DELETE FROM prefs; --"};
    for (size_t i = 0; i < std::size(keys); ++i) s.SetInt(keys[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(s.HasKey(keys[i])) << i;
        EXPECT_EQ(s.GetInt(keys[i], -1), static_cast<int32_t>(i)) << i;
    }
    // These two bytes extend the key "a" and are a prefix of "a\0z", both stored above; neither
    // may match.
    EXPECT_FALSE(s.HasKey(std::string_view("a\0", 2)));
}

TYPED_TEST(PrefStoreContract, EntriesListEveryKeyWithItsTypeAndValueInKeyOrder) {
    PrefStore& s = *this->store;
    EXPECT_TRUE(s.Entries().empty());
    // Keys go in out of order, and "c" is set twice with different types. Five sets therefore give
    // four entries, sorted as a, a\0z, b, c: a key comes before a longer one that starts with it.
    s.SetString("b", "two");
    s.SetFloat("c", -0.5f);
    s.SetInt("a", 1);
    s.SetInt(std::string("a\0z", 3), 9);
    s.SetString("c", "replaced");
    const std::vector<PrefEntry> entries = s.Entries();
    ASSERT_EQ(entries.size(), 4u);
    // Only the field that belongs to the type carries a value; the other two stay zero or empty,
    // which the whole-entry comparison also checks.
    EXPECT_EQ(entries[0], (PrefEntry{"a", PrefType::Int, 1, 0, ""}));
    EXPECT_EQ(entries[1], (PrefEntry{std::string("a\0z", 3), PrefType::Int, 9, 0, ""}));
    EXPECT_EQ(entries[2], (PrefEntry{"b", PrefType::String, 0, 0, "two"}));
    EXPECT_EQ(entries[3], (PrefEntry{"c", PrefType::String, 0, 0, "replaced"}));
    s.SetFloat("d", 2.25f);
    EXPECT_EQ(s.Entries().back(), (PrefEntry{"d", PrefType::Float, 0, 2.25f, ""}));

    // What waits for its commit is listed as a get reads it.
    s.Begin();
    // "b" turns from a string into an int and keeps its place at index 2. "e" is new and sorts
    // after "d", so it lands at index 5 and the list grows from five to six.
    s.SetInt("b", 5);
    s.SetInt("e", 7);
    const std::vector<PrefEntry> open = s.Entries();
    ASSERT_EQ(open.size(), 6u);
    EXPECT_EQ(open[2], (PrefEntry{"b", PrefType::Int, 5, 0, ""}));
    EXPECT_EQ(open[5], (PrefEntry{"e", PrefType::Int, 7, 0, ""}));
    EXPECT_TRUE(s.End());
    // Committing must not change what is listed: the pending view and the stored view are the same
    // entries.
    EXPECT_EQ(s.Entries(), open);
}

// ---- the database ----

TEST(SqlitePrefStore, ValuesSurviveAReopen) {
    TempFolder dir;
    {
        // The inner scope destroys this store, so the reads below come from a new connection and
        // not from values still held in memory.
        auto s = SqlitePrefStore::Open(dir / "prefs.db");
        ASSERT_TRUE(s);
        s->SetInt("GameLevel", 12);
        s->SetFloat("soundVolume", 0.25f);
        s->SetString("Currency_Coins", "9223372036854775807");
        // A second set of the same key: the reopen must find the later 13, not 12.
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
    // The child gets its own copy of the process, so killing it leaves the test runner alive to
    // look at the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = SqlitePrefStore::Open(dir / "prefs.db");
        if (s) {
            s->SetInt("a", 1);
            s->SetString("b", "two");
        }
        // SIGKILL cannot be caught, so the store's destructor never runs. If raise failed, _exit
        // would end the child normally and the WIFSIGNALED check below would fail.
        raise(SIGKILL);  // no close, no checkpoint
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // If the child could not open its store it wrote nothing, and the reads below would then give
    // 0 and an empty string and fail.
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetInt("a", 0), 1);
    EXPECT_EQ(s->GetString("b", ""), "two");
}

// One way to spoil a database file. `damage` is a plain function pointer, so a lambda used here
// must capture nothing; `name` becomes part of the test's name and must stay letters, digits or
// underscores.
struct BrokenFile {
    const char* name;
    void (*damage)(const std::filesystem::path& db);
};

// Makes a database whose beginning is intact but whose inside is not, so a look at the file header
// alone would accept it.
void FillThenDamagePages(const std::filesystem::path& db) {
    {
        auto s = SqlitePrefStore::Open(db);
        // 500 values of 64 bytes are 32000 bytes of text alone, well above the 12288 that the
        // damage below needs.
        for (int i = 0; i < 500; ++i) s->SetString("key" + std::to_string(i), std::string(64, 'v'));
    }
    std::string bytes = persistence_test::ReadWhole(db);
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287. The first 4096 bytes, with SQLite's header in them, stay as
    // they were.
    for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    persistence_test::WriteWhole(db, bytes);
}

class SqliteBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

// Runs once for each kind of damage. Open must still return a working store at the same path, with
// the spoiled file kept under another name beside it.
TEST_P(SqliteBrokenFile, IsMovedAsideAndAFreshStoreStarts) {
    testing_support::ExpectError("cannot be used");  // the damage, and the file moved aside
    TempFolder dir;
    const auto db = dir / "prefs.db";
    GetParam().damage(db);
    // Read after the damage and before Open, because Open moves this file away and puts a new one
    // in its place.
    const std::string broken = persistence_test::ReadWhole(db);

    Log::Capture log;
    auto s = SqlitePrefStore::Open(db);
    ASSERT_TRUE(s);
    // The DamagedPages case stored this key, so finding it would mean that old content was carried
    // into the new store.
    EXPECT_FALSE(s->HasKey("key1"));
    s->SetInt("after", 5);
    EXPECT_EQ(s->GetInt("after", 0), 5);

    std::vector<std::filesystem::path> aside;
    // The rest of the name depends on when the file was moved, so it is searched for by its
    // prefix.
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
                                     // 8192 G's and the 7 letters of "garbage" make 8199 bytes,
                                     // without the header that a SQLite file starts with.
                                     persistence_test::WriteWhole(
                                         db, std::string(8192, 'G') + "garbage");
                                 }},
                      BrokenFile{"DamagedPages", FillThenDamagePages},
                      BrokenFile{"NoPrimaryKey",
                                 [](const std::filesystem::path& db) {
                                     // The right columns, but a replace would append a row.
                                     std::string cmd = "sqlite3 '" + db.string() +
                                                       "' 'CREATE TABLE prefs(key TEXT NOT NULL, "
                                                       "type INTEGER NOT NULL, value)'";
                                     // Needs the sqlite3 command-line tool on the path; any exit
                                     // status but 0 stops the damage step here.
                                     ASSERT_EQ(std::system(cmd.c_str()), 0);
                                 }},
                      BrokenFile{"ForeignSchema",
                                 [](const std::filesystem::path& db) {
                                     // A database of another program that happens to have a "prefs"
                                     // table.
                                     auto s = SqlitePrefStore::Open(db);
                                     // The store is closed first, so the command-line tool changes
                                     // the schema with no other connection open on the file.
                                     s.reset();
                                     std::string cmd =
                                         "sqlite3 '" + db.string() +
                                         "' 'DROP TABLE prefs; CREATE TABLE prefs(a, b);'";
                                     ASSERT_EQ(std::system(cmd.c_str()), 0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefStore, AnEmptyFileIsAnEmptyDatabaseNotABrokenOneAndSaysSo) {
    testing_support::ExpectWarning("is empty (0 bytes); it starts as a fresh store");
    TempFolder dir;
    persistence_test::WriteWhole(dir / "prefs.db", "");
    Log::Capture log;
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    ASSERT_TRUE(s);
    s->SetInt("x", 1);
    EXPECT_EQ(s->GetInt("x", 0), 1);
    // Exactly one line: the warning comes alone, with no error about a broken file.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is empty (0 bytes); it starts as a fresh store"));
}

TEST(SqlitePrefStore, AFolderThatCannotHoldADatabaseGivesNoStoreAndAnError) {
    testing_support::ExpectError("Prefs: cannot create the database ");
    TempFolder dir;
    Log::Capture log;
    // The parent folder "missing" does not exist, and Open does not create it. The result is a
    // null store, not an exception.
    EXPECT_FALSE(SqlitePrefStore::Open(dir / "missing" / "prefs.db"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the database"));
}

TEST(SqlitePrefStore, AsideNamesNeverOverwriteAnEarlierOne) {
    TempFolder dir;
    const auto db = dir / "prefs.db";
    // The time stamp is passed in, so both calls ask for the very same name. The file written
    // between them occupies it, and the second call moves on to the suffix -2.
    const auto first = SqlitePrefStore::AsidePath(db, "20250101-000000");
    EXPECT_EQ(first.filename(), "prefs.db.broken-20250101-000000");
    persistence_test::WriteWhole(first, "x");
    EXPECT_EQ(SqlitePrefStore::AsidePath(db, "20250101-000000").filename(),
              "prefs.db.broken-20250101-000000-2");
}

/// A sound database at `db` that holds "GameLevel" 4; its bytes, to compare with later.
std::string SoundDatabase(const std::filesystem::path& db) {
    // The temporary store lives until the end of this statement, so it is closed before the next
    // line reads the bytes. A connection still open could hold the value in its journal instead of
    // the file.
    SqlitePrefStore::Open(db)->SetInt("GameLevel", 4);
    return persistence_test::ReadWhole(db);
}

/// No file beside `db` was moved aside as broken.
void ExpectNothingMovedAside(const std::filesystem::path& db, const std::string& what = {}) {
    for (const auto& e : std::filesystem::directory_iterator(db.parent_path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.db.broken-")) << what;
}

TEST(SqlitePrefStore, ASoundDatabaseThatCannotBeOpenedNowIsLeftWhereItIs) {
    testing_support::ExpectError("cannot be opened: ");
    // Only a file that opened and proved broken is moved aside: these are sound, and moving
    // them would lose the player's progress.
    struct Case {
        const char* what;
        // Receives the folder, not the database path, and puts an obstacle beside the database
        // without touching the file itself.
        std::function<void(const std::filesystem::path& dir)> spoil;
        // A part of the expected reason, matched as a substring because the full text also depends
        // on the folder's path.
        const char* reason;
    };
    const Case cases[] = {
        {"a folder in the shared-memory index's place",
         [](const auto& dir) { std::filesystem::create_directory(dir / "prefs.db-shm"); },
         "prefs.db-shm is a folder"},
        {"a link in the journal's place",
         [](const auto& dir) {
             // The target is never created, so the link dangles; a test that follows links would
             // report that nothing is there.
             std::filesystem::create_symlink(dir / "elsewhere", dir / "prefs.db-wal");
         },
         "prefs.db-wal is a symbolic link"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const auto db = dir / "prefs.db";
        // Comes before spoil: the store has to be closed and its side files gone, or the obstacle
        // could not take their place.
        const std::string before = SoundDatabase(db);
        c.spoil(dir.path());
        Log::Capture log;
        // TryOpen hands back the refusal as a value, so the test can see both the reason and that
        // the file was kept, where Open only gives a null store.
        SqlitePrefStore::OpenResult r = SqlitePrefStore::TryOpen(db, {});
        EXPECT_FALSE(r.store) << c.what;
        ASSERT_TRUE(r.error) << c.what;
        EXPECT_TRUE(r.error->fileKept);
        EXPECT_NE(r.error->reason.find(c.reason), std::string::npos) << r.error->reason;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.what;
        EXPECT_EQ(persistence_test::ReadWhole(db), before) << c.what;
        ExpectNothingMovedAside(db, c.what);
    }
}

// Must differ from 0 and 1, the child's other results, and fit the eight bits that an exit status
// carries.
constexpr int kChildCannotSetUp = 77;

/// Opens `db` in a child process after `setUp` changed what that process may do: 0 when the
/// open was refused and the file kept, kChildCannotSetUp when `setUp` failed, else 1.
int OpenInAChild(const std::filesystem::path& db, const std::function<bool()>& setUp) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Runs after the fork because lowered limits and a changed user stay with the process;
        // here they end with the child.
        if (!setUp()) _exit(kChildCannotSetUp);
        Log::SetQuiet(true);
        SqlitePrefStore::OpenResult r = SqlitePrefStore::TryOpen(db, {});
        // _exit skips destructors and exit handlers, so the child cannot delete the TempFolder
        // that the parent still uses.
        _exit(!r.store && r.error && r.error->fileKept ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -1 stands for a child that was ended by a signal, so a crash during the open is not taken
    // for a refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SqlitePrefStore, ADatabaseThisUserMayNotWriteIsLeftWhereItIs) {
    TempFolder dir;
    const auto db = dir / "prefs.db";
    // The database has to be written before the permissions below take writing away.
    const std::string before = SoundDatabase(db);
    // Anyone may rename in the folder; only the owner may write the database.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(db, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
    // Root may write despite the permission bits, so a child running as root first becomes an
    // ordinary user. The group changes before the user, because after giving up root the process
    // may no longer change its group. A child that is not root needs no change.
    const int status = OpenInAChild(
        db, [] { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); });
    if (status == kChildCannotSetUp) GTEST_SKIP() << "cannot act as another user here";
    EXPECT_EQ(status, 0) << "no store, the file kept";
    EXPECT_EQ(persistence_test::ReadWhole(db), before);
    ExpectNothingMovedAside(db);
}

TEST(SqlitePrefStore, ALinkInTheDatabasesPlaceIsNotFollowed) {
    testing_support::ExpectError("prefs.db is a symbolic link");
    TempFolder dir;
    const auto other = dir / "other.db";
    // The target is a valid database with a table of its own, so the refusal can only come from
    // the link and not from broken content.
    ASSERT_EQ(std::system(("sqlite3 '" + other.string() + "' 'CREATE TABLE mine(a)'").c_str()), 0);
    const std::string before = persistence_test::ReadWhole(other);
    std::filesystem::create_symlink(other, dir / "prefs.db");
    Log::Capture log;
    SqlitePrefStore::OpenResult r = SqlitePrefStore::TryOpen(dir / "prefs.db", {});
    EXPECT_FALSE(r.store);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->reason.find("symbolic link"), std::string::npos) << r.error->reason;
    EXPECT_EQ(persistence_test::ReadWhole(other), before) << "no table, no WAL in the target";
    // The link itself also stays: it is neither moved aside nor replaced by a new database.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "prefs.db"));
}

TEST(SqlitePrefStore, TooFewFileDescriptorsRefuseTheOpenWithoutTouchingTheFile) {
    TempFolder dir;
    const auto db = dir / "prefs.db";
    const std::string before = SoundDatabase(db);
    const int status = OpenInAChild(db, [] {
        // Room for the database file, none for its journal.
        int fd = ::open("/dev/null", O_RDONLY);
        // open returns the lowest free descriptor, so everything below fd is in use. If fd is 5,
        // the limit 6 allows 0 to 5, and once fd is closed exactly one descriptor is left.
        rlimit limit{static_cast<rlim_t>(fd + 1), static_cast<rlim_t>(fd + 1)};
        ::close(fd);
        return setrlimit(RLIMIT_NOFILE, &limit) == 0;
    });
    EXPECT_EQ(status, 0) << "no store, the file kept";
    EXPECT_EQ(persistence_test::ReadWhole(db), before);
    ExpectNothingMovedAside(db);
}

// ---- commits ----

/// The committed state of a database as another process would find it after this one ended:
/// a fresh connection (which first completes what a landed commit left unfinished).
struct Landed {
    // A key that is absent reads 0, as do both values when the store does not open. `file` is
    // empty when data.json does not exist, which keeps that apart from a file with no content.
    int32_t a = 0, b = 0;
    std::optional<std::string> file;
};

Landed Reopen(const std::filesystem::path& dir) {
    Landed out;
    // Opening comes before looking at data.json, since opening may still move a landed file into
    // place. Reading the file first could report the state before that.
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    if (!s) return out;
    out.a = s->GetInt("a", 0);
    out.b = s->GetInt("b", 0);
    if (std::filesystem::exists(dir / "data.json"))
        out.file = persistence_test::ReadWhole(dir / "data.json");
    return out;
}

TEST(SqlitePrefStore, ATransactionLandsAtItsOutermostEndAndNotBefore) {
    TempFolder dir;
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    s->Begin();
    s->SetInt("a", 1);
    s->Begin();
    s->SetInt("b", 2);
    // Closes only the inner level; it returns true although nothing has been written yet.
    EXPECT_TRUE(s->End());
    EXPECT_EQ(s->GetInt("b", 0), 2) << "reads see the transaction's own values";
    {
        // A second connection sees only what is committed, so it shows whether the inner End wrote
        // too early.
        auto other = SqlitePrefStore::Open(dir / "prefs.db");
        EXPECT_FALSE(other->HasKey("a"));
        EXPECT_FALSE(other->HasKey("b"));
    }
    EXPECT_TRUE(s->End());
    Landed landed = Reopen(dir.path());
    EXPECT_EQ(landed.a, 1);
    EXPECT_EQ(landed.b, 2);
}

TEST(SqlitePrefStore, AFailedCommitKeepsTheLastGoodStateAndTheNextOneCarriesItsValues) {
    testing_support::ExpectError("Prefs: saving failed: cannot commit in ");
    TempFolder dir;
    Log::Capture log;
    auto s = SqlitePrefStore::Open(dir / "prefs.db");
    s->SetInt("a", 1);
    bool full = true;
    // Returning true from the hook makes that step fail. `full` is captured by reference, so the
    // test can end the fault later without setting a new hook.
    s->SetFaultHook([&](CommitStep step) { return full && step == CommitStep::StoreValues; });
    // Outside Begin and End each call is a commit of its own, so these three lines make three
    // failed commits, yet only one error line is expected.
    s->SetInt("a", 2);
    s->SetInt("b", 3);
    s->StageFile(dir / "data.json", "late");
    EXPECT_EQ(s->GetInt("a", 0), 2) << "the process plays on with its values";
    ASSERT_TRUE(s->saveProblem());
    // A fault injected at StoreValues is reported as a full disk.
    EXPECT_TRUE(s->saveProblem()->diskFull);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for the whole episode";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "saving failed"));
    // Reads through another connection while `s` stays open: the file still has a = 1, and neither
    // b nor data.json has arrived.
    Landed during = Reopen(dir.path());
    EXPECT_EQ(during.a, 1);
    EXPECT_EQ(during.b, 0);
    EXPECT_FALSE(during.file);

    full = false;
    // The failed values were kept waiting, so this commit of "c" carries a = 2, b = 3 and the
    // staged file along with it.
    s->SetInt("c", 4);  // any commit once writing works again
    EXPECT_FALSE(s->saveProblem());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saving works again"));
    Landed after = Reopen(dir.path());
    EXPECT_EQ(after.a, 2);
    EXPECT_EQ(after.b, 3);
    EXPECT_EQ(after.file, "late");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A commit of two values and a file, made by a child process that is killed at one of its
// steps (or runs it to the end): what lands is the state before or the state after, whole.
TEST(SqlitePrefStore, AKillAtAnyStepOfACommitLeavesTheStateBeforeOrAfterIt) {
    struct Case {
        const char* what;
        // No value means that the commit runs to its end.
        std::optional<CommitStep> killAt;
        // True when the values are already committed at that step. The steps run as WriteFile,
        // StoreValues, PublishFile, and StoreValues decides: a kill before it leaves state 1, a
        // kill after it gives state 2.
        bool lands;
    };
    const Case cases[] = {
        {"killed writing the file", CommitStep::WriteFile, false},
        {"killed before the values commit", CommitStep::StoreValues, false},
        {"killed before the file moves in", CommitStep::PublishFile, true},
        {"not killed", std::nullopt, true},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        {
            // Lays down state 1 completely and closes the store before the fork, because a SQLite
            // connection must not be carried into a child process.
            auto s = SqlitePrefStore::Open(dir / "prefs.db");
            s->Begin();
            s->SetInt("a", 1);
            s->SetInt("b", 1);
            s->StageFile(dir / "data.json", "state 1");
            s->End();
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetQuiet(true);
            auto s = SqlitePrefStore::Open(dir / "prefs.db");
            if (!s) _exit(3);
            s->SetFaultHook([&](CommitStep step) {
                // The hook is asked before the step is carried out, so a kill at StoreValues means
                // that the values were not committed. Returning false lets the other steps go
                // ahead.
                if (c.killAt && step == *c.killAt) raise(SIGKILL);
                return false;
            });
            s->Begin();
            s->SetInt("a", 2);
            s->SetInt("b", 2);
            s->StageFile(dir / "data.json", "state 2");
            s->End();
            // The child also dies by a signal when its commit ran through, so the WIFSIGNALED
            // check holds for every case. Only a failed open exits with 3 and fails that check.
            raise(SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
        Log::Capture log;
        Landed landed = Reopen(dir.path());
        // Both values and the file text are compared with this one number, so a mix such as a = 2
        // with "state 1" fails.
        const int want = c.lands ? 2 : 1;
        EXPECT_EQ(landed.a, want) << c.what;
        EXPECT_EQ(landed.b, want) << c.what;
        EXPECT_EQ(landed.file, "state " + std::to_string(want)) << c.what;
        // The reopen must leave no staged copy behind, whether it was moved into place or dropped.
        EXPECT_FALSE(std::filesystem::exists(dir / "data.json.next")) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
    }
}

TEST(SqlitePrefStore, ANewContentNeverOverwritesALandedOneThatIsNotInPlaceYet) {
    testing_support::ExpectError("Prefs: saving failed: cannot move ");
    // The first commit lands but its file cannot move in; the second fails before its
    // commit. A crash then must find the first commit's content, not the second's.
    TempFolder dir;
    {
        Log::Capture log;
        auto s = SqlitePrefStore::Open(dir / "prefs.db");
        // Captured by reference, so changing this variable moves the fault to another step for the
        // second commit.
        CommitStep failing = CommitStep::PublishFile;
        s->SetFaultHook([&](CommitStep step) { return step == failing; });
        s->Begin();
        s->SetInt("a", 1);
        s->StageFile(dir / "data.json", "first");
        // The values land with a = 1, but moving the file fails, so "first" still waits outside
        // data.json.
        s->End();
        // PublishFile works again from here. The second commit can put "first" in place before it
        // fails at StoreValues, so a = 2 never lands.
        failing = CommitStep::StoreValues;
        s->Begin();
        s->SetInt("a", 2);
        s->StageFile(dir / "data.json", "second");
        s->End();
        EXPECT_EQ(persistence_test::ReadWhole(dir / "data.json"), "first")
            << "the landed content went in place before the new one was written";
        // Makes every further step fail, so that closing the store cannot commit a = 2 and
        // "second" after all.
        s->SetFaultHook([](CommitStep) { return true; });  // and the process ends
    }
    Landed landed = Reopen(dir.path());
    EXPECT_EQ(landed.a, 1);
    EXPECT_EQ(landed.file, "first");
}

// ---- the engine's store and the facade ----

TEST(EnginePrefs, ADataFolderGetsADatabaseThatTheNextEngineReads) {
    TempFolder dir;
    {
        // Building an engine binds its store to the Prefs facade, so the static call below writes
        // to this engine's database.
        Engine engine(EngineConfig{.dataPath = dir.path().string()});
        Prefs::SetInt("GameLevel", 4);
        EXPECT_EQ(&Prefs::Store(), &engine.prefs());
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    // The first engine is gone by now, so the 4 can only come from the file; the default would be
    // 1.
    Engine engine(EngineConfig{.dataPath = dir.path().string()});
    EXPECT_EQ(Prefs::GetInt("GameLevel", 1), 4);
}

TEST(EnginePrefs, MemoryPrefsAndNoDataFolderTouchNoFile) {
    TempFolder dir;
    {
        // memoryPrefs wins over the data path: a folder is given, yet no database appears in it.
        Engine engine(EngineConfig{.dataPath = dir.path().string(), .memoryPrefs = true});
        Prefs::SetInt("GameLevel", 4);
        EXPECT_EQ(engine.prefs().Describe(), "memory");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));
    Engine engine(EngineConfig{});
    EXPECT_EQ(engine.prefs().Describe(), "memory");
    // The 4 went away with the first engine's store, so this second memory store reads the
    // default.
    EXPECT_EQ(Prefs::GetInt("GameLevel", 1), 1);
}

TEST(EnginePrefs, TheStoreBoundBeforeTheEngineIsBackAfterIt) {
    MemoryPrefStore mine;
    // Bind returns the store that was bound before. It is bound again at the end, or the facade
    // would keep a pointer to `mine` after this test has destroyed it.
    PrefStore* before = Prefs::Bind(&mine);
    {
        Engine engine(EngineConfig{});
        EXPECT_EQ(&Prefs::Store(), &engine.prefs());
    }
    // The engine's destructor has to restore the earlier binding, since its own store ends with
    // it.
    EXPECT_EQ(&Prefs::Store(), &mine);
    Prefs::Bind(before);
}

}  // namespace
