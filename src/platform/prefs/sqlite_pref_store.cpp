/*
 * Keeps preference values in an SQLite table and lands them together with staged files. TryOpen
 * goes through Connect, which checks the database, prepares the statements and finishes file moves
 * an earlier run left open; a broken database is moved aside for a fresh one. WriteCommit writes
 * each new content beside its file, records its hash in the same transaction as the values, and
 * then moves it into place. That hash later tells a committed content from one whose commit never
 * landed. The prepared statements are shared between calls, so each use must reset them.
 */
#include "platform/prefs/sqlite_pref_store.h"

#include "platform/files/files.h"
#include "platform/log.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// WAL keeps readers off the writer's back on a disk. The browser's file system has no shared
// memory for WAL's index: there a rollback journal, gone again after each commit, leaves the
// database whole whenever the folder is written back to persistent storage.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
constexpr std::string_view kJournalName = "delete";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
constexpr std::string_view kJournalName = "wal";
#endif

// The value column has no declared type, so SQLite keeps the storage class that was bound and
// ReadCommitted can check it against the type column. Connect compares an existing table with a
// list of these columns, so a change here needs the same change there.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
// One row per file ever staged: the hash of the content its last landed commit gave it.
constexpr const char* kStagedSchema =
    "CREATE TABLE IF NOT EXISTS staged_files("
    "name TEXT PRIMARY KEY NOT NULL, removed INTEGER NOT NULL, hash INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
constexpr const char* kStage =
    "INSERT OR REPLACE INTO staged_files(name, removed, hash) VALUES(?1, ?2, ?3)";

// Files staged through the store are small (the game-data file); anything beyond this in
// their place is not theirs.
constexpr size_t kMaxStagedBytes = size_t{16} << 20;

// sqlite3_bind_text binds NULL for a null pointer; an empty key must stay an empty text.
const char* TextOf(std::string_view s) {
    return s.data() ? s.data() : "";
}

