// Short unit-letter texts: bands, per-overload arithmetic, rounding, trimming.
#include "helpers/number_extensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

using Vardo::Helpers::NumberExtensions;

namespace {

template <class N>
struct Row {
    N value;
    const char* text;
};

template <class N>
void ExpectRows(std::initializer_list<Row<N>> rows) {
    for (const auto& r : rows)
        EXPECT_EQ(NumberExtensions::ToUnitString(r.value), r.text) << "value " << r.value;
}

TEST(ToUnitString, LongBandsRoundingAndTrimming) {
    ExpectRows<long>({
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {10000, "10K"},
        {999999, "1000K"},  // rounds up to the next band's value without changing band
        {1000000, "1M"},
        {2500000000, "2.5B"},
        {1000000000000, "1T"},
        {1000000000000000, "1Q"},
        {1000000000000000000, "1S"},
        {std::numeric_limits<long>::max(), "9.2S"},
        {-5000, "-5000"},
        {std::numeric_limits<long>::min(), "-9223372036854775808"},
        // halves go away from zero, judged on the decimal digits of the quotient
        {1250, "1.3K"},
        {1450, "1.5K"},
        {1150, "1.2K"},
        {1949, "1.9K"},
        {1950, "2K"},
        {100000, "100K"},
    });
}

TEST(ToUnitString, EverySpellingOfASixtyFourBitIntegerTakesTheSixtyFourBitOverload) {
    EXPECT_EQ(NumberExtensions::ToUnitString(2500000000LL), "2.5B");
    EXPECT_EQ(NumberExtensions::ToUnitString(std::int64_t{2500000000}), "2.5B");
    EXPECT_EQ(NumberExtensions::ToUnitString(-7L), "-7");
    EXPECT_EQ(NumberExtensions::ToUnitString(1000000000000000000ULL), "1.0S");
    EXPECT_EQ(NumberExtensions::ToUnitString(std::uint64_t{1500}), "1.5K");
    EXPECT_EQ(NumberExtensions::ToUnitString(1500UL), "1.5K");
}

TEST(ToUnitString, FloatBandsAndPlainRounding) {
    ExpectRows<float>({
        {999.4f, "999"},
        {999.5f, "1000"},  // a half, away from zero
        {999.6f, "1000"},  // still below the first threshold: no letter
        {1000.f, "1K"},
        {1234567.f, "1.2M"},
        {2.5e9f, "2.1B"},
        {0.f, "0"},
        {12.5f, "13"},
        {-12.5f, "-13"},
        {-0.4f, "0"},  // a value that rounds to zero carries no sign
        {-5000.f, "-5000"},
        {-1234567890.f, "-1234568000"},  // seven significant digits, no grouping
    });
}

TEST(ToUnitString, FloatTruncatesIntoTheInt32RangeBeforeDividing) {
    const float inf = std::numeric_limits<float>::infinity();
    ExpectRows<float>({
        {1999.9f, "2K"},         // 1999 / 1000 = 1.999, shown 2K
        {5e9f, "2.1B"},          // saturates at 2147483647
        {2147483648.f, "2.1B"},  // the first value past the int32 range
        {std::numeric_limits<float>::max(), "2.1B"},
        {inf, "-2.1B"},  // positive infinity falls to the int32 minimum
    });
}

TEST(ToUnitString, FloatNonFiniteBelowTheBandsUsesThePlainPattern) {
    EXPECT_EQ(NumberExtensions::ToUnitString(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberExtensions::ToUnitString(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(ToUnitString, IntDividesInSinglePrecision) {
    ExpectRows<int>({
        {999, "999"},
        {1000, "1K"},
        {999999, "1000K"},
        {1500000, "1.5M"},
        {2147483647, "2.1B"},
        {-2147483647 - 1, "-2147483648"},
    });
}

TEST(ToUnitString, UIntBands) {
    ExpectRows<unsigned int>({
        {999u, "999"},
        {1000u, "1K"},
        {1500u, "1.5K"},
        {4294967295u, "4.3B"},
    });
}

TEST(ToUnitString, ULongKeepsItsDecimalAndHasItsOwnLetters) {
    ExpectRows<unsigned long>({
        {999ul, "999"},
        {1000ul, "1.0K"},
        {1500ul, "1.5K"},
        {10000ul, "10.0K"},
        {1000000ul, "1.0M"},
        {1000000000000ul, "1.0T"},
        {1000000000000000ul, "1.0A"},
        {1000000000000000000ul, "1.0S"},
        {std::numeric_limits<unsigned long>::max(), "18.4S"},
    });
}

// A comma-decimal locale installed for the whole program must not reach these texts.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ToUnitString, DecimalSeparatorIsAlwaysAPoint) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const std::string longText = NumberExtensions::ToUnitString(1500L);
    const std::string floatText = NumberExtensions::ToUnitString(1234567.f);
    const std::string plain = NumberExtensions::ToUnitString(-1234567890.f);
    std::locale::global(previous);
    EXPECT_EQ(longText, "1.5K");
    EXPECT_EQ(floatText, "1.2M");
    EXPECT_EQ(plain, "-1234568000");
}

}  // namespace
