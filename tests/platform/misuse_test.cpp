// Misuse that fails loudly: a dead handle read, a failed assertion, a frame re-entered from
// inside itself, and a physics backlog too long for one frame.
#include "platform/assert.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using testing_support::TestWorld;

namespace {

#if LOOTWAVE_CHECKED_REFS
// DestroyImmediate takes effect before the next statement, so the handle already names a dead
// target when it is read. The reads run in EXPECT_DEATH's child process, which leaves this test
// running to check the second case.
TEST(MisuseDeathTest, ReadingThroughADeadHandleStopsWithItsTypeAndWhyItIsDead) {
    TestWorld world;
    Ref<Transform> gone = world.Create("gone").transform();
    DestroyImmediate(&gone->sceneObject());
    EXPECT_DEATH((void)gone->position(),
                 "Ref<platform::Transform> dereferenced after its target was destroyed");
    // A default Ref never had a target, and its message differs from the one for a target that was
    // destroyed.
    Ref<SceneObject> none;
    EXPECT_DEATH((void)(*none).name,
                 "Ref<platform::SceneObject> dereferenced, but it names nothing");
}
#endif

TEST(Assertions, AFailedCheckLogsTheConditionAndThePlaceAndLetsTheCallerSkipTheStep) {
    // Two fragments are expected, the text up to the parenthesis and the file name, so whatever
    // path stands between them is not pinned.
    testing_support::ExpectError("assertion failed: 1 + 1 == 3 (");
    testing_support::ExpectError("misuse_test.cpp");
    int steps = 0;
    // LW_ASSERT yields the condition as a value, which is how a caller guards a step with it:
    // false leaves steps at 0.
    if (LW_ASSERT(1 + 1 == 3, "the content's camera")) ++steps;
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(LW_ASSERT(steps == 0, "never logged"));
}

TEST(AssertionsDeathTest, InFatalModeAFailedCheckStopsTheProcessWithItsMessage) {
    // SetFatal is called inside the death statement, so only the child process turns fatal and
    // later tests keep the logging mode.
    EXPECT_DEATH((Assert::SetFatal(true), (void)LW_ASSERT(false, "the content's camera")),
                 "assertion failed: false .* the content's camera");
}

// Runs a function supplied by the test from Update, which places that call inside a running frame.
struct Hook : Behaviour {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

TEST(FrameReentry, LoadingShuttingDownOrSteppingFromInsideAFrameAssertsAndDoesNothing) {
    struct Case {
        const char* call;
        std::function<void(Engine&)> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"LoadSceneNow", [](Engine& e) { e.LoadSceneNow(1); },
         "Engine::LoadSceneNow(1) inside a frame: use SceneManager::LoadScene(1), which loads at "
         "the end of the frame"},
        {"Shutdown", [](Engine& e) { e.Shutdown(); },
         "Engine::Shutdown inside a frame: use Application::Quit()"},
        {"Step", [](Engine& e) { e.Step(TestWorld::kFrame); },
         "Engine::Step inside a frame: a frame cannot run another one"},
    };
    for (const Case& c : cases) {
        testing_support::ExpectError(c.message);
        TestWorld world;
        world.engine().sceneList().Register(1, "Other", [](Scene&) {});
        Hook& hook = world.Create("hook").AddComponent<Hook>();
        int quits = 0;
        struct QuitCounter : Behaviour {
            int* quits = nullptr;
            void OnApplicationQuit() override { ++*quits; }
        };
        world.Create("quit").AddComponent<QuitCounter>().quits = &quits;
        // The handle turns false if the object is destroyed, so a scene replaced in mid-frame
        // shows up without touching a dangling reference.
        Ref<Hook> alive = hook;
        hook.onUpdate = [&] {
            EXPECT_TRUE(world.engine().stepping()) << c.call;
            c.misuse(world.engine());
        };
        const int64_t frame = Time::frameCount();
        world.Step();
        EXPECT_TRUE(alive) << c.call << ": the scene running the frame stays";
        // Had LoadSceneNow(1) gone through, the index would be 1 here.
        EXPECT_EQ(world.scene().buildIndex(), 0) << c.call;
        EXPECT_EQ(quits, 0) << c.call;
        EXPECT_EQ(Time::frameCount(), frame + 1) << c.call << ": no frame inside the frame";
        EXPECT_FALSE(world.engine().stepping());
    }
}

TEST(FrameReentry, ASceneBuilderCannotLoadAnotherSceneAtOnce) {
    testing_support::ExpectError("Engine::LoadSceneNow(2) while a scene is built");
    TestWorld world;
    world.engine().sceneList().Register(2, "Second", [](Scene& s) { s.CreateObject("second"); });
    world.LoadScene(1, "First", [&](Scene& s) {
        s.CreateObject("first");
        // Called while scene 1 is still being filled: the request is refused, and the build goes
        // on to leave scene 1 current with its object.
        world.engine().LoadSceneNow(2);
    });
    EXPECT_EQ(world.scene().buildIndex(), 1);
    EXPECT_TRUE(world.scene().Find("first"));
}

TEST(FixedSteps, ABacklogPastTheStepLimitIsDroppedCountedAndLoggedOncePerEpisode) {
    testing_support::ExpectWarning(
        "Physics fell behind: a frame of 1.000 s needs more than 8 "
        "fixed steps of 0.0200 s; 42 dropped");
    TestWorld world;
    Time::SetFixedDeltaTime(0.02f);
    Log::Capture log;
    world.Step(1, 1.f);  // 50 steps due: 8 run, 42 dropped
    world.Step(2, 1.f);  // the same episode
    // Bound by reference, so the checks after the later steps read the updated counters.
    const Engine::FixedStepDrops& drops = world.engine().fixedStepDrops();
    EXPECT_EQ(drops.frames, 3);
    // Each one-second frame owes 1 / 0.02 = 50 steps and runs 8, so three frames drop 3 * 42 =
    // 126.
    EXPECT_EQ(drops.steps, 3 * 42);
    EXPECT_EQ(drops.episodes, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    // 0.1 / 0.02 = 5 steps fit under the limit of 8. Nothing is dropped, and the next backlog
    // counts and logs as a second episode.
    world.Step(1, 0.1f);  // 5 steps: physics keeps up, the episode ends
    world.Step(1, 1.f);
    EXPECT_EQ(drops.episodes, 2);
    EXPECT_EQ(drops.frames, 4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