// Keys and values beyond this size are refused before they reach SQLite's int lengths.
constexpr size_t kMaxTextBytes = size_t{1} << 30;

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// FNV-1a: enough to tell a staged content from another one; not a defence against anyone.
int64_t HashOf(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // SQLite integers are signed 64-bit, so the bits are copied unchanged; a hash with its top bit
    // set is stored as a negative number and still compares equal when read back.
    int64_t out;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

std::optional<int64_t> HashOfFile(const fs::path& path) {
    FileText f = Files::Read(path, kMaxStagedBytes);
    if (!f.text) return std::nullopt;
    return HashOf(*f.text);
}

// Only a file that opened and proved broken is moved aside; every other failure (permissions,
// file descriptors, locks, memory, I/O) says nothing about the file.
bool IsBroken(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

bool IsFull(int code) {
    return (code & 0xff) == SQLITE_FULL;
}

// Why something at `p` is no file the store may open; none for a regular file or nothing.
std::optional<std::string> NotAFile(const fs::path& p) {
    struct stat st {};
    // lstat reports on a link itself; stat would follow it and see the file behind it.
    if (::lstat(p.c_str(), &st) != 0) return std::nullopt;
    if (S_ISREG(st.st_mode)) return std::nullopt;
    const char* what = S_ISLNK(st.st_mode)    ? "a symbolic link"
                       : S_ISDIR(st.st_mode)  ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                                              : "not a regular file";
    return p.string() + " is " + what;
}

// Resets a statement when the current use of it ends, whatever path leaves the scope.
class Resetter {
public:
    explicit Resetter(sqlite3_stmt* s) : s_(s) {}
    ~Resetter() {
        // The reset ends the read a stepped statement holds open and lets it be bound again.
        // Clearing then drops the pointers bound as SQLITE_STATIC, whose text belongs to the
        // caller.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Resetter(const Resetter&) = delete;
    Resetter& operator=(const Resetter&) = delete;

private:
    sqlite3_stmt* s_;
};

}  // namespace

SqlitePrefStore::SqlitePrefStore(fs::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePrefStore::~SqlitePrefStore() {
    // Must precede the finalizing, since the flush runs these statements. The virtual WriteCommit
    // still resolves to this class inside its own destructor. Flush refuses while a transaction is
    // open, so the values of an unfinished one are not written.
    if (rollback_) Flush();  // prepared last: the store was opened whole
    // Finalizing a null statement does nothing, which covers a store whose Connect stopped
    // halfway. sqlite3_close would refuse with SQLITE_BUSY while a statement is left.
    for (sqlite3_stmt* st : {select_, upsert_, stage_, begin_, commit_, rollback_})
        sqlite3_finalize(st);
    if (db_) sqlite3_close(db_);
}

fs::path SqlitePrefStore::NextPath(const fs::path& file) {
    return WithSuffix(file, ".next");
}

// Fills `out` only when the whole opening succeeded and returns the failure otherwise; a
// half-built store destroys itself on the way out and so closes the handle before TryOpen moves
// the file.
std::optional<SqlitePrefStore::Failure> SqlitePrefStore::Connect(
    const fs::path& path, Options options, std::unique_ptr<SqlitePrefStore>& out) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's lock on the connection, so only one thread at a time may use it.
    // NOFOLLOW makes the open fail on a symbolic link.
    int rc = sqlite3_open_v2(
        path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    // A failed open normally still gives a handle, null only when it could not be allocated. The
    // message belongs to that handle, so it is copied into the Failure before the close.
    if (rc != SQLITE_OK) {
        Failure why{db ? sqlite3_extended_errcode(db) : rc,
                    db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close(db);
        return why;
    }
    // From here the store owns the handle, so every early return closes it.
    auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // SQLite falls back to reading a file it may not write; a store that cannot save is no
    // store for the game.
    if (sqlite3_db_readonly(db, "main") == 1)
        return Failure{SQLITE_READONLY, "the database is read-only for this user"};

    auto error = [&](std::string_view what) {
        return Failure{sqlite3_extended_errcode(db), std::string(what) + ": " + sqlite3_errmsg(db)};
    };
    // The rows of a one-column query, up to `max` of them.
    auto rows = [&](const char* sql, std::vector<std::string>& texts,
                    size_t max) -> std::optional<Failure> {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return error(sql);
        std::optional<Failure> failure;
        int step;
        // The step comes before the size test, so with `max` 4 a fifth row is stepped to but not
        // read; the loop then ends on SQLITE_ROW, which the check below does not take for an
        // error.
        while ((step = sqlite3_step(st)) == SQLITE_ROW && texts.size() < max) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                if (c > 0) row += '|';
                row += t ? reinterpret_cast<const char*>(t) : "";
            }
            texts.push_back(std::move(row));
        }
        if (step != SQLITE_ROW && step != SQLITE_DONE) failure = error(sql);
        sqlite3_finalize(st);
        return failure;
    };

    std::vector<std::string> text;
    if (auto f = rows("PRAGMA integrity_check", text, 4)) return f;
    if (text.size() != 1 || text[0] != "ok") {
        std::string report = text.empty() ? "no answer" : text[0];
        if (text.size() > 1) report += " (and more)";
        return Failure{SQLITE_CORRUPT, "integrity check: " + report};
    }
    // The shape, not only the names: without its primary key a replace appends a row and a
    // read finds the oldest one. Checked before anything is written, so that a file moved
    // aside stays as it was found.
    text.clear();
    // No rows means there is no prefs table yet, and the schema below creates it. The value column
    // has an empty type, hence "value||0|0".
    if (auto f = rows("SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs')",
                      text, 8))
        return f;
    const std::vector<std::string> shape = {"key|TEXT|1|1", "type|INTEGER|1|0", "value||0|0"};
    if (!text.empty() && text != shape)
        return Failure{SQLITE_CORRUPT, "the prefs table has another shape than this game's"};
    text.clear();
    if (auto f = rows(kJournalMode, text, 1)) return f;
    // A file system without shared memory keeps the rollback journal: slower, still safe.
    if (text.empty() || text[0] != kJournalName)
        Log::Warning("Prefs: {} keeps the {} journal; WAL is not available there", path.string(),
                     text.empty() ? "?" : text[0]);
    const char* sync =
        options.syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) return error(sync);
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return error("schema");
    if (sqlite3_exec(db, kStagedSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return error("staged files schema");
    if (sqlite3_prepare_v3(db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &store->select_, nullptr) !=
        SQLITE_OK)
        return error("select");
    if (sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr) !=
        SQLITE_OK)
        return error("upsert");
    if (sqlite3_prepare_v3(db, kStage, -1, SQLITE_PREPARE_PERSISTENT, &store->stage_, nullptr) !=
        SQLITE_OK)
        return error("stage");
    // ROLLBACK stays last in this list: the destructor takes a set rollback_ as the sign that all
    // statements are ready for a flush. BEGIN IMMEDIATE takes the write lock at once, so a
    // conflict shows before any value is written.
    for (auto [sql, statement] :
         {std::pair{"BEGIN IMMEDIATE", &store->begin_}, std::pair{"COMMIT", &store->commit_},
          std::pair{"ROLLBACK", &store->rollback_}})
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) !=
            SQLITE_OK)
            return error(sql);
    // Done before the store is handed out, so that its user does not start on a file older than
    // the values committed with it. A failure here is logged and does not stop the open.
    store->CompleteStagedFiles();
    out = std::move(store);
    return std::nullopt;
}

