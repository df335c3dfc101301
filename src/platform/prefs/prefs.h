#pragma once
// The facade game code uses for preferences: static calls on the current store.
#include "platform/prefs/pref_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Static access to the current preference store. The engine binds its own store for its
/// lifetime; tools and fuzzers may bind one of their own. With nothing bound, values go to a
/// process-wide in-memory store (a warning is logged once).
class Prefs {
public:
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }

    /// The store in use.
    static PrefStore& Store();
    /// Makes `store` current (nullptr unbinds) and returns the one bound before, which the
    /// caller binds again when it is done. The caller keeps ownership.
    static PrefStore* Bind(PrefStore* store);
};

}  // namespace platform
