#pragma once
// Counter arithmetic that stops at the ends of the range instead of wrapping: counters read
// from the preference store may hold any value, the largest included.
#include <cstdint>
#include <limits>

namespace Vardo::Helpers {

/// a + b, held at the smallest or largest 32-bit value when the sum lies beyond it.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace Vardo::Helpers
