#include "platform/assert.h"

#include <cstdio>

namespace platform::detail {
void AssertFail(const char* expr, const char* file, int line, std::string_view what) {
    Log::Error("assertion failed: {} ({}:{}) {}", expr, file, line, what);
    std::fflush(stderr);
    std::abort();
}
}  // namespace platform::detail
