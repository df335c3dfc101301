// `lootwave sim`: its options, its data folder and its report lines.
#include "app/sim/data_folder.h"
#include "app/sim/sim_main.h"
#include "app/sim/sim_options.h"
#include "platform/files/data_folder_lock.h"
#include "platform/files/files.h"
#include "support/test_world.h"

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

// The parser hands back either options or an error text. Each accepted value is read back from its
// own field, and each refused list has to leave the options empty and say why.
TEST(SimOptions, ParsesEveryOptionAndRefusesBadInput) {
    auto ok = ParseSimOptions({"--attempts", "7", "--seed", "42", "--data-dir", "/tmp/x",
                               "--report", "json", "--screenshots", "shots", "--record", "rec"});
    ASSERT_TRUE(ok.options) << ok.error;
    EXPECT_EQ(ok.options->attempts, 7);
    EXPECT_EQ(ok.options->seed, 42u);
    EXPECT_EQ(ok.options->dataDir, "/tmp/x");
    EXPECT_EQ(ok.options->report, ReportFormat::Json);
    EXPECT_EQ(ok.options->screenshotDir, "shots");
    EXPECT_EQ(ok.options->recordDir, "rec");

    // An empty argument list is valid and means one attempt with a text report.
    auto defaults = ParseSimOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->attempts, 1);
    EXPECT_EQ(defaults.options->report, ReportFormat::Text);

    // Covers a missing value (--attempts, --data-dir and --record at the end of the list), a count
    // below 1, text where a number belongs, a negative seed, an unknown report format and an
    // unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {"--attempts"},   {"--attempts", "0"}, {"--attempts", "three"},
        {"--seed", "-1"}, {"--report", "xml"}, {"--data-dir"},
        {"--fast"},       {"--give-up", "0"},  {"--record"}};
    for (const auto& args : bad) {
        auto r = ParseSimOptions(args);
        EXPECT_FALSE(r.options) << args.front();
        EXPECT_FALSE(r.error.empty()) << args.front();
    }
}

TEST(ReplayAndBalanceOptions, ParseTheirOptionsAndRefuseBadInput) {
    // The replay file is the one argument without an option name. The screenshot, quality and
    // frame log are given together with --window because the first and last are refused without
    // it, as the bad lists below show.
    auto replay = app::sim::ParseReplayOptions({"r.lwreplay", "--window", "--screenshot", "e.png",
                                                "--quality", "low", "--frame-log", "f.txt"});
    ASSERT_TRUE(replay.options) << replay.error;
    EXPECT_EQ(replay.options->file, "r.lwreplay");
    EXPECT_TRUE(replay.options->window);
    EXPECT_EQ(replay.options->screenshot, "e.png");
    EXPECT_EQ(replay.options->quality, "low");
    EXPECT_EQ(replay.options->frameLog, "f.txt");

    auto balance = app::sim::ParseBalanceOptions(
        {"--seeds", "3", "--attempts", "4", "--jobs", "2", "--out", "o", "--record-lost", "l"});
    ASSERT_TRUE(balance.options) << balance.error;
    EXPECT_EQ(balance.options->seeds, 3);
    EXPECT_EQ(balance.options->attempts, 4);
    EXPECT_EQ(balance.options->jobs, 2);
    EXPECT_EQ(balance.options->outDir, "o");
    EXPECT_EQ(balance.options->recordLostDir, "l");
    auto defaults = app::sim::ParseBalanceOptions({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->jobs, 0) << "one per core";

    // The first two lists name no file and the third names two. Then come a screenshot without a
    // window, an unknown option, an unknown quality, a frame log without its value and a frame log
    // without a window.
    const std::vector<std::vector<std::string>> badReplay = {
        {},
        {"--window"},
        {"a", "b"},
        {"a", "--screenshot", "x.png"},
        {"a", "--fast"},
        {"a", "--window", "--quality", "best"},
        {"a", "--window", "--frame-log"},
        {"a", "--frame-log", "f.txt"}};
    // Prints the whole list on failure, because the first one is empty and front() on it would be
    // undefined.
    for (const auto& args : badReplay) {
        auto r = app::sim::ParseReplayOptions(args);
        EXPECT_FALSE(r.options) << ::testing::PrintToString(args);
        EXPECT_FALSE(r.error.empty());
    }
    // Two cases are easy to break: in "--out --seeds" the next option must not be swallowed as the
    // folder name, and "2x" must be refused whole rather than read as 2.
    const std::vector<std::vector<std::string>> badBalance = {
        {"--seeds"},        {"--seeds", "0"}, {"--attempts", "-2"},
        {"--jobs", "many"}, {"--out"},        {"--out", "--seeds"},
        {"--record-lost"},  {"--fast"},       {"--seeds", "2x"}};
    for (const auto& args : badBalance) {
        auto r = app::sim::ParseBalanceOptions(args);
        EXPECT_FALSE(r.options) << ::testing::PrintToString(args);
        EXPECT_FALSE(r.error.empty());
    }
    // The command line itself: a one-line error and exit 2.
    EXPECT_EQ(app::sim::RunHeadless({"balance", "--seeds", "none"}), 2);
    // The first word picks the command and the rest are its arguments, so this is the empty list
    // of badReplay seen from the command line.
    EXPECT_EQ(app::sim::RunHeadless({"replay"}), 2);
}

/// Sets an environment variable for the scope, restoring the old value after.
class ScopedEnv {
public:
    // The old value is copied into a string before the change, since setenv may invalidate the
    // pointer getenv returned. A null value removes the variable, which is not the same as setting
    // it to an empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Guards on the same name may nest, because locals are destroyed in reverse order: each one
    // puts back what it found, and the outermost restores the value from before the test.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the guard; a string literal does. The
    // value may be a temporary, since setenv copies it.
    const char* name_;
    // Empty when the variable was not set at all, which tells the destructor to remove it again.
    std::optional<std::string> old_;
};

// Each block takes away the source that won before it, so the next in line has to answer. The
// guards also hide whatever the surrounding environment has set for these variables.
TEST(SimDataFolder, ArgumentThenVariableThenXdgThenHome) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    const fs::path base =
        fs::temp_directory_path() / ("lootwave-sim-folder-" + std::to_string(::getpid()));
    ScopedEnv home("HOME", (base / "home").c_str());
    {
        // Both variables are set here, so the argument has to beat them both, and then the game's
        // own variable has to beat XDG_DATA_HOME.
        ScopedEnv var("LOOTWAVE_DATA_DIR", (base / "var").c_str());
        ScopedEnv xdg("XDG_DATA_HOME", (base / "xdg").c_str());
        EXPECT_EQ(app::sim::ResolveDataFolder((base / "arg").string()), (base / "arg").string());
        EXPECT_EQ(app::sim::ResolveDataFolder(""), (base / "var").string());
    }
    {
        ScopedEnv var("LOOTWAVE_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", (base / "xdg").c_str());
        // The XDG folder is shared by many programs, so the game's name is added below it; the
        // argument and LOOTWAVE_DATA_DIR are used exactly as given.
        EXPECT_EQ(app::sim::ResolveDataFolder(""), (base / "xdg" / "lootwave").string());
    }
    {
        ScopedEnv var("LOOTWAVE_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(app::sim::ResolveDataFolder(""),
                  (base / "home" / ".local" / "share" / "lootwave").string());
        // With no variable at all: the account's own home, never a folder shared between users.
        ScopedEnv noHome("HOME", nullptr);
        const std::string folder = app::sim::ResolveDataFolder("");
        EXPECT_EQ(folder, platform::Files::AccountDataFolder().string());
        EXPECT_FALSE(folder.starts_with(fs::temp_directory_path().string())) << folder;
    }
    std::error_code ec;
    // The error_code form does not throw, so a cleanup that fails cannot fail the test.
    fs::remove_all(base, ec);
}