fs::path SqlitePrefStore::AsidePath(const fs::path& path, const std::string& stamp) {
    return Files::AsidePath(path, stamp);
}

// Connect runs once, and a second time only after a broken file was moved aside. The flag in each
// refusal is true as long as the database has not been moved; it is false only when the old file
// is already aside and the fresh one failed.
SqlitePrefStore::OpenResult SqlitePrefStore::TryOpen(const fs::path& path, Options options) {
    OpenResult result;
    auto refuse = [&](std::string reason, bool kept) {
        result.error = OpenError{std::move(reason), kept};
        return std::move(result);
    };
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::optional<std::string> odd = NotAFile(WithSuffix(path, suffix))) {
            Log::Error("Prefs: the database {} cannot be opened: {}", path.string(), *odd);
            return refuse(*odd, true);
        }
    }
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Warning("Prefs: {} is empty (0 bytes); it starts as a fresh store", path.string());

    std::unique_ptr<SqlitePrefStore> store;
    std::optional<Failure> failure = Connect(path, options, store);
    if (!failure) {
        result.store = std::move(store);
        return result;
    }
    // integrity_check lists every damaged page; the first lines tell enough.
    const std::string why = failure->reason.substr(0, 300);

    if (!fs::exists(path, ec)) {
        Log::Error("Prefs: cannot create the database {}: {}", path.string(), why);
        return refuse("cannot create " + path.string() + ": " + why, true);
    }
    if (!IsBroken(failure->code)) {
        Log::Error("Prefs: the database {} cannot be opened now: {}; it is left as it is",
                   path.string(), why);
        return refuse(why, true);
    }
    const fs::path aside = AsidePath(path, Files::UtcStamp());
    if (FileStatus moved = Files::Move(path, aside); !moved) {
        Log::Error("Prefs: the database {} cannot be used ({}) nor moved aside ({})", path.string(),
                   why, moved.error);
        return refuse(why + "; it cannot be moved aside: " + moved.error, true);
    }
    // The journal belongs to the broken file; the shared-memory index is rebuilt on open.
    const fs::path wal = WithSuffix(path, "-wal");
    // SQLite finds a log by the database's name plus "-wal", so the log takes the new name too:
    // the pair stays readable together, and the fresh database does not meet a log that is not its
    // own.
    if (Files::Exists(wal)) (void)Files::Move(wal, WithSuffix(aside, "-wal"));
    (void)Files::Delete(WithSuffix(path, "-shm"));
    Log::Error(
        "Prefs: the database {} cannot be used ({}); it was moved to {} and a fresh one "
        "was started",
        path.string(), why, aside.string());

    if (auto again = Connect(path, options, store)) {
        Log::Error("Prefs: cannot create a fresh database {}: {}", path.string(), again->reason);
        return refuse("cannot create a fresh database: " + again->reason, false);
    }
    result.store = std::move(store);
    return result;
}

