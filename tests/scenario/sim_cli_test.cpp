// `lootwave sim`: its options, its data folder and its report lines.
#include "app/sim/sim_main.h"
#include "app/sim/sim_options.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using app::sim::ParseSimOptions;
using app::sim::ReportFormat;

TEST(SimOptions, ParsesEveryOptionAndRefusesBadInput) {
    auto ok = ParseSimOptions({"--attempts", "7", "--seed", "42", "--data-dir", "/tmp/x",
                               "--report", "json", "--screenshots", "shots"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->attempts, 7);
    EXPECT_EQ(ok.options->seed, 42u);
    EXPECT_EQ(ok.options->dataDir, "/tmp/x");
    EXPECT_EQ(ok.options->report, ReportFormat::Json);
    EXPECT_EQ(ok.options->screenshotDir, "shots");

    // No arguments at all is valid input: one attempt with a text report.
    auto defaults = ParseSimOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->attempts, 1);
    EXPECT_EQ(defaults.options->report, ReportFormat::Text);

    // Covers a missing value, a count below 1, a word for a number, a negative seed, an unknown
    // format and an unknown option. Each list needs at least one entry, because `front()` names
    // the failing case.
    const std::vector<std::vector<std::string>> bad = {
        {"--attempts"},   {"--attempts", "0"}, {"--attempts", "three"},
        {"--seed", "-1"}, {"--report", "xml"}, {"--data-dir"},
        {"--fast"}};
    for (const auto& args : bad) {
        auto r = ParseSimOptions(args);
        EXPECT_FALSE(r.options) << args.front();
        EXPECT_FALSE(r.error.empty()) << args.front();
    }
}

/// Sets an environment variable for the scope, restoring the old value after.
class ScopedEnv {
public:
    // A null `value` removes the variable for the scope, which is how the tests below drop one
    // source at a time.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, since the text that getenv points to may be
        // altered by a later setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    // Empty when the variable did not exist, which differs from one set to an empty text: the
    // first is unset again, the second is restored.
    std::optional<std::string> old_;
};

TEST(SimDataFolder, ArgumentThenVariableThenXdgThenHome) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path base =
        fs::temp_directory_path() / ("lootwave-sim-folder-" + std::to_string(::getpid()));
    // Set for the whole test, so HOME is present in each block and must lose to whatever ranks
    // above it.
    ScopedEnv home("HOME", (base / "home").c_str());
    {
        ScopedEnv var("LOOTWAVE_DATA_DIR", (base / "var").c_str());
        ScopedEnv xdg("XDG_DATA_HOME", (base / "xdg").c_str());
        // All three variables are set here, so only the order of precedence can decide the result.
        EXPECT_EQ(app::sim::ResolveDataFolder((base / "arg").string()), (base / "arg").string());
        EXPECT_EQ(app::sim::ResolveDataFolder(""), (base / "var").string());
    }
    {
        ScopedEnv var("LOOTWAVE_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", (base / "xdg").c_str());
        // The program's own variable names the folder itself, while the XDG and home folders are
        // shared by many programs and get a "lootwave" folder inside.
        EXPECT_EQ(app::sim::ResolveDataFolder(""), (base / "xdg" / "lootwave").string());
    }
    {
        ScopedEnv var("LOOTWAVE_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(app::sim::ResolveDataFolder(""),
                  (base / "home" / ".local" / "share" / "lootwave").string());
        // With no variable at all: the account's own home, never a folder shared between users.
        ScopedEnv noHome("HOME", nullptr);
        // `noHome` hides the outer HOME only until this block ends. Scopes unwind in reverse
        // order, so the test's HOME comes back first and the real one at the end of the test.
        const std::string folder = app::sim::ResolveDataFolder("");
        EXPECT_EQ(folder, platform::Files::AccountDataFolder().string());
        EXPECT_FALSE(folder.starts_with(fs::temp_directory_path().string())) << folder;
    }
    std::error_code ec;
    // The overload with an error code does not throw when the folder is absent or cannot be
    // removed.
    fs::remove_all(base, ec);
}

TEST(SimRun, TwoAttemptsGiveTwoJsonLinesAndFillTheDataFolder) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("lootwave-sim-run-" + std::to_string(::getpid()));
    // Progress left by an earlier process with the same id could start the run beyond level 1,
    // which the check near the end relies on.
    fs::remove_all(folder);
    app::sim::SimOptions options;
    options.attempts = 2;
    options.seed = 3;
    options.dataDir = folder.string();
    options.report = ReportFormat::Json;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(app::sim::RunSim(options, out), 0) << "no errors logged";
    // A stream opened for update must be repositioned between writing and reading.
    std::rewind(out);
    std::string text;
    // A report line longer than the buffer arrives in several pieces; appending them joins it
    // again before the text is split at line ends.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    std::fclose(out);

    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // The quotes and the colon are part of each pattern, so a value that happens to contain
        // the word does not count as the key.
        for (const char* key :
             {"\"attempt\":", "\"level\":", "\"result\":", "\"seconds\":", "\"boxes\":",
              "\"kills\":", "\"coins\":", "\"meleeDamage\":", "\"evolutionLevel\":",
              "\"upgradesBought\":", "\"cardsBought\":", "\"statsBought\":", "\"cardsEquipped\":"})
            EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
        // Either outcome will do: the test is about the report's form, not how well the bot plays.
        EXPECT_TRUE(line.find("\"result\":\"won\"") != std::string::npos ||
                    line.find("\"result\":\"lost\"") != std::string::npos);
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
    }
    EXPECT_EQ(count, 2);
    EXPECT_NE(text.find("\"attempt\":1,\"level\":1,"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "prefs.db"));
    EXPECT_TRUE(fs::exists(folder / "gamedata.json")) << "saved at the taps and when the run quits";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
