#pragma once
// The preference store: 32-bit int, float and string values under string keys.
#include <cstdint>
#include <string>
#include <string_view>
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

/// A string-keyed store of typed values. Each key holds one value of one type; a set with
/// another type replaces it. A get of a key that holds another type returns the default and
/// logs a warning, so a wrongly typed value never spreads. Main thread only.
class PrefStore {
public:
    virtual ~PrefStore() = default;

    /// True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    /// Stores the value at once (a store that outlives the process has it durable on return
    /// against a crash of the process).
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// Where the values live, for log lines.
    virtual std::string Describe() const = 0;
    /// Every key with its value, in key order (a value that reads as damaged gives the type's
    /// default, as a get would).
    virtual std::vector<PrefEntry> Entries() = 0;

protected:
    /// The warning for a get whose key holds another type.
    static void WarnWrongType(std::string_view key, PrefType stored, PrefType wanted);
};

}  // namespace platform