// Names inside the database's folder are kept relative, so they still fit when the whole folder
// moves. With the database in /data, /data/saves/a becomes "saves/a", while /tmp/a would start
// with ".." and is recorded in full.
std::string SqlitePrefStore::RecordedName(const fs::path& file) const {
    const fs::path folder = path_.parent_path();
    if (!folder.empty()) {
        fs::path rel = file.lexically_relative(folder);
        if (!rel.empty() && *rel.begin() != "..") return rel.string();
    }
    return file.string();
}

// Returns empty when nothing had to be done, else the status of the move or delete. The hash
// decides: a file that matches is already in place, and a waiting content that matches belongs to
// a landed commit and is moved in.
std::optional<FileStatus> SqlitePrefStore::PlaceCommitted(const fs::path& file, bool removed,
                                                          int64_t hash) {
    const fs::path next = NextPath(file);
    if (removed) {
        if (!Files::Exists(file)) return std::nullopt;
        return Files::Delete(file);
    }
    if (HashOfFile(file) == hash) {
        if (Files::Exists(next)) (void)Files::Delete(next);
        return std::nullopt;
    }
    if (Files::Exists(next) && HashOfFile(next) == hash) return Files::Move(next, file);
    // A new content that never reached its commit: the file keeps the committed one.
    if (Files::Exists(next)) (void)Files::Delete(next);
    return std::nullopt;
}

void SqlitePrefStore::CompleteStagedFiles() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, removed, hash FROM staged_files", -1, &st, nullptr) !=
        SQLITE_OK)
        return;
    const fs::path folder = path_.parent_path();
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!n) continue;
        const fs::path name(n);
        const fs::path file = name.is_absolute() || folder.empty() ? name : folder / name;
        std::optional<FileStatus> done =
            PlaceCommitted(file, sqlite3_column_int(st, 1) != 0, sqlite3_column_int64(st, 2));
        if (!done) continue;
        if (*done)
            Log::Info("Prefs: completed the save of {} that the last run left unfinished",
                      file.string());
        else
            Log::Error("Prefs: cannot complete the save of {}: {}", file.string(), done->error);
    }
    sqlite3_finalize(st);
}

