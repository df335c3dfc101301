/*
 * Keeps one process-wide flag that decides whether a failed check ends the process or is only
 * logged; `Fail` ignores the flag and aborts regardless.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
#ifdef NDEBUG
bool g_fatal = false;
#else
bool g_fatal = true;
#endif
}  // namespace

bool Assert::fatal() {
    return g_fatal;
}

void Assert::SetFatal(bool fatal) {
    g_fatal = fatal;
}

void Assert::Fail(std::string_view message) {
    // The precision is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[fatal] %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    Log::Error(message);
    std::abort();
}

namespace detail {
void AssertFailed(const char* expr, const char* file, int line, std::string_view what) {
    const std::string message =
        fmt::format("assertion failed: {} ({}:{}) {}", expr, file, line, what);
    if (g_fatal) Assert::Fail(message);
    Log::Error(message);
}
}  // namespace detail

}  // namespace platform
