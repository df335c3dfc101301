#pragma once
// What the balance lab makes of its attempts: the per-attempt table, the per-level table, the
// difficulty goals checked against them, and the picture. Pure functions of the attempts, so
// the same attempts give byte-identical files.
#include "app/sim/attempt_report.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app::sim {

/// One attempt of the lab with the run it belongs to.
struct LabAttempt {
    uint64_t seed = 0;
    AttemptReport report;
};

/// One level of the per-level table.
struct LevelRow {
    int level = 0;
    int attempts = 0;
    int wins = 0;
    double winRate = 0;
    double medianSeconds = 0;
    double p90Seconds = 0;
    /// Median over the level's attempts of kills ÷ wave size.
    double medianKillShare = 0;
    double medianCoinsEarned = 0;
};

/// The difficulty the content is tuned to, checked on a lab run.
struct BalanceGoals {
    /// Share of runs that win level 1 at their first attempt.
    double firstWinShare = 0.95;
    /// Every level from 1 to this one...
    int lastLevel = 20;
    /// ...is won at least this often...
    double minWinRate = 0.35;
    /// ...and no level is won this much less often than the one before.
    double maxWinRateDrop = 0.15;
    // The median run reaches `lastLevel` within its attempts, and no attempt is given up.
    /// The median attempt lasts this long, in game seconds from the tap.
    double minMedianSeconds = 35, maxMedianSeconds = 90;
};

struct GoalCheck {
    std::string name;
    bool met = false;
    /// What was measured, in words.
    std::string measured;
};

/// Rows sorted by seed then attempt.
std::vector<LabAttempt> SortedAttempts(std::vector<LabAttempt> attempts);
std::string AttemptsCsv(const std::vector<LabAttempt>& sorted);
std::vector<LevelRow> LevelTable(const std::vector<LabAttempt>& attempts);
std::string LevelsCsv(const std::vector<LevelRow>& rows);
std::vector<GoalCheck> CheckGoals(const std::vector<LabAttempt>& sorted,
                                  const std::vector<LevelRow>& rows, const BalanceGoals& goals);
/// Win rate (bars, left axis) and median seconds (line, right axis) by level, with the goal
/// bands of both drawn behind them.
std::string BalanceSvg(const std::vector<LevelRow>& rows, const BalanceGoals& goals,
                       const std::string& title);

/// The median of `values` (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);
/// The nearest-rank percentile `p` (0 to 1) of `values`; 0 for none.
double Percentile(std::vector<double> values, double p);

}  // namespace app::sim
