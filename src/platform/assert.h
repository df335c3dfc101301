#pragma once
// Programmer errors: a broken invariant or a reference that content must provide.
//
//     if (!LW_ASSERT(noise != nullptr, "CameraShake on 'Cam': no noise stage")) return;
//
// A failed check logs an error naming the condition, the place and `what`, and evaluates to
// false so that the caller skips the step. Debug builds then stop the process (fatal mode);
// release builds go on. Tests switch fatal mode off: the logged error fails the test unless the
// test declares it, and the test can then check that the step was skipped.
#include "platform/log.h"

#include <string_view>

namespace platform {

class Assert {
public:
    /// Whether a failed LW_ASSERT stops the process after logging; on in debug builds.
    static bool fatal();
    static void SetFatal(bool fatal);

    /// Prints `message` to stderr (whatever the log's print settings), logs it and aborts: for
    /// misuse that cannot be skipped, such as reading through a dead handle.
    [[noreturn]] static void Fail(std::string_view message);
};

namespace detail {
void AssertFailed(const char* expr, const char* file, int line, std::string_view what);
}

}  // namespace platform

#define LW_ASSERT(cond, what) \
    ((cond) ? true : (::platform::detail::AssertFailed(#cond, __FILE__, __LINE__, (what)), false))
