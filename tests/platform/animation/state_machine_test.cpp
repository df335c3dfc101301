// Animator state machine: parameters, triggers, transitions, exit times, cross-fades, clocks
// and the component's enable/destroy contract.
#include "animator_fixture.h"
#include "support/log_guard.h"

#include <functional>

using namespace anim_test;

namespace {

// Idle (loop 1 s) and Attack (0.5 s, "Hit" at 0.25); any state -> Attack on the trigger,
// Attack -> Idle at its end.
std::shared_ptr<AnimatorController> CombatController(bool attackRestartsItself = false) {
    // The name is part of the log text that UnknownOrMistypedParametersLogOnceAndChangeNothing
    // expects ("controller 'combat' has no such parameter"), so the two change together.
    auto c = std::make_shared<AnimatorController>("combat");
    c->AddTrigger("Attack");
    c->AddBool("isWalking");
    auto attack = MakeClip("attack", 0.5f, false);
    // The event sits halfway through the clip, at normalized time 0.5. The tests count "Hit" to
    // tell how far each attack got, so the timings below depend on this value.
    attack->AddEvent(0.25f, "Hit");
    // Idle is added first and no default state is set; the tests rely on a new animator starting
    // here.
    c->AddState("Idle", HoldX("idle", 0));
    c->AddState("Walk", HoldX("walk", 1));
    c->AddState("Attack", attack);
    // With the flag false, a trigger set during an attack cannot restart the clip; with it true,
    // each trigger sends Attack back to its beginning.
    c->AddAnyStateTransition("Attack").If("Attack").CanTransitionToSelf(attackRestartsItself);
    // Exit times are in clip lengths, not seconds: 1 means after 0.5 s of this clip. There is no
    // condition, so the attack returns to Idle by itself.
    c->AddTransition("Attack", "Idle").ExitTime(1);
    // This and the next transition test opposite values of one bool, so either value leaves one of
    // the two states stable and the animator does not flip back and forth.
    c->AddTransition("Idle", "Walk").If("isWalking");
    c->AddTransition("Walk", "Idle").IfNot("isWalking");
    return c;
}

class StateMachine : public AnimatorWorld {
protected:
    // Listening starts in the constructor, before a test body installs its controller, so the
    // count covers every step of the test.
    StateMachine() { recorder.Listen("Hit"); }
};

TEST_F(StateMachine, StartsInTheDefaultStateWithParameterDefaults) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("f", 0.5f);
    c->AddInt("i", 3);
    c->AddBool("b", true);
    c->AddState("First", nullptr);
    c->AddState("Second", nullptr);
    // The default is deliberately not the first state added; ending up in "First" would show that
    // the explicit choice was ignored.
    c->SetDefaultState("Second");
    Use(c);
    // No step comes before these checks: installing the controller must by itself enter the
    // default state and load the parameter defaults.
    EXPECT_EQ(animator.currentStateName(), "Second");
    EXPECT_FLOAT_EQ(animator.GetFloat("f"), 0.5f);
    EXPECT_EQ(animator.GetInteger("i"), 3);
    EXPECT_TRUE(animator.GetBool("b"));
}

