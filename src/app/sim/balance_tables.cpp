/*
 * Computes the lab's statistics and renders them as CSV text, goal verdicts and an SVG picture.
 * Attempts are first sorted by seed and attempt, then grouped into one row per level; the goals
 * are checked against both the sorted attempts and the rows, and the picture needs only the rows.
 * Nothing here touches files or keeps state between calls: each function works on its arguments
 * and returns its result. CheckGoals relies on the sorted order, and on rows made from the same
 * attempts.
 */
#include "app/sim/balance_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace app::sim {

// Takes a copy, so sorting leaves the caller's samples in their order. For 1, 2, 3, 4 the middle
// two are at indices 1 and 2, which gives 2.5.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The result is one of the samples, with no interpolation. For 5 values and p = 0.9 the rank is
// ceil(4.5) = 5, so index 4, the largest. A p outside 0 to 1 is clamped.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(v.size()));
    // A p of 0 gives rank 0, which would wrap below zero as an index; it takes the smallest value
    // instead.
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return v[std::min(index, v.size() - 1)];
}

std::vector<LabAttempt> SortedAttempts(std::vector<LabAttempt> attempts) {
    // Stable, so that two entries with the same seed and attempt would keep the order they came
    // in.
    std::stable_sort(
        attempts.begin(), attempts.end(), [](const LabAttempt& a, const LabAttempt& b) {
            return a.seed != b.seed ? a.seed < b.seed : a.report.attempt < b.report.attempt;
        });
    return attempts;
}

// Writes the rows in the order given. The values must follow the order of the header's columns, so
// a new column has to be added at the same place in both. The two text columns hold fixed words,
// so nothing needs quoting.
std::string AttemptsCsv(const std::vector<LabAttempt>& sorted) {
    std::string out =
        "seed,attempt,level,result,seconds,boxes,kills,waveSize,coins,coinsEarned,diamonds,"
        "meleeDamage,evolutionLevel,upgradesBought,cardsBought,statsBought,cardsEquipped,"
        "timedOut\n";
    for (const LabAttempt& a : sorted) {
        const AttemptReport& r = a.report;
        out += fmt::format("{},{},{},{},{:.2f},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", a.seed,
                           r.attempt, r.level, r.won ? "won" : "lost", r.seconds, r.boxes, r.kills,
                           r.waveSize, r.coins, r.coinsEarned, r.diamonds, r.meleeDamage,
                           r.evolutionLevel, r.upgradesBought, r.cardsBought, r.statsBought,
                           r.cardsEquipped, r.timedOut ? "true" : "false");
    }
    return out;
}

// Groups the attempts by the level they were played on, over all runs. A level nobody played gets
// no row. The order of the attempts does not matter, as wins are summed and the medians sort their
// samples.
std::vector<LevelRow> LevelTable(const std::vector<LabAttempt>& attempts) {
    struct Samples {
        int wins = 0;
        std::vector<double> seconds, killShare, coins;
    };
    // An ordered map, so the rows come out by rising level, which the CSV and the line in the
    // picture build on.
    std::map<int, Samples> byLevel;
    for (const LabAttempt& a : attempts) {
        const AttemptReport& r = a.report;
        Samples& s = byLevel[r.level];
        s.wins += r.won ? 1 : 0;
        s.seconds.push_back(r.seconds);
        // The cast avoids integer division: 9 kills of 12 give 0.75, not 0. An attempt with a wave
        // size of 0 counts as a share of 0.
        s.killShare.push_back(r.waveSize > 0 ? static_cast<double>(r.kills) / r.waveSize : 0);
        s.coins.push_back(static_cast<double>(r.coinsEarned));
    }
    std::vector<LevelRow> rows;
    for (const auto& [level, s] : byLevel) {
        LevelRow row;
        row.level = level;
        row.attempts = static_cast<int>(s.seconds.size());
        row.wins = s.wins;
        // A level is in the map only because an attempt put it there, so the divisor is at least
        // 1.
        row.winRate = static_cast<double>(s.wins) / row.attempts;
        row.medianSeconds = Median(s.seconds);
        row.p90Seconds = Percentile(s.seconds, 0.9);
        row.medianKillShare = Median(s.killShare);
        row.medianCoinsEarned = Median(s.coins);
        rows.push_back(row);
    }
    return rows;
}

