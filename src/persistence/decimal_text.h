#pragma once
// Signed 64-bit integers as plain decimal text: the encoding of balances and prices in the
// preference store, which has no 64-bit integer of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DecimalText {
public:
    /// The integer that `text` spells in full: an optional '-', then one or more ASCII digits,
    /// and nothing else (no sign '+', no spaces); none when it does not or overflows 64 bits.
    [[nodiscard]] static std::optional<int64_t> Parse(std::string_view text);
    /// The integer's plain decimal text ("-42", "9223372036854775807").
    static std::string Format(int64_t value);
};