TEST_F(StateMachine, ATriggerIsConsumedByTheTransitionItFires) {
    Use(CombatController());
    world.Step();
    animator.SetTrigger("Attack");
    // GetBool also reads triggers, which lets the test see the pending flag before a step has had
    // a chance to use it.
    EXPECT_TRUE(animator.GetBool("Attack"));
    world.Step();
    EXPECT_TRUE(animator.IsInState("Attack"));
    EXPECT_FALSE(animator.GetBool("Attack")) << "consumed by the transition";
    // 0.55 s outlasts the 0.5 s clip, so both the hit at 0.25 s and the exit at the end have
    // passed.
    world.StepSeconds(0.55f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // A trigger left over would start a second attack within this half second and raise the hit
    // count to 2.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(animator.IsInState("Idle")) << "one trigger, one attack";
    EXPECT_EQ(recorder.Count("Hit"), 1);
}

TEST_F(StateMachine, ATriggerStaysSetUntilATransitionTestsIt) {
    auto c = CombatController();
    // a second, state-bound use of a trigger: only Idle listens to "Dash"
    c->AddTrigger("Dash");
    c->AddState("Dash", HoldX("dash", 5));
    c->AddTransition("Idle", "Dash").If("Dash");
    Use(c);
    animator.SetBool("isWalking", true);
    world.Step();
    ASSERT_TRUE(animator.IsInState("Walk"));
    animator.SetTrigger("Dash");
    // 20 frames of 1/60 s are about 0.33 s, enough to show that a pending trigger has no lifetime
    // of its own.
    world.Step(20);
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_TRUE(animator.GetBool("Dash")) << "nothing from Walk tests it, so it waits";
    // Clearing the bool opens Walk -> Idle and also keeps Idle -> Walk from competing with Dash on
    // the step after.
    animator.SetBool("isWalking", false);
    world.Step();  // Walk -> Idle
    EXPECT_TRUE(animator.IsInState("Idle"));
    world.Step();  // Idle -> Dash with the waiting trigger
    EXPECT_TRUE(animator.IsInState("Dash"));
    EXPECT_FALSE(animator.GetBool("Dash"));

    animator.SetTrigger("Attack");
    // Set and reset happen between two steps. Without the reset, the any-state transition would
    // take the animator from Dash to Attack on the next step.
    animator.ResetTrigger("Attack");
    world.Step();
    EXPECT_TRUE(animator.IsInState("Dash")) << "a reset trigger fires nothing";
}

struct SelfCase {
    bool canTransitionToSelf;
    // Inclusive bounds rather than one exact count, because the frames spent changing states can
    // push the last hit past the end of the run.
    int minHits, maxHits;
};

class AnyStateSelf : public AnimatorWorld, public ::testing::WithParamInterface<SelfCase> {
protected:
    AnyStateSelf() { recorder.Listen("Hit"); }
};

TEST_P(AnyStateSelf, ATriggerFiredEveryFrameSwingsOncePerClipUnlessSelfRestartIsAllowed) {
    const SelfCase& p = GetParam();
    Use(CombatController(p.canTransitionToSelf));
    // 3 s of a trigger set on every frame, as an enemy in reach does
    for (int frame = 0; frame < 180; ++frame) {
        // The trigger is set again before each step, so one consumed on the previous frame is
        // available again at once.
        animator.SetTrigger("Attack");
        world.Step();
    }
    // without self restarts each swing plays its 0.5 s to the end: about 3 / 0.5 swings
    EXPECT_GE(recorder.Count("Hit"), p.minHits);
    EXPECT_LE(recorder.Count("Hit"), p.maxHits);
}

// Without self restarts a hit falls 0.25 s into each swing of 0.5 s, so 3 s hold at most 6, or 5
// when state changes cost frames. With them every step sends the clip back to its start; it never
// gets to 0.25 s, so no hit is fired at all.
INSTANTIATE_TEST_SUITE_P(Animator, AnyStateSelf,
                         ::testing::Values(SelfCase{false, 5, 6}, SelfCase{true, 0, 0}));

TEST_F(StateMachine, ExitTimeOnANonLoopingStateWaitsForItsEnd) {
    Use(CombatController());
    animator.SetTrigger("Attack");
    world.Step();
    world.StepSeconds(0.45f);
    EXPECT_TRUE(animator.IsInState("Attack"));
    // 0.45 s of a 0.5 s clip is 0.9. One frame is about 0.033 of this clip, more than the
    // tolerance, so the step that enters Attack must not add a frame of its own.
    EXPECT_NEAR(animator.normalizedTime(), 0.9f, 0.02f);
    world.StepSeconds(0.1f);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(StateMachine, ExitTimeOnALoopingStateWaitsForTheNextPassOfThatPoint) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("go");
    c->AddState("Loop", HoldX("loop", 0, 1, true));
    c->AddState("Next", HoldX("next", 1));
    // Both parts must hold together: the bool has to be true at the moment the playback time
    // passes the halfway point.
    c->AddTransition("Loop", "Next").If("go").ExitTime(0.5f);
    Use(c);
    // Playback is now beyond 0.5 with the condition still false, so the first pass goes by unused.
    // The next chance is at 1.5, which the checks at 1.4 and 1.55 bracket.
    world.StepSeconds(0.6f);
    animator.SetBool("go", true);  // just after the first pass of 0.5
    world.StepSeconds(0.8f);       // t = 1.4
    EXPECT_TRUE(animator.IsInState("Loop"));
    world.StepSeconds(0.15f);  // t = 1.55: the second pass of 0.5 happened
    EXPECT_TRUE(animator.IsInState("Next"));
}

TEST_F(StateMachine, AnExitTimeAboveOneCountsWholeLoops) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", HoldX("loop", 0, 1, true));
    c->AddState("Next", HoldX("next", 1));
    // The 2.5 is measured from entering the state: two whole loops of 1 s and half of a third.
    // Were just the fraction used, the state would already be left at 0.5 s, long before the check
    // at 2.4 s.
    c->AddTransition("Loop", "Next").ExitTime(2.5f);
    Use(c);
    world.StepSeconds(2.4f);
    EXPECT_TRUE(animator.IsInState("Loop"));
    world.StepSeconds(0.2f);
    EXPECT_TRUE(animator.IsInState("Next"));
}