std::string LevelsCsv(const std::vector<LevelRow>& rows) {
    std::string out =
        "level,attempts,wins,winRate,medianSeconds,p90Seconds,medianKillShare,"
        "medianCoinsEarned\n";
    for (const LevelRow& r : rows)
        out += fmt::format("{},{},{},{:.3f},{:.1f},{:.1f},{:.3f},{:.1f}\n", r.level, r.attempts,
                           r.wins, r.winRate, r.medianSeconds, r.p90Seconds, r.medianKillShare,
                           r.medianCoinsEarned);
    return out;
}

// Returns six checks in a fixed order, each with what was measured. With no attempts the shares
// and medians are 0, so those goals come out as missed rather than dividing by zero.
std::vector<GoalCheck> CheckGoals(const std::vector<LabAttempt>& sorted,
                                  const std::vector<LevelRow>& rows, const BalanceGoals& goals) {
    std::vector<GoalCheck> out;
    // Per run: its first attempt, and the highest level it reached (a won attempt reaches the
    // next level).
    std::map<uint64_t, std::pair<bool, int>> runs;
    for (const LabAttempt& a : sorted) {
        // try_emplace reports a new entry only for the first attempt seen of a seed. That is the
        // run's first attempt just because the input is sorted; in another order a later one would
        // be judged.
        auto [it, fresh] = runs.try_emplace(a.seed, false, 0);
        if (fresh) it->second.first = a.report.level == 1 && a.report.won;
        // A win on level 7 counts as reaching 8, a loss on level 7 as reaching 7.
        it->second.second = std::max(it->second.second, a.report.level + (a.report.won ? 1 : 0));
    }
    int firstWins = 0;
    std::vector<double> reached;
    for (const auto& [seed, run] : runs) {
        firstWins += run.first ? 1 : 0;
        reached.push_back(run.second);
    }
    const double share = runs.empty() ? 0 : static_cast<double>(firstWins) / runs.size();
    out.push_back({fmt::format("level 1 won at the first attempt by >= {:.0f}% of runs",
                               goals.firstWinShare * 100),
                   share >= goals.firstWinShare,
                   fmt::format("{} of {} runs ({:.1f}%)", firstWins, runs.size(), share * 100)});

    // Points into rows, which stays unchanged while the map is in use.
    std::map<int, const LevelRow*> byLevel;
    for (const LevelRow& r : rows) byLevel[r.level] = &r;
    std::string low, drops;
    // Both start at the end of their range, so the loop can only lower the worst rate and raise
    // the biggest drop.
    double worst = 1, biggestDrop = 0;
    // A level without a row counts as a rate of 0. If level 12 is won at 0.40 and 13 was never
    // played, 13 is listed as not reached and 12 to 13 as a drop of 0.40; from 13 to an equally
    // unplayed 14 the drop is 0.
    for (int level = 1; level <= goals.lastLevel; ++level) {
        auto it = byLevel.find(level);
        const double rate = it == byLevel.end() ? 0 : it->second->winRate;
        worst = std::min(worst, rate);
        if (rate < goals.minWinRate)
            low += fmt::format("{}{} ({})", low.empty() ? "" : ", ", level,
                               it == byLevel.end() ? "not reached" : fmt::format("{:.2f}", rate));
        if (level > 1) {
            auto before = byLevel.find(level - 1);
            const double prev = before == byLevel.end() ? 0 : before->second->winRate;
            // Where the rate rises, the difference is negative and leaves the maximum as it is.
            biggestDrop = std::max(biggestDrop, prev - rate);
            if (prev - rate > goals.maxWinRateDrop)
                drops += fmt::format("{}{} to {} ({:.2f})", drops.empty() ? "" : ", ", level - 1,
                                     level, prev - rate);
        }
    }
    out.push_back({fmt::format("every level from 1 to {} won at a rate >= {:.2f}", goals.lastLevel,
                               goals.minWinRate),
                   low.empty(),
                   low.empty() ? fmt::format("lowest {:.3f}", worst) : "below: " + low});
    out.push_back({fmt::format("no drop of more than {:.2f} from one level to the next",
                               goals.maxWinRateDrop),
                   drops.empty(),
                   drops.empty() ? fmt::format("largest {:.3f}", biggestDrop) : "drops: " + drops});

    // With an even number of runs the median can fall between two levels: 19.5 does not meet a
    // goal of 20.
    const double medianReached = Median(reached);
    out.push_back({fmt::format("the median run reaches level {}", goals.lastLevel),
                   medianReached >= goals.lastLevel,
                   fmt::format("median level reached {:.1f}", medianReached)});

    // Won, lost and timed out attempts all count towards the median length.
    std::vector<double> seconds;
    int timedOut = 0;
    for (const LabAttempt& a : sorted) {
        seconds.push_back(a.report.seconds);
        timedOut += a.report.timedOut ? 1 : 0;
    }
    const double median = Median(seconds);
    out.push_back({fmt::format("the median attempt lasts {:.0f} to {:.0f} s",
                               goals.minMedianSeconds, goals.maxMedianSeconds),
                   median >= goals.minMedianSeconds && median <= goals.maxMedianSeconds,
                   fmt::format("median {:.1f} s", median)});
    out.push_back({"no attempt is given up", timedOut == 0,
                   fmt::format("{} of {} given up", timedOut, sorted.size())});
    return out;
}

