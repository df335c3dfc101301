// Haptics and analytics: the global haptics switch and its counter, analytics reports in memory
// and as JSON lines in the data folder.
#include "platform/analytics/analytics.h"
#include "platform/haptics/haptics.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks the haptics switch and counter, and the analytics reports kept in memory and appended to
// analytics.jsonl in the data folder. Both services are reached through static calls, so a
// TestWorld must exist first, and a new one starts them afresh. Reports go to the recorder even
// when the file can't be written, so the tests compare the two separately.
TEST(Haptics, PulsesCountOnlyWhileSwitchedOn) {
    TestWorld world;
    EXPECT_TRUE(Haptics::enabled()) << "a fresh engine starts with haptics on";
    std::vector<HapticPulse> device;
    // The lambda holds a reference to device, so the backend is removed at the end of the test,
    // before device goes out of scope.
    Haptics::SetBackend([&](HapticPulse p) { device.push_back(p); });
    Haptics::Selection();
    Haptics::SetEnabled(false);
    Haptics::Selection();
    Haptics::Selection();
    // The two pulses sent while off are neither counted nor passed on, nor are they caught up
    // later.
    EXPECT_EQ(Haptics::selectionCount(), 1);
    Haptics::SetEnabled(true);
    Haptics::Selection();  // the toggle's own press, heard once switched on
    EXPECT_EQ(Haptics::selectionCount(), 2);
    EXPECT_EQ(device.size(), 2u);

    world.LoadScene(1, "Next", [](Scene&) {});
    Haptics::SetEnabled(false);
    world.LoadScene(2, "Again", [](Scene&) {});
    EXPECT_FALSE(Haptics::enabled()) << "the switch outlives scene loads";
    Haptics::ResetCounters();
    EXPECT_EQ(Haptics::selectionCount(), 0);
    Haptics::SetBackend(nullptr);
}

TEST(Haptics, ANewEngineStartsFromOnWithNothingCounted) {
    {
        // The inner scope ends the first engine before the second starts. It leaves haptics off
        // with one pulse counted, so both checks below would fail if state carried over.
        TestWorld first;
        Haptics::SetEnabled(false);
        Haptics::SetEnabled(true);
        Haptics::Selection();
        Haptics::SetEnabled(false);
    }
    TestWorld second;
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(Haptics::selectionCount(), 0);
}

// Parses line by line; malformed JSON throws and fails the calling test. A file that can't be
// opened gives an empty result.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(Analytics, ReportsAreRecordedAndAppendedAsJsonLines) {
    TestWorld world;
    world.Step(3);
    Analytics::LevelStarted(4);
    Analytics::LevelCompleted(4);
    Analytics::LevelFailed(5);
    // The name holds quotes and a line break. Written raw, the break would split this report in
    // two and spoil the count of four lines.
    Analytics::CustomEvent("shop \"open\"\n", -2);

    const auto& rec = Analytics::recorded();
    ASSERT_EQ(rec.size(), 4u);
    EXPECT_EQ(rec[0].kind, AnalyticsEventKind::LevelStarted);
    EXPECT_EQ(rec[0].value, 4);
    EXPECT_EQ(rec[0].frame, 3);
    EXPECT_EQ(rec[2].kind, AnalyticsEventKind::LevelFailed);
    EXPECT_EQ(rec[3].name, "shop \"open\"\n");

    const std::filesystem::path file = world.dataDir() / "analytics.jsonl";
    EXPECT_EQ(Analytics::filePath(), file.string());
    // Read while the engine is still running, so a report has to be in the file by the time its
    // call returns.
    std::vector<nlohmann::json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 4u) << "one line per report, each valid JSON";
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["level"], 4);
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], 5);
    EXPECT_EQ(lines[3]["event"], "custom");
    EXPECT_EQ(lines[3]["name"], "shop \"open\"\n") << "names are escaped, never break the line";
    EXPECT_EQ(lines[3]["value"], -2);

    Analytics::ClearRecorded();
    EXPECT_TRUE(Analytics::recorded().empty());
    Analytics::LevelStarted(6);
    EXPECT_EQ(ReadLines(file).size(), 5u) << "clearing the recorder leaves the file alone";
}

TEST(Analytics, WithoutADataFolderReportsStayInMemory) {
    TestWorld world;
    // An empty path means no data folder: the report is still recorded, but filePath is empty and
    // no file appears.
    Application::SetPersistentDataPath("");
    Analytics::LevelStarted(1);
    EXPECT_EQ(Analytics::recorded().size(), 1u);
    EXPECT_EQ(Analytics::filePath(), "");
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "analytics.jsonl"));
}

TEST(Analytics, AnUnwritableFileLogsOnceAndPlayGoesOn) {
    // Both warnings are announced before the world exists; the second belongs to the unnamed event
    // at the end.
    testing_support::ExpectWarning("Analytics: cannot append to ");
    testing_support::ExpectWarning("Analytics: a custom event without a name was dropped");
    TestWorld world;
    // a directory where the file should be: every append fails
    std::filesystem::create_directories(world.dataDir() / "analytics.jsonl");
    Analytics::LevelStarted(1);
    Analytics::LevelCompleted(1);
    // Two appends failed but only the first is logged, so a bad disk can't flood the log. This is
    // checked before the unnamed event, which logs a warning of its own.
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
    EXPECT_EQ(Analytics::recorded().size(), 2u);
    Analytics::CustomEvent("", 1);
    EXPECT_EQ(Analytics::recorded().size(), 2u) << "an unnamed custom event is dropped";
}

TEST(Analytics, TheFileIsRotatedAtItsSizeAndNeverWrittenThroughALink) {
    testing_support::ExpectWarning("Analytics: cannot append to ");  // the link
    TestWorld world;
    const std::filesystem::path file = world.dataDir() / "analytics.jsonl";
    {
        std::ofstream big(file, std::ios::binary);
        // Fills the file to exactly the limit, so the next report must first move it to the ".1"
        // name.
        big << std::string(Analytics::kRotateBytes, 'x');
    }
    Analytics::LevelStarted(1);
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".1"), Analytics::kRotateBytes);
    // Had the report been appended to the filler, parsing the line would throw.
    ASSERT_EQ(ReadLines(file).size(), 1u) << "a new file starts with the report";
    Analytics::LevelStarted(2);
    EXPECT_EQ(ReadLines(file).size(), 2u);

    const std::filesystem::path target = world.dataDir() / "elsewhere.txt";
    { std::ofstream(target) << "mine\n"; }
    // The regular file has to go first, because a symlink can't be created over an existing name.
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
    Analytics::LevelStarted(3);
    // "mine" and its line break are 5 bytes, so a larger size would mean the report went through
    // the link.
    EXPECT_EQ(std::filesystem::file_size(target), 5u) << "the link's target is left alone";
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
    // The refused write still counts in memory, making three reports with the two before it.
    EXPECT_EQ(Analytics::recorded().size(), 3u);
}

TEST(Analytics, ANewEngineStartsWithAnEmptyRecorder) {
    {
        TestWorld first;
        Analytics::LevelStarted(1);
    }
    TestWorld second;
    EXPECT_TRUE(Analytics::recorded().empty());
}

}  // namespace
