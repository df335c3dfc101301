/*
 * Fails a running GoogleTest test for errors or warnings it did not declare, and for declared
 * lines that never came. One shared state holds the open log capture and the declarations: the
 * listener opens it at test start, the Expect and Allow functions add to it during the test, and
 * at test end a judging step compares the two without touching that state. The verdict is reported
 * at the test's own file and line, then the log of a failed test is printed and the state is
 * closed. A declaration made while no capture is open is itself a failure.
 */
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace testing_support {

using platform::LogLevel;
using platform::LogLine;

namespace detail {

namespace {

// The search is case-sensitive and has no wildcards, so a * or a . in a declaration stands for
// itself.
bool Covers(const LogDeclaration& d, const LogLine& line) {
    return d.level == line.level && line.text.find(d.text) != std::string::npos;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

/// The text as a C++ string literal, so that the hint can be pasted into the test.
std::string Literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        // Quotes and backslashes get a backslash in front, so a\b becomes a\\b and the pasted
        // literal reads back as the logged text.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Declarations are not used up by a match: one can cover many lines, and one line can satisfy
// several declarations.
LogVerdict Judge(const std::vector<LogLine>& lines, const std::vector<LogDeclaration>& declared) {
    LogVerdict verdict;
    for (const LogLine& line : lines) {
        if (line.level == LogLevel::Info) continue;
        if (std::any_of(declared.begin(), declared.end(),
                        [&](const LogDeclaration& d) { return Covers(d, line); }))
            continue;
        // Level and text must both be equal to count as a repeat, so a warning logged on every
        // frame gives one entry, while an error with the same text gets its own.
        const bool seen = std::any_of(
            verdict.undeclared.begin(), verdict.undeclared.end(),
            [&](const LogLine& l) { return l.level == line.level && l.text == line.text; });
        if (!seen) verdict.undeclared.push_back(line);
    }
    // This searches all the lines, covered or not. A single "no spawn point" error therefore meets
    // both "no spawn" and "no spawn point".
    for (const LogDeclaration& d : declared)
        if (d.required && std::none_of(lines.begin(), lines.end(),
                                       [&](const LogLine& line) { return Covers(d, line); }))
            verdict.missing.push_back(d);
    return verdict;
}

// Judge drops info lines, so whatever is not an error here is worded as a warning.
std::string UndeclaredMessage(const LogLine& line) {
    const bool error = line.level == LogLevel::Error;
    std::string m = "the test logged ";
    m += error ? "an error" : "a warning";
    m += " it did not declare:\n    [";
    m += LevelName(line.level);
    m += "] " + line.text + "\n";
    m += "  If the test provokes it on purpose, declare it in the test body "
         "(support/log_guard.h):\n";
    m += "    testing_support::";
    m += error ? "ExpectError(" : "ExpectWarning(";
    m += Literal(line.text) + ");\n";
    m += "  (a part of the line is enough; ";
    m += error ? "AllowError" : "AllowWarning";
    m += " when it is not logged on every run). Otherwise it reports a fault: fix it.";
    return m;
}

}  // namespace detail

namespace {

using detail::LogDeclaration;

/// The running test's captured lines and declarations. The guard opens and closes the capture
/// around each test; the declaration functions add to it in between.
struct GuardState {
    // Empty between tests, which is how Declare and OnTestEnd tell that no test is being captured.
    std::optional<platform::Log::Capture> capture;
    std::vector<LogDeclaration> declared;
};

GuardState& State() {
    static GuardState state;
    return state;
}

void Declare(LogLevel level, std::string_view text, bool required) {
    GuardState& s = State();
    if (!s.capture) {
        ADD_FAILURE() << "log declarations (ExpectError and friends) are made inside a test";
        return;
    }
    // The text is copied, so the caller's view need not outlive the call.
    s.declared.push_back({level, std::string(text), required});
}

// With 11 distinct undeclared lines, the first 8 get a failure each and one more failure counts
// the remaining 3.
constexpr size_t kMaxReportedLines = 8;
constexpr size_t kMaxPrintedLines = 400;

class LogGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        GuardState& s = State();
        s.declared.clear();
        s.capture.emplace();
    }

    // The order matters: the guard's own failures are added before Failed() is asked, so they also
    // cause the log to be printed, and the capture is reset only after its lines were last read.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        GuardState& s = State();
        if (!s.capture) return;
        const detail::LogVerdict verdict = detail::Judge(s.capture->lines(), s.declared);
        for (size_t i = 0; i < verdict.undeclared.size() && i < kMaxReportedLines; ++i)
            ADD_FAILURE_AT(test.file(), test.line())
                << detail::UndeclaredMessage(verdict.undeclared[i]);
        if (verdict.undeclared.size() > kMaxReportedLines)
            ADD_FAILURE_AT(test.file(), test.line())
                << (verdict.undeclared.size() - kMaxReportedLines)
                << " more undeclared errors or warnings; see the captured log below";
        // Only a test that ran to its end is held to what it expects: a skipped one, or one
        // stopped by a fatal assertion, may not have reached the line.
        if (!test.result()->Skipped() && !test.result()->HasFatalFailure())
            for (const LogDeclaration& d : verdict.missing)
                ADD_FAILURE_AT(test.file(), test.line())
                    << "the test declared "
                    << (d.level == LogLevel::Error ? "an error" : "a warning") << " containing \""
                    << d.text << "\" but none was logged";
        if (test.result()->Failed()) PrintCaptured(test, s.capture->lines());
        s.capture.reset();
        s.declared.clear();
    }

private:
    static void PrintCaptured(const ::testing::TestInfo& test, const std::vector<LogLine>& lines) {
        std::printf("--- log of %s.%s: %zu lines ---\n", test.test_suite_name(), test.name(),
                    lines.size());
        size_t first = 0;
        // The end of the log is kept, being nearest the end of the test: of 450 lines, printing
        // starts at index 50.
        if (lines.size() > kMaxPrintedLines) {
            first = lines.size() - kMaxPrintedLines;
            std::printf("(the first %zu lines are left out)\n", first);
        }
        // Indexed by the numeric value of LogLevel, so the tags must stay in the order of its
        // enumerators.
        static const char* tags[] = {"info", "warning", "error"};
        for (size_t i = first; i < lines.size(); ++i)
            std::printf("[%s] %s\n", tags[static_cast<int>(lines[i].level)], lines[i].text.c_str());
        std::printf("--- end of log ---\n");
        std::fflush(stdout);
    }
};

}  // namespace

void ExpectError(std::string_view text) {
    Declare(LogLevel::Error, text, true);
}
void ExpectWarning(std::string_view text) {
    Declare(LogLevel::Warning, text, true);
}
void AllowError(std::string_view text) {
    Declare(LogLevel::Error, text, false);
}
void AllowWarning(std::string_view text) {
    Declare(LogLevel::Warning, text, false);
}

// Append hands ownership of the listener to GoogleTest, which deletes it.
void InstallLogGuard() {
    // Appended after the result printer: GoogleTest calls OnTestEnd in reverse order, so the
    // guard's failures are in before the printer reports the test.
    ::testing::UnitTest::GetInstance()->listeners().Append(new LogGuard);
}

}  // namespace testing_support
