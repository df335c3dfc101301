#pragma once
#include "platform/files/files.h"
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
/// once and takes its key and value as bound parameters. A commit is one SQLite transaction:
/// on return it survives a crash of the process; with `syncEveryCommit` it also survives a
/// power loss, at the price of a sync of the journal per commit.
///
/// Staged files take part in the commit in two phases: the new content is first written and
/// synced beside the file (name + ".next"), the commit then records the file's name with a
/// hash of that content, and only after the commit does the new content take the file's
/// place. Opening the store completes a file whose commit landed but whose move did not.
class SqlitePrefStore final : public PrefStore {
public:
    struct Options {
        /// PRAGMA synchronous=FULL instead of NORMAL.
        bool syncEveryCommit = false;
    };

    /// Why a database could not be opened.
    struct OpenError {
        std::string reason;
        /// The file is sound but cannot be used now (permissions, file descriptors, a lock,
        /// I/O, a link in its place): it was left where it was.
        bool fileKept = true;
    };
    struct OpenResult {
        std::unique_ptr<SqlitePrefStore> store;
        std::optional<OpenError> error;  // set when there is no store
    };

    /// Opens or creates the database. A file that opened and is broken (not a database, a
    /// failed PRAGMA integrity_check, a table of another shape) is moved aside under a name
    /// with the time (its journal with it), a fresh database is started, and the error log
    /// names both paths. Any other failure leaves the file alone and gives no store, with the
    /// reason (and one error line).
    [[nodiscard]] static OpenResult TryOpen(const std::filesystem::path& path, Options options);
    [[nodiscard]] static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& path,
                                                               Options options) {
        return std::move(TryOpen(path, options).store);
    }
    [[nodiscard]] static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& path) {
        return Open(path, Options{});
    }
    /// Commits what still waits, then closes.
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    std::string Describe() const override { return path_.string(); }

    const std::filesystem::path& path() const { return path_; }
    /// The name a broken database at `path` is moved to, for a time given as
    /// "YYYYMMDD-HHMMSS" (a counter is added when that name is taken).
    static std::filesystem::path AsidePath(const std::filesystem::path& path,
                                           const std::string& stamp);
    /// Where a staged file's new content waits for its commit.
    static std::filesystem::path NextPath(const std::filesystem::path& file);

protected:
    std::optional<PrefValue> ReadCommitted(std::string_view key) override;
    bool HasCommitted(std::string_view key) override;
    std::vector<std::pair<std::string, PrefType>> CommittedKeys() override;
    CommitOutcome WriteCommit(const ValueMap& values, FileMap& files) override;

private:
    struct Failure {
        int code;  // the SQLite result code
        std::string reason;
    };
    SqlitePrefStore(std::filesystem::path path, sqlite3* db);
    [[nodiscard]] static std::optional<Failure> Connect(const std::filesystem::path& path,
                                                        Options options,
                                                        std::unique_ptr<SqlitePrefStore>& out);
    /// Completes the staged files whose commit landed before the last process ended.
    void CompleteStagedFiles();
    /// Puts the committed content (hash) of `file` in its place when it waits beside it, or
    /// carries out a committed removal; none when there was nothing to do.
    static std::optional<FileStatus> PlaceCommitted(const std::filesystem::path& file, bool removed,
                                                    int64_t hash);
    /// PlaceCommitted for the record of `file`, when it has one.
    std::optional<FileStatus> PlaceOlderCommit(const std::filesystem::path& file);
    /// Steps the lookup for `key`; true with the row ready when the key exists.
    bool Find(std::string_view key);
    /// Steps a statement without results (and resets it); true when it ran to its end.
    static bool Run(sqlite3_stmt* statement);
    /// The name a staged file is recorded under: relative to the database's folder when it
    /// lies inside it.
    std::string RecordedName(const std::filesystem::path& file) const;
    SaveProblem Problem(std::string_view what) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* stage_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace platform