// One row of the condition table. The condition is put on the transition while the controller is
// being built; set runs later, on the animator that uses it.
struct ConditionCase {
    const char* label;
    std::function<void(TransitionBuilder&)> condition;
    std::function<void(Animator&)> set;
    bool taken;
    // Null means that no error is expected; the default lets ordinary rows leave the field out.
    const char* error = nullptr;  // what the controller logs about the condition, if anything
};

class Conditions : public AnimatorWorld, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, TransitionTakenOnlyWhenItsConditionHolds) {
    const ConditionCase& p = GetParam();
    // The expectation is registered before the controller is built and used, so it is in place
    // whenever the bad condition gets reported.
    if (p.error) testing_support::ExpectError(p.error);
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("speed");
    c->AddInt("mode");
    // True by default, so the IfNot row with an empty setter tests a failing condition, and in the
    // two-condition row speed alone decides.
    c->AddBool("flag", true);
    c->AddState("From", nullptr);
    c->AddState("To", nullptr);
    TransitionBuilder t = c->AddTransition("From", "To");
    p.condition(t);
    Use(c);
    p.set(animator);
    // "To" has no way out, so the second step cannot undo a transition taken on the first.
    world.Step(2);
    EXPECT_EQ(animator.IsInState("To"), p.taken) << p.label;
}

// The rows pin the edges: Greater is strict (0.5 is not above 0.5), and chained conditions must
// all hold (flag is true, but speed 0.5 is not above 1). A condition with an unknown name or the
// wrong type counts as unmet, even where the float holds 1, so the transition stays closed.
INSTANTIATE_TEST_SUITE_P(
    Animator, Conditions,
    ::testing::Values(
        ConditionCase{"float greater, above", [](auto& t) { t.Greater("speed", 0.5f); },
                      [](Animator& a) { a.SetFloat("speed", 0.6f); }, true},
        ConditionCase{"float greater, equal", [](auto& t) { t.Greater("speed", 0.5f); },
                      [](Animator& a) { a.SetFloat("speed", 0.5f); }, false},
        ConditionCase{"float less, below", [](auto& t) { t.Less("speed", 0.5f); },
                      [](Animator& a) { a.SetFloat("speed", 0.4f); }, true},
        ConditionCase{"float less, above", [](auto& t) { t.Less("speed", 0.5f); },
                      [](Animator& a) { a.SetFloat("speed", 0.9f); }, false},
        ConditionCase{"int equals", [](auto& t) { t.Equals("mode", 2); },
                      [](Animator& a) { a.SetInteger("mode", 2); }, true},
        ConditionCase{"int equals, other", [](auto& t) { t.Equals("mode", 2); },
                      [](Animator& a) { a.SetInteger("mode", 3); }, false},
        ConditionCase{"int not equal", [](auto& t) { t.NotEqual("mode", 2); },
                      [](Animator& a) { a.SetInteger("mode", 3); }, true},
        ConditionCase{"int greater", [](auto& t) { t.Greater("mode", 1); },
                      [](Animator& a) { a.SetInteger("mode", 2); }, true},
        ConditionCase{"bool false wanted, true", [](auto& t) { t.IfNot("flag"); }, [](Animator&) {},
                      false},
        ConditionCase{"bool false wanted, false", [](auto& t) { t.IfNot("flag"); },
                      [](Animator& a) { a.SetBool("flag", false); }, true},
        ConditionCase{"two conditions, one fails",
                      [](auto& t) { t.If("flag").Greater("speed", 1); },
                      [](Animator& a) { a.SetFloat("speed", 0.5f); }, false},
        ConditionCase{"unknown parameter: never", [](auto& t) { t.If("nope"); }, [](Animator&) {},
                      false, "a transition names the unknown parameter 'nope'"},
        ConditionCase{"wrong type (If on a float): never", [](auto& t) { t.If("speed"); },
                      [](Animator& a) { a.SetFloat("speed", 1); }, false,
                      "condition on float parameter 'speed' does not fit its type"}));

