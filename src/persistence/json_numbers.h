#pragma once
// Strict conversions between JSON numbers and the game's 32-bit fields. A value that does not
// fit its field is refused rather than truncated, wrapped or turned into infinity.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class JsonNumbers {
public:
    using Json = nlohmann::ordered_json;

    /// A whole number within 32 bits, written as an integer or as a float without a fraction
    /// ("3", "3.0", "3e0"); none for anything else.
    static std::optional<int32_t> ToInt32(const Json& value);
    /// A number in integer or fraction form whose value fits a finite float; none otherwise.
    static std::optional<float> ToFloat(const Json& value);
    /// A float as the shortest JSON number that reads back as the same float; null for NaN
    /// and the infinities, which JSON cannot hold.
    static Json FromFloat(float value);
    /// A short text of a value for log lines: a scalar cut after `maxChars`, a container
    /// by its kind and size.
    static std::string Excerpt(const Json& value, size_t maxChars = 48);
};