// Builds the picture as text from back to front, since in SVG a later element covers an earlier
// one. The title goes into the markup as it is, so it must not contain characters such as < or &.
std::string BalanceSvg(const std::vector<LevelRow>& rows, const BalanceGoals& goals,
                       const std::string& title) {
    constexpr double kW = 960, kH = 540, kLeft = 70, kRight = 80, kTop = 64, kBottom = 60;
    // The plot area is 810 by 416: 960 less 70 and 80, and 540 less 64 and 60.
    const double plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    // The axes cover at least the goals, even if the runs got less far, and grow with the data
    // beyond that.
    int lastLevel = goals.lastLevel;
    double maxSeconds = goals.maxMedianSeconds;
    for (const LevelRow& r : rows) {
        lastLevel = std::max(lastLevel, r.level);
        maxSeconds = std::max(maxSeconds, r.medianSeconds);
    }
    // Leaves a tenth of headroom and rounds up to a multiple of 30: a maximum of 90 s gives 99, so
    // the axis ends at 120.
    const double secondsTop = std::ceil(maxSeconds * 1.1 / 30) * 30;
    const double slot = plotW / lastLevel;
    // The centre of a level's slot. With 20 levels a slot is 40.5 wide, so level 1 sits at 70 +
    // 20.25 = 90.25.
    auto x = [&](double level) { return kLeft + (level - 0.5) * slot; };
    // SVG's y grows downwards, so a rate of 1 lies at the top, 64, and a rate of 0 at the bottom,
    // 480.
    auto yRate = [&](double rate) { return kTop + plotH * (1 - rate); };
    // The same height on the scale of seconds: 90 s on an axis of 120 lies at 64 + 416 * 0.25 =
    // 168.
    auto ySeconds = [&](double s) { return kTop + plotH * (1 - s / secondsTop); };

    std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" )"
        R"(font-family="DejaVu Sans, Arial, sans-serif" font-size="13">)"
        "\n<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n",
        kW, kH);
    svg += fmt::format("<text x=\"{}\" y=\"28\" font-size=\"18\" font-weight=\"bold\">{}</text>\n",
                       kLeft, title);
    // The goals behind everything: the band of median seconds, and the floor of the win rate
    // (a line, so that the two never muddle each other).
    svg += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#e07a1f\" "
        "fill-opacity=\"0.13\"/>\n",
        kLeft, ySeconds(goals.maxMedianSeconds), plotW,
        ySeconds(goals.minMedianSeconds) - ySeconds(goals.maxMedianSeconds));
    // Axes and grid.
    for (int i = 0; i <= 4; ++i) {
        // Each grid line serves both axes: on an axis of 120 s, the line of rate 0.25 is also
        // labelled 30 s.
        const double rate = i / 4.0;
        svg += fmt::format(
            "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#dddddd\"/>\n"
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#2e7d46\">{:.2f}</text>\n"
            "<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"#b85c10\">{:.0f} s</text>\n",
            kLeft, yRate(rate), kLeft + plotW, yRate(rate), kLeft - 8, yRate(rate) + 4, rate,
            kLeft + plotW + 8, yRate(rate) + 4, secondsTop * rate);
    }
    svg += fmt::format(
        "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"none\" "
        "stroke=\"#555555\"/>\n",
        kLeft, kTop, plotW, plotH);
    // Thins out the labels so that they do not run together: 45 levels show 1, 5, 10 and so on, 30
    // levels show 1 and the even ones.
    const int labelEvery = lastLevel > 40 ? 5 : lastLevel > 20 ? 2 : 1;
    for (int level = 1; level <= lastLevel; ++level)
        if (level % labelEvery == 0 || level == 1)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n",
                               x(level), kTop + plotH + 18, level);
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">level</text>\n",
                       kLeft + plotW / 2, kH - 14);
    // Win rate bars, then the seconds line on top.
    for (const LevelRow& r : rows)
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"/>\n",
            x(r.level) - slot * 0.35, yRate(r.winRate), slot * 0.7, yRate(0) - yRate(r.winRate),
            r.winRate >= goals.minWinRate ? "#3fae5f" : "#d9534f");
    // Drawn after the bars, so that the goal stays visible across those that rise above it.
    svg += fmt::format(
        "<line x1=\"{:.1f}\" y1=\"{:.1f}\" x2=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#1f6e37\" "
        "stroke-width=\"2\" stroke-dasharray=\"8 5\"/>\n",
        kLeft, yRate(goals.minWinRate), kLeft + plotW, yRate(goals.minWinRate));
    // The points follow the order of the rows, so these must rise by level. A level without a row
    // is bridged by a straight segment.
    std::string points;
    for (const LevelRow& r : rows)
        points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", x(r.level),
                              ySeconds(r.medianSeconds));
    svg += fmt::format(
        "<polyline points=\"{}\" fill=\"none\" stroke=\"#e07a1f\" stroke-width=\"2.5\"/>\n",
        points);
    // The dots mark the levels that have data; with a single row the line has no length and only
    // its dot shows.
    for (const LevelRow& r : rows)
        svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"#e07a1f\"/>\n",
                           x(r.level), ySeconds(r.medianSeconds));
    // Legend.
    const double ly = 46;
    // The numbered arguments let entries share coordinates: {3} is the baseline of both texts, {6}
    // the height of both ends of the line sample.
    svg += fmt::format(
        "<rect x=\"{0:.1f}\" y=\"{1:.1f}\" width=\"12\" height=\"12\" fill=\"#3fae5f\"/>"
        "<text x=\"{2:.1f}\" y=\"{3:.1f}\">win rate (left; dashed: the goal, at least {4:.2f})"
        "</text>\n"
        "<line x1=\"{5:.1f}\" y1=\"{6:.1f}\" x2=\"{7:.1f}\" y2=\"{6:.1f}\" stroke=\"#e07a1f\" "
        "stroke-width=\"2.5\"/>"
        "<text x=\"{8:.1f}\" y=\"{3:.1f}\">median seconds (right; orange band: {9:.0f} to {10:.0f} "
        "s)"
        "</text>\n",
        kLeft, ly - 10, kLeft + 18, ly, goals.minWinRate, kLeft + 430, ly - 4, kLeft + 452,
        kLeft + 458, goals.minMedianSeconds, goals.maxMedianSeconds);
    svg += "</svg>\n";
    return svg;
}

}  // namespace app::sim
