#pragma once
// Short texts for counters, prices and stat values: below one thousand the number is written
// whole; from one thousand up it is divided by the largest power of one thousand it reaches,
// written with at most one decimal and followed by a unit letter (1.5K, 12M, 3B).
//
// The overloads differ on purpose in their letters, their arithmetic and their trimming:
//   long   S Q T B M K  quotient in double          trims '0', '.', ','
//   float        B M K  truncated to int32, float   trims '0', '.'
//   int          B M K  quotient in float           trims '0', '.', ','
//   uint         B M K  quotient in double          trims '0', '.'
//   ulong  S A T B M K  quotient in double          no trimming (1.0K)
// Rounding is half away from zero, judged on the value's decimal digits (15 significant
// digits for a double, 7 for a float), so 1450 / 1000 counts as a half and gives 1.5K.
// The decimal separator is always '.', whatever the machine's locale; there is no grouping.
#include <concepts>
#include <cstdint>
#include <string>

namespace Vardo::Helpers {

class NumberExtensions {
public:
    NumberExtensions() = delete;

    /// 64-bit signed amounts (balances, card prices): S, Q, T, B, M, K.
    static std::string ToUnitString(std::int64_t o);
    /// Stat values and prices: truncated into the int32 range first, so 5e9 gives 2.1B.
    static std::string ToUnitString(float o);
    /// 32-bit signed values, divided in single precision.
    static std::string ToUnitString(int o);
    /// 32-bit unsigned values.
    static std::string ToUnitString(unsigned int o);
    /// 64-bit unsigned values: S, A, T, B, M, K, always with one decimal.
    static std::string ToUnitString(std::uint64_t o);

    /// `long` and `long long` are amounts in the 64-bit sense whatever their width on the
    /// target (`long` is 32 bits on 32-bit Android, Windows and WebAssembly): both take the
    /// 64-bit overloads, whichever of them `std::int64_t` happens to be.
    template <class T>
    requires(std::same_as<T, long> || std::same_as<T, long long>) &&
        (!std::same_as<T, std::int64_t>)static std::string ToUnitString(T o) {
        return ToUnitString(static_cast<std::int64_t>(o));
    }
    template <class T>
    requires(std::same_as<T, unsigned long> || std::same_as<T, unsigned long long>) &&
        (!std::same_as<T, std::uint64_t>)static std::string ToUnitString(T o) {
        return ToUnitString(static_cast<std::uint64_t>(o));
    }
};

}  // namespace Vardo::Helpers
