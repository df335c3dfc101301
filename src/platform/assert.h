#pragma once
// Programmer errors: a broken invariant or a reference that content must provide.
// Debug builds and tests fail loudly; release logs and lets the caller skip the step.
#include "platform/log.h"

#include <cstdlib>
#include <string_view>

namespace platform::detail {
[[noreturn]] void AssertFail(const char* expr, const char* file, int line, std::string_view what);
}

#ifdef NDEBUG
#define LW_ASSERT(cond, what)                                                             \
    ((cond) ? true                                                                        \
            : (::platform::Log::Error("assertion failed: {} ({}:{}) {}", #cond, __FILE__, \
                                      __LINE__, (what)),                                  \
               false))
#else
#define LW_ASSERT(cond, what) \
    ((cond) ? true : (::platform::detail::AssertFail(#cond, __FILE__, __LINE__, (what)), false))
#endif
