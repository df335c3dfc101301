// The main of every test executable: GoogleTest with the log guard. Log lines are not printed
// as they come; the guard prints a failed test's captured lines after its failures.
#include "platform/log.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::Log::SetQuiet(true);
    testing_support::InstallLogGuard();
    return RUN_ALL_TESTS();
}