TEST_F(StateMachine, UnknownOrMistypedParametersLogOnceAndChangeNothing) {
    testing_support::ExpectWarning("SetFloat(\"Nope\"): controller 'combat' has no such parameter");
    testing_support::ExpectWarning("SetFloat(\"isWalking\"): the parameter is a bool");
    testing_support::ExpectWarning("SetBool(\"Attack\"): the parameter is a trigger");
    testing_support::ExpectWarning("Animator on 'bare': SetBool(\"x\") without a controller");
    Use(CombatController());
    // Clearing after the controller is installed limits the count below to what the setters
    // themselves log.
    world.log().Clear();
    animator.SetFloat("Nope", 1);
    animator.SetFloat("Nope", 2);
    animator.SetTrigger("Nope");
    // Three calls name "Nope", two through SetFloat and one through SetTrigger, yet one line is
    // logged: the report is made once per unknown name, which keeps a call repeated each frame
    // from flooding the log.
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log().Contains("Nope"));
    // The earlier writes of 1 and 2 were dropped and did not create a parameter, so the read gives
    // 0.
    EXPECT_FLOAT_EQ(animator.GetFloat("Nope"), 0);

    animator.SetFloat("isWalking", 1);  // a bool
    EXPECT_TRUE(world.log().Contains("is a bool"));
    EXPECT_FALSE(animator.GetBool("isWalking"));
    animator.SetBool("Attack", true);  // a trigger is not set through SetBool
    // Had SetBool set the trigger, this step would have taken the any-state transition into
    // Attack.
    world.Step();
    EXPECT_TRUE(animator.IsInState("Idle"));

    Animator& bare = world.Create("bare").AddComponent<Animator>();
    bare.SetBool("x", true);
    EXPECT_TRUE(world.log().Contains("without a controller"));
    EXPECT_EQ(bare.currentStateName(), "");
}

TEST_F(StateMachine, CrossFadeBlendsThePosesOverItsDuration) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("go");
    c->AddState("A", HoldX("a", 0));
    c->AddState("B", HoldX("b", 2));
    // The duration is in seconds: 0.2 s is 12 frames.
    c->AddTransition("A", "B").If("go").Duration(0.2f);
    Use(c);
    world.Step();
    animator.SetBool("go", true);
    // The step that starts the fade already reports B as current, but B has no weight yet, so the
    // pose is still that of A.
    world.Step();
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.currentStateName(), "B") << "the state faded into";
    EXPECT_NEAR(BodyX(), 0, 1e-4f);
    // Half of the fade has passed, so the pose lies midway between the held values 0 and 2, at 1.
    world.Step(6);  // 0.1 s into the fade
    EXPECT_NEAR(BodyX(), 1, 0.02f);
    world.StepSeconds(0.15f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_NEAR(BodyX(), 2, 1e-4f);
}

TEST_F(StateMachine, NormalModeStallsAtTimeScaleZeroAndUnscaledModeRuns) {
    // the second animator's object has no Body for the clip to move
    testing_support::ExpectWarning(
        "Animator on 'ui': clip 'loop' animates 'Body', which is not below it");
    auto c = std::make_shared<AnimatorController>();
    // A loop of 1 s makes normalized time equal to elapsed seconds, so the numbers below can be
    // read directly.
    c->AddState("Loop", HoldX("loop", 0, 1, true));
    Use(c);
    // Both animators share the controller but follow separate clocks; only the update mode
    // differs.
    Animator& ui = world.Create("ui").AddComponent<Animator>(c);
    ui.updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);
    EXPECT_NEAR(ui.normalizedTime(), 0.5f, 0.01f);
    Time::SetTimeScale(2);
    // At twice the speed 0.25 s of real time moves the normal animator by 0.5 s. It starts from 0,
    // because nothing was added while the scale was zero.
    world.StepSeconds(0.25f);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 0.01f);
}

