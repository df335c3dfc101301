// Animation events: once per pass over their time, after the pose, only while their clip plays.
#include "animator_fixture.h"
#include "support/log_guard.h"

using namespace anim_test;

namespace {

// Plays clips that carry named events and counts which handlers run, and when. A test binds its
// handlers on the recorder or on another behaviour, then steps the world; the animator samples the
// frame's pose first and then delivers the events whose time was passed. The first tests cover
// counting over loops, long frames and state entry. The others cover handlers that change, destroy
// or create animators during delivery, and which objects receive an event at all.
class Events : public AnimatorWorld {
protected:
    // One looping state of 1 s with events at its start, middle and end.
    void UseLoop() {
        auto loop = MakeClip("loop", 1, true);
        // The end of one pass and the start of the next fall on the same moment, yet both events
        // must fire there, each once.
        loop->AddEvent(0, "Start").AddEvent(0.5f, "Mid").AddEvent(1, "End");
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Loop", loop);
        Use(c);
        for (const char* m : {"Start", "Mid", "End"}) recorder.Listen(m);
    }
};

TEST_F(Events, ALoopFiresEachEventOncePerPass) {
    UseLoop();
    // Stopping at 2.4 s keeps the end clear of every event time, so rounding in the summed frame
    // times cannot change the counts.
    world.StepSeconds(2.4f);
    EXPECT_EQ(recorder.Count("Start"), 3) << "at 0, 1 and 2 s";
    EXPECT_EQ(recorder.Count("Mid"), 2) << "at 0.5 and 1.5 s";
    EXPECT_EQ(recorder.Count("End"), 2) << "at 1 and 2 s";
}

TEST_F(Events, ALongFrameFiresEveryPassItCrosses) {
    testing_support::ExpectWarning("Physics fell behind");  // the long frame
    UseLoop();
    // One single frame of 3.2 s crosses Mid at 0.5, 1.5 and 2.5, End at 1, 2 and 3, and Start at
    // 0, 1, 2 and 3. Checking only the last pass would lose most of them.
    world.Step(1, 3.2f);
    EXPECT_EQ(recorder.Count("Mid"), 3);
    EXPECT_EQ(recorder.Count("Start"), 4);
    EXPECT_EQ(recorder.Count("End"), 3);
    // and in pass order: the end of one pass before the start of the next
    ASSERT_GE(recorder.calls.size(), 4u);
    EXPECT_EQ(recorder.calls[0], "Start");
    EXPECT_EQ(recorder.calls[1], "Mid");
}

TEST_F(Events, ANonLoopingClipFiresEachEventOnceEvenOnALongFrame) {
    testing_support::ExpectWarning("Physics fell behind");  // the long frame
    auto swing = MakeClip("swing", 0.5f, false);
    swing->AddEvent(0.25f, "Hit").AddEvent(0.5f, "Done");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Swing", swing);
    Use(c);
    recorder.Listen("Hit");
    recorder.Listen("Done");
    // The frame is twenty times the clip's length. Time past the end must not count as further
    // passes, and the two seconds that follow must not fire the events again.
    world.Step(1, 10);
    world.StepSeconds(2);
    EXPECT_EQ(recorder.Count("Hit"), 1);
    EXPECT_EQ(recorder.Count("Done"), 1);
}

TEST_F(Events, EventsFireAfterThePoseOfTheirFrameIsSampled) {
    auto rise = MakeClip("rise", 1, false);
    // The empty path moves the model itself by one unit per second. The height the recorder notes
    // is therefore the time of the pose that was in place when the handler ran.
    rise->Position("", 0, {0, 0, 0}).Position("", 1, {0, 1, 0});
    rise->AddEvent(0.5f, "Check");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Rise", rise);
    Use(c);
    recorder.Listen("Check");
    world.StepSeconds(0.6f);
    ASSERT_EQ(recorder.heights.size(), 1u);
    // the pose of the frame that passed 0.5 s, not the one before it
    EXPECT_GE(recorder.heights[0], 0.5f);
    // At one unit per second, a frame that just passed 0.5 s can be at most one frame's time above
    // 0.5.
    EXPECT_LE(recorder.heights[0], 0.5f + TestWorldFrame());
}

TEST_F(Events, NoEventsForAClipThatIsNoLongerPlaying) {
    auto a = MakeClip("a", 1, false);
    a->AddEvent(0.3f, "A1").AddEvent(0.9f, "A2");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("go");
    c->AddState("A", a);
    c->AddState("B", HoldX("b", 1));
    c->AddTransition("A", "B").If("go");
    Use(c);
    recorder.Listen("A1");
    recorder.Listen("A2");
    // At 0.5 s the event at 0.3 has fired and the one at 0.9 is still ahead. The two seconds after
    // the trigger would reach it if A kept playing.
    world.StepSeconds(0.5f);
    animator.SetTrigger("go");
    world.StepSeconds(2);
    EXPECT_EQ(recorder.Count("A1"), 1);
    EXPECT_EQ(recorder.Count("A2"), 0);
}

TEST_F(Events, AHandlerThatRedrivesTheAnimatorCutsTheRestOfItsFrame) {
    auto a = MakeClip("a", 1, false);
    // Both events share one time, so they come due in the same frame and First, added first, is
    // delivered first. Its handler can then cut off Second.
    a->AddEvent(0.5f, "First").AddEvent(0.5f, "Second");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("A", a);
    c->AddState("B", HoldX("b", 1));
    Use(c);
    recorder.Listen("Second");
    Animator* anim = &animator;
    // Bound directly and not through Listen, because this handler must act on the animator while
    // its events are still being delivered.
    recorder.BindMessage("First", [anim] { anim->Play("B"); });
    world.StepSeconds(1);
    EXPECT_EQ(recorder.Count("Second"), 0);
    EXPECT_TRUE(animator.IsInState("B"));
}

TEST_F(Events, AHandlerThatDestroysTheAnimatorOrItsObjectEndsTheDelivery) {
    auto a = MakeClip("a", 1, false);
    a->AddEvent(0.5f, "Die").AddEvent(0.5f, "After");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("A", a);
    // at once (the component) and deferred (the whole object): no later event either way
    for (bool immediate : {true, false}) {
        // Each round needs a model of its own, since the handler destroys the animator or the
        // whole object. The controller is shared between the rounds.
        SceneObject& m = world.Create("model");
        auto& r = m.AddComponent<EventRecorder>();
        Animator& anim = m.AddComponent<Animator>(c);
        int after = 0;
        r.BindMessage("After", [&after] { ++after; });
        r.BindMessage("Die", [&anim, &m, immediate] {
            if (immediate)
                DestroyImmediate(&anim);
            else
                Destroy(m);
        });
        // In the deferred round the object itself is gone by the time of the check, so it is
        // reached through a Ref that can be tested. In the immediate round the object lives on and
        // only its animator is missing.
        Ref<SceneObject> alive(m);
        world.StepSeconds(1);
        EXPECT_EQ(after, 0) << (immediate ? "DestroyImmediate(animator)" : "Destroy(object)");
        EXPECT_EQ(alive ? alive->GetComponent<Animator>() : nullptr, nullptr);
    }
    EXPECT_EQ(system().animatorCount(), 1u) << "only the fixture's own animator is left";
}

TEST_F(Events, EventsAtTheStartOfAStateFireOnEntry) {
    auto pop = MakeClip("pop", 0.3f, false);
    pop->AddEvent(0, "Popped");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("pop");
    c->AddState("Idle", nullptr);
    c->AddState("Pop", pop);
    c->AddAnyStateTransition("Pop").If("pop");
    c->AddTransition("Pop", "Idle").ExitTime(1);
    Use(c);
    recorder.Listen("Popped");
    // A step in Idle, to show that an event at time 0 belongs to entering Pop and not to starting
    // the controller.
    world.Step();
    EXPECT_EQ(recorder.Count("Popped"), 0);
    animator.SetTrigger("pop");
    // The step that takes the trigger also enters the state and delivers its event at 0, with no
    // frame of delay.
    world.Step();
    EXPECT_EQ(recorder.Count("Popped"), 1);
    // Long enough for the 0.3 s clip to finish and its exit transition to lead back to Idle, so
    // the next trigger is a new entry.
    world.StepSeconds(0.5f);
    animator.SetTrigger("pop");
    world.Step();
    EXPECT_EQ(recorder.Count("Popped"), 2);
}

TEST_F(Events, AnEventWithoutAHandlerLogsOnce) {
    testing_support::ExpectWarning("animation event 'Nobody' has no handler on its object");
    auto c = std::make_shared<AnimatorController>();
    auto loop = MakeClip("loop", 1, true);
    loop->AddEvent(0.5f, "Nobody");
    c->AddState("Loop", loop);
    Use(c);
    // Cleared after setup, so the lines counted below come from playing alone.
    world.log().Clear();
    // The event comes due at 0.5, 1.5 and 2.5 s, so logging on each delivery would give three
    // lines where one is expected.
    world.StepSeconds(3.2f);
    int lines = 0;
    for (const LogLine& l : world.log().lines())
        lines += l.text.find("Nobody") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(Events, HandlersAreFoundOnEveryBehaviourOfTheAnimatedObjectOnly) {
    // the relay pattern: a small component next to the animator forwards the event
    UseLoop();
    int relayed = 0, elsewhere = 0;
    // A second behaviour on the same object. Both it and the fixture's recorder must be called, so
    // delivery may not stop at the first handler found.
    model.AddComponent<EventRecorder>().BindMessage("Mid", [&] { ++relayed; });
    body.AddComponent<EventRecorder>().BindMessage("Mid", [&] { ++elsewhere; });
    world.StepSeconds(0.6f);
    EXPECT_EQ(relayed, 1);
    EXPECT_EQ(recorder.Count("Mid"), 1);
    EXPECT_EQ(elsewhere, 0) << "children do not receive their parent's events";
}

TEST_F(Events, AnAnimatorCreatedByAHandlerStartsOnTheNextFrame) {
    // the handler is bound on the first model only
    testing_support::ExpectWarning("Animator on 'spawned': animation event 'Start' has no handler");
    UseLoop();
    auto c = animator.controller();
    Animator* spawned = nullptr;
    SceneObject* world_model = &model;
    recorder.BindMessage("Mid", [&, world_model] {
        // Mid comes round again with every loop; the guard keeps the handler from creating another
        // animator each time.
        if (!spawned)
            spawned = &world.Create("spawned", &world_model->transform()).AddComponent<Animator>(c);
    });
    // Stepping ends with the frame in which the handler ran. A time of 0 then shows that the new
    // animator was not advanced in the frame that created it.
    ASSERT_TRUE(world.StepUntil([&] { return spawned != nullptr; }, 1));
    EXPECT_FLOAT_EQ(spawned->normalizedTime(), 0);
    world.Step();
    EXPECT_GT(spawned->normalizedTime(), 0);
    EXPECT_EQ(system().animatorCount(), 2u);
}

TEST_F(Events, ASceneLoadLeavesNoAnimatorBehind) {
    UseLoop();
    EXPECT_EQ(system().animatorCount(), 1u);
    // The count is read before any further step, so the old scene's animator must already be
    // unregistered when the load returns. From here on the test uses only the world and the
    // system, not the fixture's references to the old objects.
    world.LoadScene(1, "Other", [](Scene&) {});
    EXPECT_EQ(system().animatorCount(), 0u);
    // A few frames with no animator registered, to show that updating goes on without the old one.
    world.Step(3);
}

}  // namespace
