// The same seed and input give the same game: an attempt played twice from the same start has
// the same fingerprint every frame, and a recorded attempt replayed alone, from the start the
// recording kept, is the same game again with the same report.
#include "app/sim/attempt_session.h"
#include "app/sim/frame_hash.h"
#include "scenario_world.h"

#include <cstdlib>
#include <filesystem>

namespace scenario {
namespace {

using app::sim::FormatReport;
using app::sim::PlayReplay;
using app::sim::PlaySessionAttempt;
using app::sim::Replay;
using app::sim::ReplayResult;
using app::sim::ReportFormat;
using app::sim::RunConfig;
using app::sim::SessionHooks;

/// A fresh data folder, removed afterwards.
class Folder {
public:
    Folder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lootwave-determinism-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// Every frame's fingerprint, up to the attempt's result.
SessionHooks Fingerprints(std::vector<uint32_t>& out) {
    SessionHooks hooks;
    hooks.onFrame = [&out](Engine& engine) { out.push_back(app::sim::FrameHash(engine)); };
    return hooks;
}

RunConfig RunOf(uint64_t seed, const Folder& folder) {
    RunConfig run;
    run.seed = seed;
    run.dataDir = folder.path();
    return run;
}

TEST(Determinism, TheSameAttemptPlayedTwiceIsTheSameGameEveryFrame) {
    testing_support::ExpectError(testing_support::kNewGameError);  // fresh data folders
    Folder a, b;
    std::vector<uint32_t> first, second;
    const AttemptReport one =
        PlaySessionAttempt(RunOf(11, a), 1, nullptr, Fingerprints(first)).report;
    const AttemptReport two =
        PlaySessionAttempt(RunOf(11, b), 1, nullptr, Fingerprints(second)).report;
    ASSERT_GT(first.size(), 1000u) << "a whole attempt";
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "the games part at frame " << i + 1;
    EXPECT_EQ(FormatReport(one, ReportFormat::Json), FormatReport(two, ReportFormat::Json));

    // The fingerprint sees the game: another seed is another game.
    Folder c;
    std::vector<uint32_t> other;
    PlaySessionAttempt(RunOf(12, c), 1, nullptr, Fingerprints(other));
    EXPECT_NE(first, other);
}

TEST(Determinism, ARecordedAttemptReplayedAloneIsTheSameGameAndReport) {
    // The second attempt of a run starts from what the first left in the data folder: the
    // replay must carry that start to play alone.
    testing_support::ExpectError(testing_support::kNewGameError);  // the first attempt only
    Folder folder;
    const RunConfig run = RunOf(5, folder);
    PlaySessionAttempt(run, 1);
    Replay recorded;
    std::vector<uint32_t> live, replayed;
    const AttemptReport report = PlaySessionAttempt(run, 2, &recorded, Fingerprints(live)).report;
    ASSERT_EQ(report.level, 2) << "the first attempt is won";
    EXPECT_FALSE(recorded.prefs.empty());
    EXPECT_EQ(recorded.frames.size(), live.size());
    EXPECT_EQ(recorded.checkpoints.size(), live.size() / Replay::kCheckpointFrames);

    const Replay reread =
        app::sim::DecodeReplay(app::sim::EncodeReplay(recorded)).replay.value_or(Replay());
    const ReplayResult result = PlayReplay(reread, Fingerprints(replayed));
    EXPECT_FALSE(result.partedAt) << "parted at frame " << result.partedAt.value_or(0);
    EXPECT_FALSE(result.inputRanOut);
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i)
        ASSERT_EQ(replayed[i], live[i]) << "the replay parts at frame " << i + 1;
    EXPECT_EQ(FormatReport(result.report, ReportFormat::Json), recorded.report);
}

TEST(Determinism, AReplayThatPlaysDifferentlyTellsTheFrameWhereItParts) {
    testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
    testing_support::ExpectWarning("the input ran out before the result");
    Folder folder;
    Replay recorded;
    PlaySessionAttempt(RunOf(3, folder), 1, &recorded);
    ASSERT_GT(recorded.checkpoints.size(), 3u);
    Replay changed = recorded;
    changed.checkpoints[2] ^= 1u;
    EXPECT_EQ(PlayReplay(changed).partedAt, 3 * Replay::kCheckpointFrames);

    // Input cut short: the attempt ends where its input does, and says so.
    Replay cut = recorded;
    cut.frames.resize(cut.frames.size() / 2);
    const ReplayResult result = PlayReplay(cut);
    EXPECT_TRUE(result.inputRanOut);
    EXPECT_EQ(result.frames, cut.frames.size());
}

}  // namespace
}  // namespace scenario
