// The main of every test executable: GoogleTest with the log guard. Log lines are not printed
// as they come; the guard prints a failed test's captured lines after its failures. A failed
// assertion logs and lets the caller skip the step, as in release builds: the logged error fails
// the test unless the test declares it.
#include "platform/assert.h"
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::Log::SetQuiet(true);
    platform::Assert::SetFatal(false);
    testing_support::InstallLogGuard();
    return RUN_ALL_TESTS();
}
