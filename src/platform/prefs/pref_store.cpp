/*
 * Keeps changed values and staged files in memory until a commit, and answers reads from them
 * before asking the derived store. A set or a staged file ends in Flush unless a transaction is
 * open, in which case the outermost End flushes. Flush hands both maps to WriteCommit and drops
 * the values only once they have landed, so a failed commit is retried with the next one.
 */
#include "platform/prefs/pref_store.h"

#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace platform {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

void PrefStore::WarnWrongType(std::string_view key, PrefType stored, PrefType wanted) {
    Log::Warning("Prefs: key \"{}\" holds a {}, not a {}; reading the default", key,
                 PrefTypeName(stored), PrefTypeName(wanted));
}

template <class T>
std::optional<T> PrefStore::Lookup(std::string_view key, PrefType wanted) {
    // Declared out here so that `value` can still point into it after the branch.
    std::optional<PrefValue> committed;
    const PrefValue* value = nullptr;
    if (auto it = pending_.find(key); it != pending_.end()) {
        value = &it->second;
    } else {
        committed = ReadCommitted(key);
        if (!committed) return std::nullopt;
        value = &*committed;
    }
    if (const T* v = std::get_if<T>(value)) return *v;
    WarnWrongType(key, TypeOf(*value), wanted);
    return std::nullopt;
}

std::vector<PrefEntry> PrefStore::Entries() {
    std::map<std::string, PrefType, std::less<>> keys;
    // Committed keys first, waiting ones over them: a key stored as an int and now waiting as a
    // string is listed once, as a string.
    for (auto& [key, type] : CommittedKeys()) keys.insert_or_assign(std::move(key), type);
    for (const auto& [key, value] : pending_) keys.insert_or_assign(key, TypeOf(value));
    // Each value through its typed get, so that a damaged one reads as a get reads it.
    std::vector<PrefEntry> out;
    for (const auto& [key, type] : keys) {
        PrefEntry e;
        e.key = key;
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
        out.push_back(std::move(e));
    }
    return out;
}

bool PrefStore::HasKey(std::string_view key) {
    return pending_.find(key) != pending_.end() || HasCommitted(key);
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) {
    return Lookup<int32_t>(key, PrefType::Int).value_or(defaultValue);
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) {
    return Lookup<float>(key, PrefType::Float).value_or(defaultValue);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    if (std::optional<std::string> v = Lookup<std::string>(key, PrefType::String))
        return std::move(*v);
    return std::string(defaultValue);
}

void PrefStore::Put(std::string_view key, PrefValue value) {
    if (auto it = pending_.find(key); it != pending_.end())
        it->second = std::move(value);
    else
        pending_.emplace(std::string(key), std::move(value));
    if (depth_ == 0) Flush();
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void PrefStore::Begin() {
    ++depth_;
}

bool PrefStore::End() {
    if (depth_ == 0) {
        Log::Warning("Prefs: a transaction was ended that was never begun");
        return Flush();
    }
    // An inner End reports success without writing; only a depth of 0 goes on to the flush.
    if (--depth_ > 0) return true;
    return Flush();
}

bool PrefStore::StageFile(const Path& path, std::optional<std::string> content) {
    // A new content replaces an older one that never reached its place, committed or not.
    files_[path] = StagedChange{std::move(content), false};
    return depth_ > 0 || Flush();
}

std::optional<std::optional<std::string>> PrefStore::StagedFile(const Path& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second.content;
}

bool PrefStore::Flush() {
    // Refuses inside a transaction, so a half-made group of values is not written.
    if (depth_ > 0) return false;
    if (pending_.empty() && files_.empty()) return true;
    Files::NoteChange();
    CommitOutcome outcome = WriteCommit(pending_, files_);
    // Separate from the problem check, because a commit can land while moving a file into place
    // fails; then the values are done, and the files WriteCommit left in files_ go on waiting.
    if (outcome.committed) pending_.clear();
    if (outcome.problem) {
        // problem_ still holds the earlier failure here, so only the first of a row is logged; it
        // is replaced afterwards.
        if (!problem_)
            Log::Error(
                "Prefs: saving failed: {}. Progress is kept in memory and saved as soon as "
                "writing works again",
                outcome.problem->detail);
        problem_ = std::move(outcome.problem);
        return false;
    }
    if (problem_) {
        Log::Info("Prefs: saving works again; {} is up to date", Describe());
        problem_.reset();
    }
    return true;
}

// Keeps the store it began on, so the End reaches the same one even if Prefs::Bind changes the
// current store meanwhile; that store must outlive this object.
PrefsTransaction::PrefsTransaction() : store_(Prefs::Store()) {
    store_.Begin();
}

// The result of End is dropped; a failed commit shows in saveProblem().
PrefsTransaction::~PrefsTransaction() {
    store_.End();
}

}  // namespace platform