TEST_F(StateMachine, DisablingFreezesAndReenablingResumesWhereItStood) {
    Use(CombatController());
    animator.SetTrigger("Attack");
    world.Step();
    // This stops at normalized time 0.2, ahead of the hit at 0.5, so the event is still pending
    // when the animator is disabled.
    world.StepSeconds(0.1f);
    animator.SetEnabled(false);
    const float frozen = animator.normalizedTime();
    const vec3 pose = body.transform().localPosition();
    // One second is twice the clip length; an animator still running would have fired the hit and
    // gone back to Idle.
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), frozen);
    EXPECT_EQ(body.transform().localPosition(), pose);
    EXPECT_EQ(recorder.Count("Hit"), 0) << "a disabled animator fires nothing";
    EXPECT_TRUE(animator.IsInState("Attack"));

    animator.SetEnabled(true);
    world.Step();
    EXPECT_GT(animator.normalizedTime(), frozen);
    // One frame adds about 0.033, well inside 0.1. Catching up on the disabled second would
    // overshoot this bound, and a restart would fail the check before it.
    EXPECT_LT(animator.normalizedTime(), frozen + 0.1f) << "resumed, not restarted";
    // The attack has now run about 0.42 s of enabled time: past the hit at 0.25 s, but short of
    // its end at 0.5 s.
    world.StepSeconds(0.3f);
    EXPECT_EQ(recorder.Count("Hit"), 1);

    model.SetActive(false);  // an inactive object freezes it the same way
    const float before = animator.normalizedTime();
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), before);
}

TEST_F(StateMachine, DestroyingTheComponentStopsItAtOnce) {
    Use(CombatController());
    animator.SetTrigger("Attack");
    world.Step();
    world.StepSeconds(0.2f);  // the hit is 0.05 s away
    EXPECT_EQ(system().animatorCount(), 1u);
    // No step follows before time runs on, so an animator that lingered for a few more frames
    // would still fire the hit. From here on the checks use the recorder, the system and the
    // model, not the destroyed component.
    Destroy(animator);
    world.StepSeconds(1);
    EXPECT_EQ(recorder.Count("Hit"), 0);
    EXPECT_EQ(system().animatorCount(), 0u);
    EXPECT_EQ(model.GetComponent<Animator>(), nullptr);
}

TEST_F(StateMachine, PlayJumpsToAStateAndAControllerChangeStartsOver) {
    testing_support::ExpectWarning("Play(\"Nowhere\"): no such state");
    Use(CombatController());
    // The second argument is normalized: 0.4 of the 0.5 s clip is 0.2 s. State and time are
    // checked before a step, so the jump must take effect inside the call.
    animator.Play("Attack", 0.4f);
    EXPECT_TRUE(animator.IsInState("Attack"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.4f);
    world.Step();
    EXPECT_GT(animator.normalizedTime(), 0.4f);
    // An unknown name is reported and leaves the current state alone, rather than stopping it or
    // falling back to the default.
    animator.Play("Nowhere");
    EXPECT_TRUE(world.log().Contains("Nowhere"));
    EXPECT_TRUE(animator.IsInState("Attack"));

    // The new controller is built the same way but is another object; neither the state nor the
    // time of the old one may carry over.
    Use(CombatController());
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);
}

TEST_F(StateMachine, SharedControllerKeepsParametersPerAnimator) {
    // the second animator's object has no Body for the clips to move
    testing_support::ExpectWarning("Animator on 'other': clip 'idle' animates 'Body'");
    // The walk clip is listed too, although this animator stays in Idle throughout the test.
    testing_support::ExpectWarning("Animator on 'other': clip 'walk' animates 'Body'");
    auto c = CombatController();
    Use(c);
    Animator& other = world.Create("other").AddComponent<Animator>(c);
    // The bool is set through one animator; if values lived in the shared controller, the other
    // would walk as well.
    animator.SetBool("isWalking", true);
    world.Step();
    EXPECT_TRUE(animator.IsInState("Walk"));
    EXPECT_TRUE(other.IsInState("Idle"));
    EXPECT_FALSE(other.GetBool("isWalking"));
}

}  // namespace
