#include "platform/prefs/sqlite_pref_store.h"

#include "platform/files/files.h"
#include "platform/log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>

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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";

// sqlite3_bind_text binds NULL for a null pointer; an empty key must stay an empty text.
const char* TextOf(std::string_view s) {
    return s.data() ? s.data() : "";
}

// Keys and values beyond this size are refused before they reach SQLite's int lengths.
constexpr size_t kMaxTextBytes = size_t{1} << 30;

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Resets a statement when the current use of it ends, whatever path leaves the scope.
class Resetter {
public:
    explicit Resetter(sqlite3_stmt* s) : s_(s) {}
    ~Resetter() {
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
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    if (db_) sqlite3_close(db_);
}

std::optional<SqlitePrefStore::OpenFailure> SqlitePrefStore::TryOpen(
    const fs::path& path, Options options, std::unique_ptr<SqlitePrefStore>& out) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        OpenFailure why{db ? sqlite3_extended_errcode(db) : rc,
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        sqlite3_close(db);
        return why;
    }
    // From here the store owns the handle, so every early return closes it.
    auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    auto error = [&](std::string_view what) {
        return OpenFailure{sqlite3_extended_errcode(db),
                           std::string(what) + ": " + sqlite3_errmsg(db)};
    };
    auto singleText = [&](const char* sql, std::string& text) -> std::optional<OpenFailure> {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return error(sql);
        int step = sqlite3_step(st);
        std::optional<OpenFailure> failure;
        if (step == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
            // integrity_check reports one row per problem; a second row means "not ok".
            if (sqlite3_step(st) == SQLITE_ROW) text += " (and more)";
        } else if (step != SQLITE_DONE) {
            failure = error(sql);
        }
        sqlite3_finalize(st);
        return failure;
    };

    std::string text;
    if (auto f = singleText("PRAGMA integrity_check", text)) return f;
    if (text != "ok") return OpenFailure{SQLITE_CORRUPT, "integrity check: " + text};
    if (auto f = singleText(kJournalMode, text)) return f;
    // A file system without shared memory keeps the rollback journal: slower, still safe.
    if (text != kJournalName)
        Log::Warning("Prefs: {} keeps the {} journal; WAL is not available there", path.string(),
                     text);
    const char* sync =
        options.syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (sqlite3_exec(db, sync, nullptr, nullptr, nullptr) != SQLITE_OK) return error(sync);
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return error("schema");
    if (sqlite3_prepare_v3(db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &store->select_, nullptr) !=
        SQLITE_OK)
        return error("select");
    if (sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr) !=
        SQLITE_OK)
        return error("upsert");
    out = std::move(store);
    return std::nullopt;
}

fs::path SqlitePrefStore::AsidePath(const fs::path& path, const std::string& stamp) {
    std::string suffix = ".broken-";
    suffix += stamp;
    const fs::path base = WithSuffix(path, suffix.c_str());
    fs::path candidate = base;
    for (int n = 2; Files::Exists(candidate); ++n) {
        std::string counter = "-";
        counter += std::to_string(n);
        candidate = WithSuffix(base, counter.c_str());
    }
    return candidate;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const fs::path& path, Options options) {
    std::unique_ptr<SqlitePrefStore> store;
    std::optional<OpenFailure> failure = TryOpen(path, options, store);
    if (!failure) return store;
    // integrity_check lists every damaged page; the first lines tell enough.
    const std::string why = failure->reason.substr(0, 300);

    std::error_code ec;
    if (!fs::exists(path, ec)) {
        Log::Error("Prefs: cannot create the database {}: {}", path.string(), why);
        return nullptr;
    }
    // A database held by another process, or a machine short of memory or disk, says nothing
    // about the file: moving it aside would hide a player's progress for no reason.
    switch (failure->code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            Log::Error("Prefs: the database {} cannot be opened now: {}", path.string(), why);
            return nullptr;
        default:
            break;
    }
    const fs::path aside = AsidePath(path, UtcStamp());
    if (FileStatus moved = Files::Move(path, aside); !moved) {
        Log::Error("Prefs: the database {} cannot be used ({}) nor moved aside ({})", path.string(),
                   why, moved.error);
        return nullptr;
    }
    // The journal belongs to the broken file; the shared-memory index is rebuilt on open.
    const fs::path wal = WithSuffix(path, "-wal");
    if (Files::Exists(wal)) (void)Files::Move(wal, WithSuffix(aside, "-wal"));
    (void)Files::Delete(WithSuffix(path, "-shm"));
    Log::Error(
        "Prefs: the database {} cannot be used ({}); it was moved to {} and a fresh one "
        "was started",
        path.string(), why, aside.string());

    if (auto again = TryOpen(path, options, store)) {
        Log::Error("Prefs: cannot create a fresh database {}: {}", path.string(), again->reason);
        return nullptr;
    }
    return store;
}