// Runs the simulation with its report going to a temporary file and returns that report as text.
// The exit code comes back through `code`, since the return value is taken.
std::string RunToText(const app::sim::SimOptions& options, int& code) {
    std::FILE* out = std::tmpfile();
    code = app::sim::RunSim(options, out);
    // A stream that was written has to be repositioned before it is read, and reading has to start
    // at the first byte. A report line longer than 511 characters then arrives in pieces, which
    // the loop joins.
    std::rewind(out);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    std::fclose(out);
    return text;
}

// Three folders that fail for different reasons: one is a plain file, one is locked by another
// holder, and one has a preference store that cannot be opened. Each has to be refused before
// anything is played or written.
TEST(SimDataFolder, AFolderTheGameCannotSaveInRefusesTheStart) {
    testing_support::ExpectError("prefs.db-shm is a folder");
    namespace fs = std::filesystem;
    const fs::path base =
        fs::temp_directory_path() / ("lootwave-sim-refused-" + std::to_string(::getpid()));
    fs::create_directories(base / "held");
    // A folder sits where SQLite would put its shared-memory file, so the database beside it
    // cannot be opened.
    fs::create_directories(base / "unopenable" / "prefs.db-shm");
    { std::ofstream(base / "a-file") << "x"; }
    // Held by this same process until the loop is over, so the lock has to turn away a second
    // holder even within one process. Releasing it earlier would let the "held" case start a run.
    auto holder = platform::DataFolderLock::Acquire(base / "held");
    ASSERT_TRUE(holder.lock);
    struct Case {
        fs::path folder;
        const char* says;
    };
    const Case cases[] = {
        {base / "a-file", "it is a file, not a folder"},
        {base / "held", "is in use by another LootWave"},
        {base / "unopenable", "prefs.db-shm is a folder"},
    };
    for (const Case& c : cases) {
        app::sim::SimOptions options;
        options.dataDir = c.folder.string();
        int code = 0;
        // RunSim shows the refusal through its exit code and an empty report. The wording is then
        // read from a second, direct OpenDataFolder call on the same folder, which has to name
        // both the folder and the reason.
        const std::string text = RunToText(options, code);
        EXPECT_EQ(code, app::kExitRefused) << c.folder;
        EXPECT_TRUE(text.empty()) << "no attempt is played: " << text;
        const std::string why = app::OpenDataFolder(c.folder.string()).error;
        EXPECT_NE(why.find(c.folder.string()), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        // Also holds for the plain file, since no path can exist below it.
        EXPECT_FALSE(fs::exists(c.folder / "gamedata.json")) << c.folder;
    }
    // The lock goes before the folder that holds its file is removed.
    holder.lock.reset();
    std::error_code ec;
    fs::remove_all(base, ec);
}

TEST(SimDataFolder, TheBrowsersFolderIsCheckedAndOpenedButLeftToThePagesLock) {
    namespace fs = std::filesystem;
    const fs::path base =
        fs::temp_directory_path() / ("lootwave-page-folder-" + std::to_string(::getpid()));
    fs::create_directories(base);
    { std::ofstream(base / "a-file") << "x"; }

    // The page lets one tab at a time in; no lock file is made or asked for.
    app::DataFolder page = app::OpenDataFolder((base / "data").string(), app::FolderHolder::Page);
    ASSERT_TRUE(page.ok()) << page.error;
    // A missing lock is the expected result here, not a failure: ok() has to be true without one,
    // so callers must not take an empty lock for a refusal.
    EXPECT_FALSE(page.lock);
    EXPECT_FALSE(fs::exists(base / "data" / platform::DataFolderLock::kFileName));
    page.prefs->SetInt("GameLevel", 4);
    // Closes the first store before the folder is opened again, so the 4 has to come from disk and
    // not from an object still in memory.
    page.prefs.reset();
    app::DataFolder again = app::OpenDataFolder((base / "data").string(), app::FolderHolder::Page);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.prefs->GetInt("GameLevel", 0), 4);

    // Leaving the lock to the page does not skip the other checks: a plain file is refused with
    // the same words as on the desktop.
    const app::DataFolder refused =
        app::OpenDataFolder((base / "a-file").string(), app::FolderHolder::Page);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("it is a file, not a folder"), std::string::npos) << refused.error;
    // The store is closed before its files are deleted.
    again.prefs.reset();
    std::error_code ec;
    fs::remove_all(base, ec);
}

