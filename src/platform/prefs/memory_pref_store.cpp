/*
 * Holds committed values in a map and, at a commit, writes the staged files to disk before taking
 * over the values. A failure returns early with the values untouched, so the base class keeps them
 * for the next commit.
 */
#include "platform/prefs/memory_pref_store.h"

#include "platform/files/files.h"

namespace platform {

std::optional<PrefValue> MemoryPrefStore::ReadCommitted(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefStore::HasCommitted(std::string_view key) {
    return values_.find(key) != values_.end();
}

PrefStore::CommitOutcome MemoryPrefStore::WriteCommit(const ValueMap& values, FileMap& files) {
    CommitOutcome out;
    if (Faulted(CommitStep::StoreValues)) {
        out.problem = SaveProblem{"the values could not be stored (injected fault)", true};
        return out;
    }
    for (auto it = files.begin(); it != files.end();) {
        if (Faulted(CommitStep::WriteFile)) {
            out.problem =
                SaveProblem{"cannot write " + it->first.string() + " (injected fault)", true};
            return out;
        }
        FileStatus done = it->second.content ? Files::WriteAtomic(it->first, *it->second.content)
                                             : Files::Delete(it->first);
        if (!done) {
            out.problem = SaveProblem{done.error, Files::IsDiskFull(done.code)};
            return out;
        }
        // Written files leave the map at once, so a retry does not repeat them: if the second of
        // three fails, the first is on disk and two remain.
        it = files.erase(it);
    }
    // Reached only when every staged file was written or removed.
    for (const auto& [key, value] : values) values_.insert_or_assign(key, value);
    out.committed = true;
    return out;
}

std::vector<std::pair<std::string, PrefType>> MemoryPrefStore::CommittedKeys() {
    std::vector<std::pair<std::string, PrefType>> out;
    for (const auto& [key, value] : values_) out.emplace_back(key, TypeOf(value));
    return out;
}

}  // namespace platform
