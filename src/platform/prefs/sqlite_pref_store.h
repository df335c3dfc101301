#pragma once
#include "platform/prefs/pref_store.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// A preference store in an SQLite database file (WAL journal). Every statement is prepared
/// once and takes its key and value as bound parameters. Each set is its own transaction: on
/// return it survives a crash of the process; with `syncEveryCommit` it also survives a
/// power loss, at the price of a sync of the journal per set.
class SqlitePrefStore final : public PrefStore {
public:
    struct Options {
        /// PRAGMA synchronous=FULL instead of NORMAL.
        bool syncEveryCommit = false;
    };

    /// Opens or creates the database. A file that cannot be opened or fails
    /// PRAGMA integrity_check is moved aside under a name with the time (its journal with it),
    /// a fresh database is started, and the error log names both paths. None (after an error
    /// log) when not even a fresh database can be made there, or when the failure lies with
    /// the machine rather than the file (locked elsewhere, out of memory or disk, I/O error).
    [[nodiscard]] static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& path,
                                                               Options options);
    [[nodiscard]] static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& path) {
        return Open(path, Options{});
    }
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    bool HasKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string Describe() const override { return path_.string(); }
    std::vector<PrefEntry> Entries() override;

    const std::filesystem::path& path() const { return path_; }
    /// The name a broken database at `path` is moved to, for a time given as
    /// "YYYYMMDD-HHMMSS" (a counter is added when that name is taken).
    static std::filesystem::path AsidePath(const std::filesystem::path& path,
                                           const std::string& stamp);

private:
    struct OpenFailure {
        int code;  // the SQLite result code
        std::string reason;
    };
    SqlitePrefStore(std::filesystem::path path, sqlite3* db);
    [[nodiscard]] static std::optional<OpenFailure> TryOpen(const std::filesystem::path& path,
                                                            Options options,
                                                            std::unique_ptr<SqlitePrefStore>& out);
    /// Steps the lookup for `key`; true with the row ready when the key exists.
    bool Find(std::string_view key);
    /// Find, and true only when the row holds a `wanted` value (a warning when it holds another).
    bool FindAs(std::string_view key, PrefType wanted);
    void Store(std::string_view key, PrefType type, sqlite3_stmt* bound);
    void LogFailure(std::string_view what, std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
