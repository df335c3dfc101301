// The log guard's judgement: which captured lines fail a test, which declarations went unmet,
// and the hint an undeclared line comes with.
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using platform::LogLevel;
using platform::LogLine;
using testing_support::detail::Judge;
using testing_support::detail::LogDeclaration;
using testing_support::detail::UndeclaredMessage;

TEST(LogGuard, UndeclaredErrorsAndWarningsFailAndDeclarationsCoverTheirLevelOnly) {
    // The repeated warning checks that duplicates collapse into one entry, and the info line that
    // it is never reported.
    const std::vector<LogLine> lines = {
        {LogLevel::Info, "Count : 2"},
        {LogLevel::Error, "GameManager: no spawn point stands away"},
        {LogLevel::Warning, "NavAgent 'Enemy': no navmesh"},
        {LogLevel::Warning, "NavAgent 'Enemy': no navmesh"},
        {LogLevel::Error, "Wallet: no currency entry for Gem"},
    };
    struct Case {
        const char* what;
        std::vector<LogDeclaration> declared;
        std::vector<std::string> undeclared;
    };
    // In the last row the error text "no" covers both errors, since "no spawn point" and "no
    // currency entry" contain it, yet the warning stays because its level differs. The required
    // flags have no effect here, as only the undeclared list is read.
    const Case cases[] = {
        {"nothing declared: each distinct error or warning once, info never",
         {},
         {"GameManager: no spawn point stands away", "NavAgent 'Enemy': no navmesh",
          "Wallet: no currency entry for Gem"}},
        {"a part of the line covers it",
         {{LogLevel::Error, "no spawn point", true}, {LogLevel::Warning, "no navmesh", false}},
         {"Wallet: no currency entry for Gem"}},
        {"an error declaration leaves a warning of the same text undeclared",
         {{LogLevel::Error, "no navmesh", true}, {LogLevel::Error, "no", true}},
         {"NavAgent 'Enemy': no navmesh"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> undeclared;
        for (const LogLine& l : Judge(lines, c.declared).undeclared) undeclared.push_back(l.text);
        // Comparing whole vectors also checks the order, which must be that of the log, and that
        // nothing extra was reported.
        EXPECT_EQ(undeclared, c.undeclared) << c.what;
    }
}

// One warning is judged against three declarations. The first has the right text but the wrong
// level, so it is missing; the second matches nothing but is only allowed; the third is met by a
// part of the line.
TEST(LogGuard, AnExpectedLineThatNeverCameIsMissingAnAllowedOneIsNot) {
    const std::vector<LogLine> lines = {{LogLevel::Warning, "no spawn point"}};
    const auto verdict = Judge(lines, {{LogLevel::Error, "no spawn point", true},
                                       {LogLevel::Error, "Gem", false},
                                       {LogLevel::Warning, "no spawn", true}});
    // A fatal assertion, because indexing an empty list below would be undefined.
    ASSERT_EQ(verdict.missing.size(), 1u);
    EXPECT_EQ(verdict.missing[0].level, LogLevel::Error);
    EXPECT_EQ(verdict.missing[0].text, "no spawn point");
}

TEST(LogGuard, TheHintNamesTheLineAndTheDeclarationToPaste) {
    // Without the C++ escapes the logged text is: SerializedList: "Deck" holds a\b. The message
    // must show it twice, unchanged after the level tag and escaped inside the declaration to
    // paste.
    const std::string error =
        UndeclaredMessage({LogLevel::Error, "SerializedList: \"Deck\" holds a\\b"});
    EXPECT_NE(error.find("[error] SerializedList: \"Deck\" holds a\\b"), std::string::npos);
    EXPECT_NE(error.find("testing_support::ExpectError(\"SerializedList: \\\"Deck\\\" holds "
                         "a\\\\b\");"),
              std::string::npos)
        << error;
    // The text holds a real line break, which must come out as a backslash and an n to keep the
    // literal on one line.
    const std::string warning = UndeclaredMessage({LogLevel::Warning, "two\nlines"});
    EXPECT_NE(warning.find("testing_support::ExpectWarning(\"two\\nlines\");"), std::string::npos)
        << warning;
    EXPECT_NE(warning.find("AllowWarning"), std::string::npos);
}

}  // namespace
