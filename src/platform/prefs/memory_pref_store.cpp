#include "platform/prefs/memory_pref_store.h"

namespace platform {

namespace {
PrefType TypeOf(const MemoryPrefStore::Value& v) {
    return static_cast<PrefType>(v.index());
}
}  // namespace

bool MemoryPrefStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    WarnWrongType(key, TypeOf(it->second), PrefType::Int);
    return defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    WarnWrongType(key, TypeOf(it->second), PrefType::Float);
    return defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    WarnWrongType(key, TypeOf(it->second), PrefType::String);
    return std::string(defaultValue);
}

void MemoryPrefStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

}  // namespace platform
