/*
 * Formats numbers as short texts: each ToUnitString overload walks its bands from the largest
 * threshold down, divides by the first one reached and gives the quotient to WithUnit, which
 * rounds it through AppendFixed, trims it if asked and adds the letter. Values under the lowest
 * band, negative ones included, are written whole without a letter. Rounding works on decimal
 * digits rather than on the binary value, so ties follow the number as a reader sees it.
 */
#include "helpers/number_extensions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vardo::Helpers {

namespace {

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// Writes x with `decimals` places (no digit grouping, '.' as separator). The value is first
// rounded to `significant` significant digits, then to the places, half away from zero on
// those digits; a result of zero carries no sign.
void AppendFixed(std::string& out, double x, int significant, int decimals) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::isinf(x)) {
        out += x < 0 ? "-Infinity" : "Infinity";
        return;
    }

    // Leading digits of |x| and the position of the decimal point after `intDigits` of them.
    std::array<char, 48> digits{};
    int count = 0;
    int intDigits = 1;
    if (x != 0) {
        std::array<char, 64> buf{};
        // Scientific form has one digit before the point, so significant - 1 places give the
        // wanted total. This first rounding turns a quotient stored just under 1.45 into
        // 1.45000..., so the next step sees the tie.
        auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                 std::chars_format::scientific, significant - 1);
        const char* p = buf.data();
        for (; p < res.ptr && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits[count++] = *p;
        int exponent = 0;
        if (p < res.ptr) {
            ++p;  // 'e'
            if (p < res.ptr && *p == '+') ++p;
            std::from_chars(p, res.ptr, exponent);
        }
        // 1450 has exponent 3 and so four whole digits; 0.05 has exponent -2, which gives -1 and
        // means one zero between the point and the first digit.
        intDigits = exponent + 1;
    }

    const int keep = intDigits + decimals;  // digits that survive the rounding
    // Here even the first digit is too far right to affect the rounding: 0.04 with no decimals has
    // keep -1 and becomes 0.
    if (keep < 0) {
        count = 0;
    } else if (keep < count) {
        const bool up = digits[keep] >= '5';
        count = keep;
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9') digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                // Every kept digit was 9 and is now 0, so a leading 1 goes in front: 9.96 to one
                // place keeps 99, becomes 00, then 100 with two whole digits, and prints 10.0.
                for (int k = count; k > 0; --k) digits[k] = digits[k - 1];
                digits[0] = '1';
                ++count;
                ++intDigits;
            }
        }
    }

    // Places outside the kept digits read as 0, which pads the text; zero itself has no digits and
    // prints 0.0 at one place.
    auto digitAt = [&](int index) { return index >= 0 && index < count ? digits[index] : '0'; };
    bool nonZero = false;
    for (int i = 0; i < count; ++i) nonZero |= digits[i] != '0';
    // The sign is decided after rounding, so -0.4 with no decimals prints 0 rather than -0.
    if (x < 0 && nonZero) out += '-';
    if (intDigits <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < intDigits; ++i) out += digitAt(i);
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += digitAt(intDigits + i);
    }
}

void TrimEnd(std::string& s, char c) {
    while (!s.empty() && s.back() == c) s.pop_back();
}

// "0", then ".", and for some overloads ",": a whole quotient loses its decimal.
void Trim(std::string& s, bool comma) {
    // Zeros go first and stop at the point, which protects those of the whole part: 10.0 becomes
    // "10." and then "10". This relies on WithUnit having asked for one decimal.
    TrimEnd(s, '0');
    TrimEnd(s, '.');
    if (comma) TrimEnd(s, ',');
}

std::string WithUnit(double quotient, int significant, char letter, bool trim, bool comma) {
    std::string s;
    s.reserve(12);
    // The band is already chosen when the quotient is rounded, so 999999 in the K band comes out
    // as 1000K.
    AppendFixed(s, quotient, significant, 1);
    if (trim) Trim(s, comma);
    s += letter;
    return s;
}

template <class I>
struct Band {
    I threshold;
    char letter;
};

// Saturating truncation toward zero into the int32 range; +infinity falls to the minimum.
int32_t TruncateToInt32(float o) {
    if (std::isinf(o)) return std::numeric_limits<int32_t>::min();
    // 2^31 is exact as a float but 2^31 - 1 is not, so the upper bound is tested with >= before
    // the cast.
    if (o >= 2147483648.f) return std::numeric_limits<int32_t>::max();
    if (o < -2147483648.f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(o);
}

}  // namespace

std::string NumberExtensions::ToUnitString(std::int64_t o) {
    static constexpr Band<std::int64_t> kBands[] = {
        {INT64_C(1000000000000000000), 'S'},
        {INT64_C(1000000000000000), 'Q'},
        {INT64_C(1000000000000), 'T'},
        {INT64_C(1000000000), 'B'},
        {INT64_C(1000000), 'M'},
        {INT64_C(1000), 'K'},
    };
    // The order must stay descending, since the first threshold reached wins.
    for (const auto& b : kBands)
        if (o >= b.threshold)
            return WithUnit(static_cast<double>(o) / static_cast<double>(b.threshold),
                            kDoubleDigits, b.letter, true, true);
    return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(float o) {
    static constexpr Band<float> kBands[] = {{1e9f, 'B'}, {1e6f, 'M'}, {1e3f, 'K'}};
    for (const auto& b : kBands) {
        if (o >= b.threshold) {
            const float q = static_cast<float>(TruncateToInt32(o)) / b.threshold;
            return WithUnit(q, kFloatDigits, b.letter, true, false);
        }
    }
    // NaN and negative values fail each threshold test and arrive here; -1500 prints in full, and
    // 999.6 rounds to 1000 without a letter.
    std::string s;
    AppendFixed(s, o, kFloatDigits, 0);
    return s;
}

std::string NumberExtensions::ToUnitString(int o) {
    static constexpr Band<int> kBands[] = {{1000000000, 'B'}, {1000000, 'M'}, {1000, 'K'}};
    for (const auto& b : kBands) {
        if (o >= b.threshold) {
            const float q = static_cast<float>(o) / static_cast<float>(b.threshold);
            return WithUnit(q, kFloatDigits, b.letter, true, true);
        }
    }
    return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(unsigned int o) {
    static constexpr Band<unsigned int> kBands[] = {
        {1000000000u, 'B'}, {1000000u, 'M'}, {1000u, 'K'}};
    for (const auto& b : kBands)
        if (o >= b.threshold)
            return WithUnit(static_cast<double>(o) / static_cast<double>(b.threshold),
                            kDoubleDigits, b.letter, true, false);
    return std::to_string(o);
}

std::string NumberExtensions::ToUnitString(std::uint64_t o) {
    // 'S' for 1e18 and more, as in the signed overload; 'A' for 1e15 is this overload's own.
    static constexpr Band<std::uint64_t> kBands[] = {
        {UINT64_C(1000000000000000000), 'S'},
        {UINT64_C(1000000000000000), 'A'},
        {UINT64_C(1000000000000), 'T'},
        {UINT64_C(1000000000), 'B'},
        {UINT64_C(1000000), 'M'},
        {UINT64_C(1000), 'K'},
    };
    // Trimming is off here, so 2000 gives 2.0K where the signed overload gives 2K.
    for (const auto& b : kBands)
        if (o >= b.threshold)
            return WithUnit(static_cast<double>(o) / static_cast<double>(b.threshold),
                            kDoubleDigits, b.letter, false, false);
    return std::to_string(o);
}

}  // namespace Vardo::Helpers
