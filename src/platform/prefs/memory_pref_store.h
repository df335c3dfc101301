#pragma once
#include "platform/prefs/pref_store.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// A preference store that lives in memory only: for tests, tools, and the fallback when no
/// database can be opened.
class MemoryPrefStore final : public PrefStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    bool HasKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string Describe() const override { return "memory"; }
    std::vector<PrefEntry> Entries() override;

    /// Every key with its value, in key order (for tests and tools).
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    void Clear() { values_.clear(); }

private:
    /// The value under `key` when it holds a T; null when absent, or with a warning when it
    /// holds another type.
    template <class T>
    const T* Find(std::string_view key, PrefType wanted) const;
    void Put(std::string_view key, Value value);
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
