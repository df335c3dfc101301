// The balance lab: its tables from a tiny real run, the same files from the same arguments,
// and the statistics and goal checks it rests on.
#include "app/sim/attempt_session.h"
#include "app/sim/balance_lab.h"
#include "app/sim/balance_tables.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using app::sim::AttemptReport;
using app::sim::LabAttempt;
using app::sim::LevelRow;

// A uniquely named directory that lasts as long as the object and is deleted with all its
// contents.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six trailing X characters in place, so it needs a writable string
        // that ends in them.
        std::string tmpl = (fs::temp_directory_path() / "lootwave-balance-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string Read(const fs::path& p) {
    // Binary mode keeps line endings untouched for the byte comparison. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A final newline adds no empty entry, so the number of lines equals the number of rows.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(BalanceLab, ATinyRunGivesOneRowPerAttemptAndPerLevelAndTheSameFilesAgain) {
    testing_support::ExpectError(testing_support::kNewGameError);  // the runs played alone
    TempDir first, second, lost;
    app::sim::BalanceOptions options;
    options.seeds = 2;
    options.attempts = 2;
    options.jobs = 2;
    options.outDir = first.path().string();
    options.recordLostDir = lost.path().string();
    ASSERT_EQ(app::sim::RunBalance(options, nullptr), 0);

    // The rows are the attempts each run plays when played on its own, in seed then attempt
    // order whatever order the processes finished in.
    std::vector<LabAttempt> alone;
    for (uint64_t seed : {1u, 2u}) {
        // Both attempts of a seed share one data directory while each seed gets its own, so the
        // two runs cannot see each other's files.
        TempDir data;
        app::sim::RunConfig run;
        run.seed = seed;
        run.dataDir = data.path().string();
        for (int attempt = 1; attempt <= 2; ++attempt)
            alone.push_back({seed, app::sim::PlaySessionAttempt(run, attempt).report});
    }
    const std::string attempts = Read(first.path() / "attempts.csv");
    EXPECT_EQ(attempts, app::sim::AttemptsCsv(alone));
    const std::vector<std::string> rows = Lines(attempts);
    // One header and two seeds times two attempts. Row 3 is therefore the first attempt of seed 2.
    ASSERT_EQ(rows.size(), 5u);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(rows[0].rfind("seed,attempt,level,result,seconds,", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind("1,1,1,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[3].rfind("2,1,1,", 0), 0u) << rows[3];

    // One row per level: the first attempts are all at level 1.
    const std::vector<std::string> levels = Lines(Read(first.path() / "levels.csv"));
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0],
              "level,attempts,wins,winRate,medianSeconds,p90Seconds,medianKillShare,"
              "medianCoinsEarned");
    // Counted from the separate runs, not fixed, because a lost first attempt leaves the run at
    // level 1 for its second.
    int atLevelOne = 0, winsAtOne = 0;
    for (const LabAttempt& a : alone)
        if (a.report.level == 1) {
            ++atLevelOne;
            winsAtOne += a.report.won ? 1 : 0;
        }
    EXPECT_EQ(levels[1].rfind(fmt::format("1,{},{},", atLevelOne, winsAtOne), 0), 0u) << levels[1];
    for (const char* file : {"balance.svg", "goals.txt"})
        EXPECT_TRUE(fs::exists(first.path() / file)) << file;

    // A replay for every lost attempt, and only those.
    size_t lostCount = 0;
    // With no lost attempts this is 0, and the replay directory must then be empty.
    for (const LabAttempt& a : alone) lostCount += a.report.won ? 0 : 1;
    EXPECT_EQ(static_cast<size_t>(
                  std::distance(fs::directory_iterator(lost.path()), fs::directory_iterator())),
              lostCount);

    // Only the output directory, the replay recording and the number of jobs change, so equal
    // files show that none of these affects the results.
    options.outDir = second.path().string();
    options.recordLostDir.clear();
    options.jobs = 1;
    ASSERT_EQ(app::sim::RunBalance(options, nullptr), 0);
    EXPECT_EQ(Read(second.path() / "attempts.csv"), attempts) << "byte for byte";
    EXPECT_EQ(Read(second.path() / "levels.csv"), Read(first.path() / "levels.csv"));
}

TEST(BalanceStatistics, MedianAndNearestRankPercentile) {
    EXPECT_EQ(app::sim::Median({}), 0);
    EXPECT_EQ(app::sim::Median({3, 1, 2}), 2);
    // An even count averages the two middle values: (2 + 3) / 2. The input need not be sorted.
    EXPECT_EQ(app::sim::Median({4, 1, 3, 2}), 2.5);
    // Nearest rank takes the value at position ceil(0.9 × n): the 9th of ten, and for three values
    // ceil(2.7), the 3rd, which is 5.
    EXPECT_EQ(app::sim::Percentile({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9), 9);
    EXPECT_EQ(app::sim::Percentile({7}, 0.9), 7);
    EXPECT_EQ(app::sim::Percentile({5, 1, 3}, 0.9), 5);
}

// Builds an attempt with a fixed wave of 10, so a win has a kill share of 1.0 and a loss 0.4.
LabAttempt Attempt(uint64_t seed, int number, int level, bool won, float seconds) {
    LabAttempt a;
    a.seed = seed;
    a.report.attempt = number;
    a.report.level = level;
    a.report.won = won;
    a.report.seconds = seconds;
    a.report.waveSize = 10;
    a.report.kills = won ? 10 : 4;
    return a;
}

TEST(BalanceGoals, EachGoalIsMetOrMissedByWhatItMeasures) {
    // Two runs over three levels: level 2 is won half as often as level 1.
    const std::vector<LabAttempt> sorted = app::sim::SortedAttempts({
        Attempt(2, 1, 1, true, 40),
        Attempt(1, 1, 1, true, 50),
        Attempt(1, 2, 2, false, 60),
        Attempt(1, 3, 2, true, 70),
        Attempt(2, 2, 2, false, 80),
        Attempt(2, 3, 2, true, 90),
        Attempt(1, 4, 3, true, 30),
    });
    // The input starts with seed 2, so this shows that the sort took effect.
    ASSERT_EQ(sorted.front().seed, 1u);
    const std::vector<LevelRow> rows = app::sim::LevelTable(sorted);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].attempts, 4);
    EXPECT_EQ(rows[1].wins, 2);
    // Level 2 took 60, 70, 80 and 90 seconds: the median is (70 + 80) / 2, and the 90th percentile
    // is the ceil(3.6) = 4th value. Its kill shares 0.4, 0.4, 1 and 1 give 0.7.
    EXPECT_DOUBLE_EQ(rows[1].medianSeconds, 75);
    EXPECT_DOUBLE_EQ(rows[1].p90Seconds, 90);
    EXPECT_DOUBLE_EQ(rows[1].medianKillShare, 0.7);

    app::sim::BalanceGoals goals;
    goals.lastLevel = 3;
    const std::vector<app::sim::GoalCheck> checks = app::sim::CheckGoals(sorted, rows, goals);
    // The checks are read by position below, so their number and order matter here.
    ASSERT_EQ(checks.size(), 6u);
    EXPECT_TRUE(checks[0].met) << "both runs win level 1 at once";
    EXPECT_TRUE(checks[1].met) << checks[1].measured;
    // Level 1 is won 2 times of 2 and level 2 only 2 of 4, a drop too steep for the goal.
    EXPECT_FALSE(checks[2].met) << "1.00 to 0.50";
    EXPECT_NE(checks[2].measured.find("1 to 2 (0.50)"), std::string::npos) << checks[2].measured;
    EXPECT_TRUE(checks[3].met) << "one run reaches level 4, the other level 3: median 3.5";
    EXPECT_TRUE(checks[4].met) << checks[4].measured;
    EXPECT_TRUE(checks[5].met);

    // The same attempts miss the higher target: nobody played level 4, and the median level
    // reached, 3.5, now falls short.
    goals.lastLevel = 4;
    const std::vector<app::sim::GoalCheck> further = app::sim::CheckGoals(sorted, rows, goals);
    EXPECT_FALSE(further[1].met);
    EXPECT_NE(further[1].measured.find("4 (not reached)"), std::string::npos)
        << further[1].measured;
    EXPECT_FALSE(further[3].met);
    EXPECT_EQ(further[3].measured, "median level reached 3.5");
    // The seven times sorted are 30, 40, 50, 60, 70, 80 and 90, so the fourth, 60, exceeds the new
    // limit of 55.
    goals.maxMedianSeconds = 55;
    EXPECT_FALSE(app::sim::CheckGoals(sorted, rows, goals)[4].met) << "the median is 60";
}

}  // namespace
