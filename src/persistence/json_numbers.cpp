#include "persistence/json_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

std::optional<int32_t> JsonNumbers::ToInt32(const Json& value) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (value.is_number_integer()) {
        int64_t i = value.get<int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The range test comes first: converting an out-of-range double is undefined.
        if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) return std::nullopt;
        if (std::trunc(d) != d) return std::nullopt;
        return static_cast<int32_t>(d);
    }
    return std::nullopt;
}

std::optional<float> JsonNumbers::ToFloat(const Json& value) {
    if (value.is_number_unsigned()) return static_cast<float>(value.get<uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<int64_t>());
    if (value.is_number_float()) {
        // Doubles just above the largest float still round to it; beyond that lies infinity.
        float f = static_cast<float>(value.get<double>());
        if (!std::isfinite(f)) return std::nullopt;
        return f;
    }
    return std::nullopt;
}

JsonNumbers::Json JsonNumbers::FromFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double d = static_cast<double>(value);
    if (ec == std::errc()) {
        double shortest = 0;
        auto parsed = std::from_chars(buf, end, shortest);
        // Decimal to double to float may round twice; keep the exact value when it would.
        if (parsed.ec == std::errc() && static_cast<float>(shortest) == value) d = shortest;
    }
    return Json(d);
}

std::string JsonNumbers::Excerpt(const Json& value, size_t maxChars) {
    // Containers are described, not dumped: dumping recurses once per level, and a damaged
    // file may nest as deep as its size allows.
    if (value.is_array()) return "an array of " + std::to_string(value.size()) + " elements";
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " keys";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxChars) {
        text.resize(maxChars);
        text += "...";
    }
    return text;
}
