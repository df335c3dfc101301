#pragma once
// The preference store: 32-bit int, float and string values under string keys, written in
// commits that land whole or not at all, together with the files staged beside them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// The type a preference value was stored with.
enum class PrefType { Int = 0, Float = 1, String = 2 };

/// Name of a type for log lines ("int", "float", "string").
const char* PrefTypeName(PrefType type);

/// One stored value with its key, as a copy of a store holds it (a replay's starting state).
struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    bool operator==(const PrefEntry&) const = default;
};

/// One stored value; the variant's index is its PrefType.
using PrefValue = std::variant<int32_t, float, std::string>;

inline PrefType TypeOf(const PrefValue& value) {
    return static_cast<PrefType>(value.index());
}

/// Why the last commit did not land.
struct SaveProblem {
    /// What failed and why, for the log.
    std::string detail;
    /// The file system is out of space (or over a quota).
    bool diskFull = false;
};

/// The steps of a commit, in order; a test's fault hook can make any of them fail.
enum class CommitStep {
    WriteFile,    // a staged file's new content is written beside the file
    StoreValues,  // the values (and the record of the staged files) are committed
    PublishFile,  // a committed file's new content takes the file's place
};

/// A string-keyed store of typed values. Each key holds one value of one type; a set with
/// another type replaces it. A get of a key that holds another type returns the default and
/// logs a warning, so a wrongly typed value never spreads. Main thread only.
///
/// Writes go out in commits. Outside a transaction every set is its own commit; inside one
/// (Begin ... End, nesting) the values and the staged files of the whole transaction are
/// committed together by the outermost End. A commit that fails (a full disk) leaves the
/// stored state as it was: its values and files wait in memory, reads see them, and the next
/// commit carries them along, so saving resumes by itself once writing works again. The first
/// failure of such an episode logs one error and the first commit that lands after it one
/// line; failures in between are silent.
class PrefStore {
public:
    using Path = std::filesystem::path;
    /// Asked before each step of a commit; true makes that step fail as a full disk would.
    using FaultHook = std::function<bool(CommitStep)>;

    virtual ~PrefStore() = default;

    /// True when the key holds a value of any type.
    bool HasKey(std::string_view key);
    int32_t GetInt(std::string_view key, int32_t defaultValue);
    float GetFloat(std::string_view key, float defaultValue);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    /// Stores the value: at once outside a transaction (durable on return against a crash of
    /// the process when the commit lands), else with the transaction.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// Opens a transaction; transactions nest and only the outermost End commits.
    void Begin();
    /// Closes the innermost transaction. The outermost commits: true when it landed (or was
    /// left open by an outer transaction).
    bool End();
    bool inTransaction() const { return depth_ > 0; }

    /// Stages a new content for the file at `path` (none removes the file), written with the
    /// next commit and as one with its values: after a crash at any point the file and the
    /// values are both as before or both as after. Outside a transaction it commits at once.
    /// True when the file is written (or waits for the open transaction).
    bool StageFile(const Path& path, std::optional<std::string> content);
    /// The content this process holds for a staged file that is not in place yet (a commit
    /// failed, or the transaction is open): the outer optional is empty when the file on disk
    /// is current; the inner one is empty for a staged removal.
    std::optional<std::optional<std::string>> StagedFile(const Path& path) const;

    /// Commits whatever waits; true when nothing waits afterwards.
    bool Flush();
    /// Set from a failed commit until one lands.
    const std::optional<SaveProblem>& saveProblem() const { return problem_; }

    /// Where the values live, for log lines.
    virtual std::string Describe() const = 0;
    /// Every key with its value as a get reads it (a value still waiting for its commit
    /// included), in key order; a value that reads as damaged gives the type's default, as a
    /// get would.
    std::vector<PrefEntry> Entries();

    /// For tests: consulted before each commit step (none: every step runs).
    void SetFaultHook(FaultHook hook) { hook_ = std::move(hook); }

protected:
    using ValueMap = std::map<std::string, PrefValue, std::less<>>;
    struct StagedChange {
        std::optional<std::string> content;  // none: remove the file
        bool committed = false;  // the commit holding it landed; the file is not in place yet
    };
    using FileMap = std::map<Path, StagedChange>;
    struct CommitOutcome {
        /// The values and the not yet committed files landed.
        bool committed = false;
        /// Set when anything failed: the commit, or putting a committed file in place.
        std::optional<SaveProblem> problem;
    };

    /// The committed value of `key`; none when absent or unreadable (after a warning).
    virtual std::optional<PrefValue> ReadCommitted(std::string_view key) = 0;
    virtual bool HasCommitted(std::string_view key) = 0;
    /// Every committed key with the type it is stored under, in key order.
    virtual std::vector<std::pair<std::string, PrefType>> CommittedKeys() = 0;
    /// Writes `values` and every file of `files` not yet committed as one commit, then puts
    /// the committed files in place, erasing each from `files` once it is (a file that cannot
    /// be is left marked committed, to be put in place by a later commit or the next open).
    virtual CommitOutcome WriteCommit(const ValueMap& values, FileMap& files) = 0;

    /// True (the step is to fail) when the test hook says so.
    bool Faulted(CommitStep step) const { return hook_ && hook_(step); }
    /// The warning for a get whose key holds another type.
    static void WarnWrongType(std::string_view key, PrefType stored, PrefType wanted);

private:
    template <class T>
    std::optional<T> Lookup(std::string_view key, PrefType wanted);
    void Put(std::string_view key, PrefValue value);

    ValueMap pending_;
    FileMap files_;
    int depth_ = 0;
    std::optional<SaveProblem> problem_;
    FaultHook hook_;
};

/// A transaction on the bound store for the life of the scope (see PrefStore::Begin). Never
/// spans a co_await: the values of one moment belong together.
class PrefsTransaction {
public:
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

private:
    PrefStore& store_;
};

}  // namespace platform
