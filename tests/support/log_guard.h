#pragma once
// Every test runs under a log guard: an error or a warning the test did not declare fails it,
// and a test that fails prints the log lines it captured. A test declares the lines it provokes
// on purpose, anywhere in its body (or its fixture), before it ends:
//
//     ExpectError("no spawn point");   // logged at least once, or the test fails
//     AllowWarning("no navmesh");      // may be logged, need not be (timing, a table row)
//
// A declaration covers every line of its level that contains the text. Info lines are free.
#include "platform/log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// The running test logs at least one error containing `text`; such errors are expected.
void ExpectError(std::string_view text);
/// The running test logs at least one warning containing `text`; such warnings are expected.
void ExpectWarning(std::string_view text);
/// Errors containing `text` do not fail the running test; none need be logged.
void AllowError(std::string_view text);
/// Warnings containing `text` do not fail the running test; none need be logged.
void AllowWarning(std::string_view text);

/// Registers the guard with GoogleTest; the test main calls it once, after InitGoogleTest.
void InstallLogGuard();

namespace detail {

struct LogDeclaration {
    platform::LogLevel level;
    std::string text;
    bool required;  // ExpectError/ExpectWarning: at least one line must match
};

struct LogVerdict {
    /// Errors and warnings no declaration covers, each distinct line once, in log order.
    std::vector<platform::LogLine> undeclared;
    /// Required declarations that no line matched.
    std::vector<LogDeclaration> missing;
};

/// The guard's judgement of a test's captured lines against its declarations.
LogVerdict Judge(const std::vector<platform::LogLine>& lines,
                 const std::vector<LogDeclaration>& declared);

/// The failure text for an undeclared line: the line, and the declaration to paste.
std::string UndeclaredMessage(const platform::LogLine& line);

}  // namespace detail

}  // namespace testing_support