// Looks the file up by its recorded name and returns empty when it has no row or nothing had to
// move. A failed lookup counts as an error, because overwriting the waiting content without
// knowing whose it is could destroy a committed one.
std::optional<FileStatus> SqlitePrefStore::PlaceOlderCommit(const fs::path& file) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT removed, hash FROM staged_files WHERE name = ?1", -1, &st,
                           nullptr) != SQLITE_OK)
        return FileStatus{"cannot look up " + file.string() + ": " + sqlite3_errmsg(db_), EIO};
    const std::string name = RecordedName(file);
    sqlite3_bind_text(st, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    std::optional<FileStatus> done;
    if (sqlite3_step(st) == SQLITE_ROW)
        done = PlaceCommitted(file, sqlite3_column_int(st, 0) != 0, sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    return done;
}

bool SqlitePrefStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// Reads the connection's last error, so it has to be called before any further SQLite call
// replaces it.
SaveProblem SqlitePrefStore::Problem(std::string_view what) const {
    return SaveProblem{
        fmt::format("cannot {} in {}: {}", what, path_.string(), sqlite3_errmsg(db_)),
        IsFull(sqlite3_extended_errcode(db_))};
}

// Leaves select_ on the found row for the caller to read, so each caller declares a Resetter
// first. A read error is logged and then looks like an absent key.
bool SqlitePrefStore::Find(std::string_view key) {
    if (key.size() > kMaxTextBytes) return false;
    sqlite3_bind_text(select_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        Log::Error("Prefs: cannot read \"{}\" in {}: {}", key, path_.string(), sqlite3_errmsg(db_));
    return false;
}

bool SqlitePrefStore::HasCommitted(std::string_view key) {
    Resetter reset(select_);
    return Find(key);
}

std::optional<PrefValue> SqlitePrefStore::ReadCommitted(std::string_view key) {
    Resetter reset(select_);
    if (!Find(key)) return std::nullopt;
    const int type = sqlite3_column_int(select_, 0);
    // Asked before any value getter, since the type is undefined once a getter has converted the
    // column.
    const int column = sqlite3_column_type(select_, 1);
    auto damaged = [&](const char* what) -> std::optional<PrefValue> {
        Log::Warning("Prefs: key \"{}\" holds a damaged {}; reading the default", key, what);
        return std::nullopt;
    };
    switch (static_cast<PrefType>(type)) {
        case PrefType::Int: {
            // Read as 64 bits so that an out-of-range number is seen: 3000000000 exceeds
            // 2147483647 and counts as damaged, where a 32-bit read would cut it to another
            // number.
            sqlite3_int64 v = sqlite3_column_int64(select_, 1);
            if (column != SQLITE_INTEGER || v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max())
                return damaged("int");
            return PrefValue(static_cast<int32_t>(v));
        }
        case PrefType::Float: {
            if (column == SQLITE_NULL)  // SQLite keeps NaN as NULL
                return PrefValue(std::numeric_limits<float>::quiet_NaN());
            if (column == SQLITE_FLOAT || column == SQLITE_INTEGER) {
                double d = sqlite3_column_double(select_, 1);
                // Infinities pass as they are. A finite 1e39 is over the float maximum of about
                // 3.4e38, and casting it would be undefined.
                if (std::isinf(d) || std::fabs(d) <= std::numeric_limits<float>::max())
                    return PrefValue(static_cast<float>(d));
            }
            return damaged("float");
        }
        case PrefType::String: {
            if (column != SQLITE_TEXT) return damaged("string");
            // The pointer is taken before the byte count, and the count sets the length, so text
            // with zero bytes inside is kept whole. An empty text can come back as a null pointer.
            const auto* p = static_cast<const char*>(sqlite3_column_blob(select_, 1));
            int n = sqlite3_column_bytes(select_, 1);
            return PrefValue(p ? std::string(p, static_cast<size_t>(n)) : std::string());
        }
    }
    return damaged("value");
}

PrefStore::CommitOutcome SqlitePrefStore::WriteCommit(const ValueMap& values, FileMap& files) {
    CommitOutcome out;
    std::vector<fs::path> prepared;
    // Undoes phase one by deleting the contents this call wrote; `values` and `files` stay as they
    // were, so the caller can retry. Contents still waiting from an earlier landed commit are not
    // in `prepared` and survive.
    auto fail = [&](SaveProblem problem) {
        for (const fs::path& p : prepared) (void)Files::Delete(p);
        out.problem = std::move(problem);
        return out;
    };

    // Phase one: each new content is durable beside its file before the commit names it.
    for (const auto& [file, change] : files) {
        if (change.committed || !change.content) continue;
        if (change.content->size() > kMaxStagedBytes)
            return fail({fmt::format("{} would be {} bytes, more than a staged file may hold",
                                     file.string(), change.content->size()),
                         false});
        const fs::path next = NextPath(file);
        // A landed commit whose content still waits beside the file goes in place first:
        // writing over it would leave the commit naming a content that no longer exists.
        if (Files::Exists(next))
            if (std::optional<FileStatus> placed = PlaceOlderCommit(file); placed && !*placed)
                return fail({placed->error, Files::IsDiskFull(placed->code)});
        if (Faulted(CommitStep::WriteFile))
            return fail({"cannot write " + next.string() + ": no space left (injected)", true});
        if (FileStatus w = Files::WriteAtomic(next, *change.content); !w)
            return fail({w.error, Files::IsDiskFull(w.code)});
        prepared.push_back(next);
    }

    // Phase two: the values and the names of the new contents, as one transaction.
    if (!Run(begin_)) return fail(Problem("begin a commit"));
    std::optional<SaveProblem> failed;
    for (const auto& [key, value] : values) {
        if (key.size() > kMaxTextBytes || (std::holds_alternative<std::string>(value) &&
                                           std::get<std::string>(value).size() > kMaxTextBytes)) {
            failed = SaveProblem{fmt::format("a key or value of \"{}\" is too long to store",
                                             std::string_view(key).substr(0, 64)),
                                 false};
            break;
        }
        Resetter reset(upsert_);
        sqlite3_bind_text(upsert_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(TypeOf(value)));
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isnan(*f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, TextOf(s), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            failed = Problem(fmt::format("store \"{}\"", std::string_view(key).substr(0, 64)));
            break;
        }
    }
    for (const auto& [file, change] : files) {
        if (failed) break;
        if (change.committed) continue;
        const std::string name = RecordedName(file);
        Resetter reset(stage_);
        sqlite3_bind_text(stage_, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(stage_, 2, change.content ? 0 : 1);
        // PlaceCommitted compares this hash after a crash. If the run ends before the commit, an
        // older row keeps its old hash and a different new content does not match it; if it ends
        // after the commit, the hashes match and the content is moved in.
        sqlite3_bind_int64(stage_, 3, change.content ? HashOf(*change.content) : 0);
        if (sqlite3_step(stage_) != SQLITE_DONE) failed = Problem("record a staged file");
    }
    if (!failed && Faulted(CommitStep::StoreValues))
        failed = SaveProblem{"cannot commit in " + path_.string() + ": disk full (injected)", true};
    if (!failed && !Run(commit_)) failed = Problem("commit");
    // `failed` already holds its message, which the rollback would replace on the connection.
    if (failed) {
        (void)Run(rollback_);
        return fail(std::move(*failed));
    }
    // From here the commit stands, and a later failure sets only `problem`. The mark keeps the
    // next call from writing and recording these files again; it just retries their move or
    // removal.
    out.committed = true;
    for (auto& [file, change] : files) change.committed = true;

    // Phase three: the new contents take their files' places.
    for (auto it = files.begin(); it != files.end();) {
        const fs::path& file = it->first;
        FileStatus placed;
        if (Faulted(CommitStep::PublishFile))
            placed = {"cannot move " + NextPath(file).string() + " (injected)", ENOSPC};
        else if (it->second.content)
            placed = Files::Move(NextPath(file), file);
        else
            placed = Files::Delete(file);
        // One stuck file does not hold up the others: it stays in `files` for the next commit, and
        // `problem` ends up with the last failure.
        if (!placed) {
            out.problem = SaveProblem{placed.error, Files::IsDiskFull(placed.code)};
            ++it;
            continue;
        }
        it = files.erase(it);
    }
    return out;
}

std::vector<std::pair<std::string, PrefType>> SqlitePrefStore::CommittedKeys() {
    std::vector<std::pair<std::string, PrefType>> keys;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type FROM prefs ORDER BY key", -1, &list, nullptr) !=
        SQLITE_OK) {
        Log::Warning("Prefs: cannot list the keys of {}: {}", path_.string(), sqlite3_errmsg(db_));
        return keys;
    }
    int rc;
    while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
        // Taken as bytes with a length, so a key with a zero byte inside comes out whole.
        const auto* k = static_cast<const char*>(sqlite3_column_blob(list, 0));
        const int n = sqlite3_column_bytes(list, 0);
        // The type is passed on unchecked; Entries skips numbers it does not know.
        keys.emplace_back(k ? std::string(k, static_cast<size_t>(n)) : std::string(),
                          static_cast<PrefType>(sqlite3_column_int(list, 1)));
    }
    // Keys read before an error are still returned.
    if (rc != SQLITE_DONE)
        Log::Warning("Prefs: cannot list the keys of {}: {}", path_.string(), sqlite3_errmsg(db_));
    sqlite3_finalize(list);
    return keys;
}

}  // namespace platform