void SqlitePrefStore::LogFailure(std::string_view what, std::string_view key) {
    Log::Error("Prefs: cannot {} \"{}\" in {}: {}", what, key, path_.string(), sqlite3_errmsg(db_));
}

bool SqlitePrefStore::Find(std::string_view key) {
    if (key.size() > kMaxTextBytes) return false;
    sqlite3_bind_text(select_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure("read", key);
    return false;
}

bool SqlitePrefStore::FindAs(std::string_view key, PrefType wanted) {
    if (!Find(key)) return false;
    const auto type = static_cast<PrefType>(sqlite3_column_int(select_, 0));
    if (type == wanted) return true;
    WarnWrongType(key, type, wanted);
    return false;
}

bool SqlitePrefStore::HasKey(std::string_view key) {
    Resetter reset(select_);
    return Find(key);
}

int32_t SqlitePrefStore::GetInt(std::string_view key, int32_t defaultValue) {
    Resetter reset(select_);
    if (!FindAs(key, PrefType::Int)) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(select_, 1);
    if (sqlite3_column_type(select_, 1) != SQLITE_INTEGER ||
        v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Log::Warning("Prefs: key \"{}\" holds a damaged int; reading the default", key);
        return defaultValue;
    }
    return static_cast<int32_t>(v);
}

float SqlitePrefStore::GetFloat(std::string_view key, float defaultValue) {
    Resetter reset(select_);
    if (!FindAs(key, PrefType::Float)) return defaultValue;
    switch (sqlite3_column_type(select_, 1)) {
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
        case SQLITE_FLOAT:
        case SQLITE_INTEGER: {
            double d = sqlite3_column_double(select_, 1);
            if (std::isinf(d) || std::fabs(d) <= std::numeric_limits<float>::max())
                return static_cast<float>(d);
            break;
        }
        default:
            break;
    }
    Log::Warning("Prefs: key \"{}\" holds a damaged float; reading the default", key);
    return defaultValue;
}

std::string SqlitePrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    Resetter reset(select_);
    if (!FindAs(key, PrefType::String)) return std::string(defaultValue);
    if (sqlite3_column_type(select_, 1) != SQLITE_TEXT) {
        Log::Warning("Prefs: key \"{}\" holds a damaged string; reading the default", key);
        return std::string(defaultValue);
    }
    const auto* p = static_cast<const char*>(sqlite3_column_blob(select_, 1));
    int n = sqlite3_column_bytes(select_, 1);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

void SqlitePrefStore::Store(std::string_view key, PrefType type, sqlite3_stmt* bound) {
    if (key.size() > kMaxTextBytes) {
        Log::Error("Prefs: a key of {} bytes is too long to store", key.size());
        return;
    }
    sqlite3_bind_text(bound, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(bound, 2, static_cast<int>(type));
    if (sqlite3_step(bound) != SQLITE_DONE) LogFailure("store", key);
}

void SqlitePrefStore::SetInt(std::string_view key, int32_t value) {
    Resetter reset(upsert_);
    sqlite3_bind_int(upsert_, 3, value);
    Store(key, PrefType::Int, upsert_);
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
    Resetter reset(upsert_);
    if (std::isnan(value))
        sqlite3_bind_null(upsert_, 3);
    else
        sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    Store(key, PrefType::Float, upsert_);
}

void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    Resetter reset(upsert_);
    if (value.size() > kMaxTextBytes) {
        Log::Error("Prefs: a value of {} bytes for \"{}\" is too long to store", value.size(), key);
        return;
    }
    sqlite3_bind_text(upsert_, 3, TextOf(value), static_cast<int>(value.size()), SQLITE_STATIC);
    Store(key, PrefType::String, upsert_);
}

std::vector<PrefEntry> SqlitePrefStore::Entries() {
    std::vector<std::pair<std::string, PrefType>> keys;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type FROM prefs ORDER BY key", -1, &list, nullptr) !=
        SQLITE_OK) {
        LogFailure("list", "*");
        return {};
    }
    int rc;
    while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(list, 0));
        const int n = sqlite3_column_bytes(list, 0);
        keys.emplace_back(k ? std::string(k, static_cast<size_t>(n)) : std::string(),
                          static_cast<PrefType>(sqlite3_column_int(list, 1)));
    }
    if (rc != SQLITE_DONE) LogFailure("list", "*");
    sqlite3_finalize(list);
    // Each value through its typed get, so that a damaged one reads as a get reads it.
    std::vector<PrefEntry> out;
    for (auto& [key, type] : keys) {
        PrefEntry e;
        e.type = type;
        switch (type) {
            case PrefType::Int:
                e.intValue = GetInt(key, 0);
                break;
            case PrefType::Float:
                e.floatValue = GetFloat(key, 0);
                break;
            case PrefType::String:
                e.stringValue = GetString(key, "");
                break;
            default:
                continue;  // a type this build does not know: not a value it could read either
        }
        e.key = std::move(key);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace platform
