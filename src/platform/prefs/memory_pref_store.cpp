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

template <class T>
const T* MemoryPrefStore::Find(std::string_view key, PrefType wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    WarnWrongType(key, TypeOf(it->second), wanted);
    return nullptr;
}

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* v = Find<int32_t>(key, PrefType::Int);
    return v ? *v : defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key, PrefType::Float);
    return v ? *v : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key, PrefType::String);
    return v ? *v : std::string(defaultValue);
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

std::vector<PrefEntry> MemoryPrefStore::Entries() {
    std::vector<PrefEntry> out;
    for (const auto& [key, value] : values_) {
        PrefEntry e;
        e.key = key;
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            e.type = PrefType::Int;
            e.intValue = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e.type = PrefType::Float;
            e.floatValue = *f;
        } else {
            e.type = PrefType::String;
            e.stringValue = std::get<std::string>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace platform
