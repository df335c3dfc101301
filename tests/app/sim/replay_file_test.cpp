// Replay files: what is written reads back exactly, and a file of another format version, a
// damaged one or no replay at all gives a clear error rather than a crash.
#include "app/sim/replay.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using app::sim::DecodeReplay;
using app::sim::EncodeReplay;
using app::sim::InputFrame;
using app::sim::InputPlayback;
using app::sim::Replay;
using platform::InputState;
using platform::Key;
using platform::PrefEntry;
using platform::PrefType;

// A replay with the cases that are hard to carry: full-width seeds, one preference of each type,
// long runs of unchanged input and a stretch where the stick moves on every frame. A field not set
// here, such as frameSeconds, keeps its default and is still compared by ExpectSame.
Replay Sample() {
    Replay r;
    r.runSeed = 0xFFFFFFFFFFFFFFFFull;
    r.attempt = 7;
    // Odd and above 2^53, so a trip through a double would round it to 12345678901234568 and fail
    // the comparison.
    r.engineSeed = 12345678901234567ull;
    r.scene = 1;
    r.screenWidth = 540;
    r.screenHeight = 960;
    r.prefs = {{"Coins", PrefType::String, 0, 0, "1200"},
               {"GameLevel", PrefType::Int, 4, 0, ""},
               {"Volume", PrefType::Float, 0, 0.30000001f, ""}};
    r.gameData = R"({"level":3,"meleeDamage":7.5})";
    r.report = R"({"attempt":7,"result":"lost"})";
    // One frame is changed in place and copied out 200 times, so every change lasts until the next
    // one. The button is down on frame 50 only, but the pointer stays at (270.25, 480.5) through
    // frame 199, and Escape stays held from 150 on.
    InputFrame f;
    for (int i = 0; i < 200; ++i) {
        if (i == 50) f.pointer = {270.25f, 480.5f};
        if (i == 50) f.buttons = 1;
        if (i == 51) f.buttons = 0;
        if (i >= 100) f.stick = {std::sin(i * 0.1f), -1};
        // Held keys are a bit mask indexed by the Key value. The one must be 64 bits wide before
        // the shift, since shifting a plain int by 32 or more is undefined.
        if (i == 150) f.keys = uint64_t{1} << static_cast<int>(Key::Escape);
        r.frames.push_back(f);
    }
    r.checkpoints = {1, 0xDEADBEEF, 3};
    return r;
}

// EXPECT rather than ASSERT, so one run reports every field that differs. A field added to Replay
// has to be added here too, or its loss in the file would go unnoticed. Floats are compared
// exactly.
void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.runSeed, b.runSeed);
    EXPECT_EQ(a.attempt, b.attempt);
    EXPECT_EQ(a.engineSeed, b.engineSeed);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.frameSeconds, b.frameSeconds);
    EXPECT_EQ(a.prefs, b.prefs);
    EXPECT_EQ(a.gameData, b.gameData);
    EXPECT_EQ(a.report, b.report);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.checkpoints, b.checkpoints);
}

TEST(ReplayFile, ReadsBackExactlyAndKeepsUnchangedFramesShort) {
    const Replay sample = Sample();
    const std::string bytes = EncodeReplay(sample);
    app::sim::ReplayRead read = DecodeReplay(bytes);
    ASSERT_TRUE(read.replay) << read.error;
    ExpectSame(*read.replay, sample);
    // 100 frames of a moving stick cost 9 bytes each; the still stretches a few bytes in all.
    EXPECT_LT(bytes.size(), 2000u);

    // The other extreme: no frames, and game data that is absent. It has to come back absent, not
    // as an empty string.
    Replay empty;
    empty.gameData.reset();
    read = DecodeReplay(EncodeReplay(empty));
    ASSERT_TRUE(read.replay) << read.error;
    ExpectSame(*read.replay, empty);
}

TEST(ReplayFile, AnotherVersionDamageOrNoReplayGiveAClearError) {
    const std::string good = EncodeReplay(Sample());
    // Overwrites the four bytes that follow the eight-character magic and leaves the rest as
    // written. The expected message names the version, not damage.
    auto withVersion = [&](uint32_t v) {
        std::string b = good;
        std::memcpy(b.data() + 8, &v, 4);
        return b;
    };
    // Flips a single bit, so the byte differs whatever it held: 0x00 becomes 0x40 and 0x40 becomes
    // 0x00.
    auto flipped = [&](size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x40);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a replay file"},
        {"text", "attempt 1 level 1 won\n", "not a replay file"},
        {"magic only", "LWREPLAY", "not a replay file"},
        {"an older format", withVersion(0), "replay format 0; this build plays format 1"},
        {"a newer format", withVersion(2), "replay format 2; this build plays format 1"},
        {"a changed byte in the start", flipped(40), "damaged replay"},
        {"a changed byte in the frames", flipped(good.size() - 40), "damaged replay"},
        {"cut short", good.substr(0, good.size() / 2), "damaged replay"},
        {"bytes after the end", good + "xyz", "damaged replay"},
    };
    // The expected text only has to occur within the message, so a message may carry more detail.
    for (const auto& c : cases) {
        const app::sim::ReplayRead read = DecodeReplay(c.bytes);
        EXPECT_FALSE(read.replay) << c.what;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
    }
    EXPECT_FALSE(app::sim::ReadReplay("/nonexistent/x.lwreplay").replay);
}

TEST(ReplayFile, PlaybackMakesTheEdgesAndMovementTheRecordingSaw) {
    // What a driver did: move and press on frame 2, release on frame 3, hold Escape on 4.
    InputState driven, played;
    std::vector<InputFrame> frames;
    std::vector<InputState> seen;
    // Frames count from 1, and frames 1 and 5 bring no new press or release, so playback is also
    // checked where nothing begins or ends.
    for (int frame = 1; frame <= 5; ++frame) {
        if (frame == 2) {
            driven.SetPointerPosition({100, 200});
            driven.PressPointer(0);
        }
        if (frame == 3) driven.ReleasePointer(0);
        if (frame == 4) driven.PressKey(Key::Escape);
        driven.SetStick({0.5f, -0.25f});
        // Captured and copied before EndFrame, while this frame's edges and movement can still be
        // read. Button 0 is held on frame 2 and not on 3, so playback has to show down on 2 and up
        // on 3.
        frames.push_back(app::sim::CaptureInput(driven));
        seen.push_back(driven);
        driven.EndFrame();
    }
    InputPlayback playback(frames);
    for (const InputState& expect : seen) {
        ASSERT_TRUE(playback.Next(played));
        EXPECT_EQ(played.PointerDown(0), expect.PointerDown(0));
        EXPECT_EQ(played.PointerUp(0), expect.PointerUp(0));
        EXPECT_EQ(played.PointerHeld(0), expect.PointerHeld(0));
        EXPECT_EQ(played.pointerDelta(), expect.pointerDelta());
        EXPECT_EQ(played.pointerPosition(), expect.pointerPosition());
        EXPECT_EQ(played.KeyDown(Key::Escape), expect.KeyDown(Key::Escape));
        EXPECT_EQ(played.stick(), expect.stick());
        // Closes the frame just as the driven state did, so both enter the next one from the same
        // footing.
        played.EndFrame();
    }
    // Five frames were recorded, so the sixth request reports the end.
    EXPECT_FALSE(playback.Next(played));
}

}  // namespace
