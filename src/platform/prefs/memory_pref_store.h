#pragma once
#include "platform/prefs/pref_store.h"

#include <map>
#include <string>

namespace platform {

/// A preference store that lives in memory only: for tests, tools, and the engine when it has
/// no data folder. Staged files are written straight to disk at the commit (there is no
/// journal to make them one with the values).
class MemoryPrefStore final : public PrefStore {
public:
    using Value = PrefValue;

    std::string Describe() const override { return "memory"; }

    /// Every committed key with its value, in key order (for tests and tools).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    void Clear() { values_.clear(); }

protected:
    std::optional<PrefValue> ReadCommitted(std::string_view key) override;
    bool HasCommitted(std::string_view key) override;
    std::vector<std::pair<std::string, PrefType>> CommittedKeys() override;
    CommitOutcome WriteCommit(const ValueMap& values, FileMap& files) override;

private:
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