// An attempt without a result is ended after giveUpSeconds and the run still finishes with a
// report. The expected messages are declared before the run that logs them.
TEST(SimRun, AnAttemptGivenUpEndsTheRunWithItsOwnExitCode) {
    testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
    testing_support::ExpectWarning("sim: attempt 1 gave no result in 3 s; it counts as lost");
    // The run ends on the scene reloaded after the given-up attempt, before its first frame.
    testing_support::AllowWarning("Quit before the game data was loaded");
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("lootwave-sim-give-up-" + std::to_string(::getpid()));
    app::sim::SimOptions options;
    options.dataDir = folder.string();
    options.giveUpSeconds = 3;  // well before any result
    int code = 0;
    const std::string text = RunToText(options, code);
    EXPECT_EQ(code, app::sim::kExitGaveUp);
    // The given-up attempt is counted within the lost ones, not beside them: 0 won and 1 lost make
    // up the 1 attempt, and the bracket says how many of the lost gave up.
    EXPECT_NE(text.find("1 attempts: 0 won, 1 lost (1 gave up)"), std::string::npos) << text;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Plays two whole attempts in one run and checks the report line by line, then the files the run
// leaves behind.
TEST(SimRun, TwoAttemptsGiveTwoJsonLinesAndFillTheDataFolder) {
    testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("lootwave-sim-run-" + std::to_string(::getpid()));
    // Clears anything left under the same name. The new-game message and the first attempt at
    // level 1 both depend on a folder without saved progress.
    fs::remove_all(folder);
    app::sim::SimOptions options;
    options.attempts = 2;
    options.seed = 3;
    options.dataDir = folder.string();
    options.report = ReportFormat::Json;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(app::sim::RunSim(options, out), 0) << "no errors logged";
    std::rewind(out);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    std::fclose(out);

    std::istringstream lines(text);
    std::string line;
    int count = 0;
    // Each attempt has to be one complete JSON object on a line of its own. getline drops the line
    // break, so the last character is the closing brace.
    while (std::getline(lines, line)) {
        ++count;
        // The opening quote and the colon are part of the search, so only a whole key matches and
        // a longer key ending in the same word cannot stand in for it.
        for (const char* key : {"\"attempt\":", "\"level\":", "\"result\":", "\"seconds\":",
                                "\"boxes\":", "\"kills\":", "\"coins\":", "\"meleeDamage\":",
                                "\"evolutionLevel\":", "\"upgradesBought\":", "\"cardsBought\":",
                                "\"statsBought\":", "\"cardsEquipped\":", "\"diamonds\":"})
            EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
        EXPECT_TRUE(line.find("\"result\":\"won\"") != std::string::npos ||
                    line.find("\"result\":\"lost\"") != std::string::npos);
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
    }
    EXPECT_EQ(count, 2);
    // Matches the exact text, so it also fixes the layout: the attempt comes directly before the
    // level, with no spaces between them.
    EXPECT_NE(text.find("\"attempt\":1,\"level\":1,"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "prefs.db"));
    EXPECT_TRUE(fs::exists(folder / "gamedata.json")) << "saved at the taps and when the run quits";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
