/*
 * Converts between signed 64-bit integers and decimal text, refusing any text that is not one
 * complete number.
 */
#include "persistence/decimal_text.h"

#include <charconv>
#include <system_error>

std::optional<int64_t> DecimalText::Parse(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first == last) return std::nullopt;
    // from_chars takes a leading '-' itself; a digit must follow it.
    const char* digits = (*first == '-') ? first + 1 : first;
    if (digits == last || *digits < '0' || *digits > '9') return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value, 10);
    // Both tests matter: "12x" converts without an error but stops before the x, while an
    // overflowing number reports one.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

std::string DecimalText::Format(int64_t value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}
