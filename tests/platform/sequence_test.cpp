// Timed sequences and Invoke.
#include "support/test_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks when timed sequences run, wait and stop, and the same for Invoke. Owner's coroutines
// write to its log at each part, so the log shows which parts ran. A test starts one with
// StartSequence, which runs the first part at once, then steps the world to resume the rest.
// Sequences are tied to their owner's object: deactivating or destroying it ends them for good,
// while disabling only the component does not.
struct Owner : Behaviour {
    std::vector<std::string> log;
    Sequence Timed(float s, bool real) {
        log.push_back("begin");
        if (real) {
            co_await WaitRealtime(s);
        } else {
            co_await WaitSeconds(s);
        }
        log.push_back("end");
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(fmt::format("f{}", Time::frameCount()));
            co_await NextFrame();
        }
    }
    // Holds the pointer, not the value, so the flag must outlive the sequence.
    Sequence Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    // Takes a pointer because the first part runs inside StartSequence, before the caller's handle
    // is assigned. The wait before StopSequence gives that assignment time to happen.
    Sequence Self(SequenceHandle* me) {
        log.push_back("a");
        co_await NextFrame();
        StopSequence(*me);
        log.push_back("b");  // the current part finishes; no later part runs
        co_await NextFrame();
        log.push_back("never");
    }
};

class Sequences : public ::testing::Test {
protected:
    TestWorld world;
    // Initialised from world, so it must stay declared after it.
    Owner& owner = world.Create("owner").AddComponent<Owner>();
};

TEST_F(Sequences, FirstPartRunsInsideTheStartCall) {
    StartSequence(owner, owner.Timed(1, false));
    EXPECT_EQ(owner.log, std::vector<std::string>{"begin"});
}

TEST_F(Sequences, WaitSecondsStallsAtTimeScaleZeroWhileWaitRealtimeGoesOn) {
    // A second owner keeps the two logs apart.
    Owner& other = world.Create("other").AddComponent<Owner>();
    Time::SetTimeScale(0);
    StartSequence(owner, owner.Timed(0.5f, false));
    StartSequence(other, other.Timed(0.5f, true));
    world.StepSeconds(1.0f);
    EXPECT_EQ(owner.log.size(), 1u);
    EXPECT_EQ(other.log.size(), 2u);
    Time::SetTimeScale(1);
    // The wait made no progress while the scale was zero, so it still needs its full 0.5 seconds;
    // 0.55 leaves a margin for rounding.
    world.StepSeconds(0.55f);
    EXPECT_EQ(owner.log.size(), 2u);
}

TEST_F(Sequences, WaitSecondsResumesOnTheFirstFrameAtOrPastItsTime) {
    StartSequence(owner, owner.Timed(0.25f, false));
    int frames = 0;
    // The cap of 100 ends the loop if the sequence never resumes.
    while (owner.log.size() < 2 && frames < 100) {
        world.Step();
        ++frames;
    }
    // At sixty steps a second 0.25 seconds is 15 frames; one more is allowed for rounding in the
    // summed time.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
}

TEST_F(Sequences, ZeroWaitAndNextFrameResumeOnTheNextFrame) {
    StartSequence(owner, owner.Timed(0, false));
    EXPECT_EQ(owner.log.size(), 1u);
    world.Step();
    EXPECT_EQ(owner.log.size(), 2u);
    owner.log.clear();
    StartSequence(owner, owner.Frames(3));
    // The first entry is logged inside the start call and two more on the next two frames; the
    // third step lets the loop finish.
    world.Step(3);
    ASSERT_EQ(owner.log.size(), 3u);
    EXPECT_NE(owner.log[0], owner.log[1]);
}

TEST_F(Sequences, StopsWhenTheOwnerObjectIsDeactivatedButNotWhenTheOwnerIsDisabled) {
    StartSequence(owner, owner.Timed(0.1f, false));
    owner.SetEnabled(false);
    world.StepSeconds(0.2f);
    EXPECT_EQ(owner.log.size(), 2u) << "a disabled owner finishes what it started";

    owner.log.clear();
    owner.SetEnabled(true);
    SequenceHandle h = StartSequence(owner, owner.Timed(0.1f, false));
    EXPECT_TRUE(IsSequenceRunning(h));
    owner.sceneObject().SetActive(false);
    EXPECT_FALSE(IsSequenceRunning(h));
    owner.sceneObject().SetActive(true);
    world.StepSeconds(0.3f);
    // Activating the object again does not revive the sequence, so "end" never arrives.
    EXPECT_EQ(owner.log, std::vector<std::string>{"begin"});
}

TEST_F(Sequences, StopsWhenTheOwnerIsDestroyed) {
    StartSequence(owner, owner.Timed(0.1f, false));
    Destroy(owner.sceneObject());
    world.StepSeconds(0.3f);
    // The owner and its log are gone by now, so the check asks the engine for its running count.
    EXPECT_EQ(world.engine().sequences().runningCount(), 0u);
}

TEST_F(Sequences, StopSequenceFromInsideEndsAfterTheCurrentPart) {
    SequenceHandle h;
    h = StartSequence(owner, owner.Self(&h));
    world.Step(4);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Sequences, WaitUntilChecksEachLaterFrame) {
    bool flag = true;
    StartSequence(owner, owner.Until(&flag));
    EXPECT_TRUE(owner.log.empty()) << "never resumes in the frame that suspended";
    world.Step();
    EXPECT_EQ(owner.log.size(), 1u);
}

TEST_F(Sequences, InactiveOwnerCannotStartASequence) {
    testing_support::ExpectError("StartSequence: 'owner' is inactive, the sequence cannot start");
    owner.sceneObject().SetActive(false);
    // Calling Timed runs none of its body until the sequence is started, so a refused start leaves
    // the log empty.
    SequenceHandle h = StartSequence(owner, owner.Timed(0.1f, false));
    EXPECT_FALSE(h);
    EXPECT_TRUE(owner.log.empty());
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "inactive"));
}

TEST_F(Sequences, InvokeRunsLaterOnTheScaledClockUnlessTheOwnerDies) {
    int ran = 0;
    Invoke(
        owner, [&] { ++ran; }, 0.2f);
    world.StepSeconds(0.1f);
    EXPECT_EQ(ran, 0);
    // 0.1 + 0.15 = 0.25 seconds, past the 0.2 second delay.
    world.StepSeconds(0.15f);
    EXPECT_EQ(ran, 1);
    Invoke(
        owner, [&] { ++ran; }, 0.2f);
    // Destroyed before the second delay is over, so that call is dropped and the count stays at 1.
    Destroy(owner.sceneObject());
    world.StepSeconds(0.5f);
    EXPECT_EQ(ran, 1);
}

}  // namespace
