// Tweens and eases.
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Steps a test world through simulated time and reads transforms back to check tweens, then
// samples the ease functions directly. Tweens advance only as the world steps, so each test sets
// up its targets and callbacks first, then steps partway or past the duration. Completion
// callbacks write to locals of the test, which shows whether and when they ran.
TEST(Tweens, MoveYReachesItsTargetAndFiresItsCompletion) {
    TestWorld world;
    SceneObject& o = world.Create("o");
    o.transform().SetPosition({1, 2, 3});
    int done = 0;
    Tween::MoveY(o.transform(), -1, 1.0f).OnComplete([&] { ++done; });
    world.StepSeconds(0.5f);
    EXPECT_GT(o.transform().position().y, -1);
    EXPECT_LT(o.transform().position().y, 2);
    EXPECT_EQ(done, 0);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(o.transform().position().y, -1);
    EXPECT_FLOAT_EQ(o.transform().position().x, 1);
    EXPECT_EQ(done, 1);
}

TEST(Tweens, ATweenOnADestroyedTargetEndsSilently) {
    TestWorld world;
    SceneObject& o = world.Create("o");
    int done = 0;
    Tween::Scale(o.transform(), 0.f, 0.5f).OnComplete([&] { ++done; });
    // The step puts the tween in progress before its target goes. The second that follows is twice
    // the 0.5 s duration, so a completion that still fired would be counted.
    world.Step();
    Destroy(o);
    world.StepSeconds(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(world.engine().tweens().activeCount(), 0u);
}

TEST(Tweens, UnscaledClockRunsWhilePaused) {
    TestWorld world;
    SceneObject& a = world.Create("a");
    SceneObject& b = world.Create("b");
    Time::SetTimeScale(0);
    Tween::Move(a.transform(), {0, 0, 5}, 0.2f);
    Tween::Move(b.transform(), {0, 0, 5}, 0.2f).SetClock(Clock::Unscaled);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(a.transform().position().z, 0);
    EXPECT_FLOAT_EQ(b.transform().position().z, 5);
}

TEST(Tweens, CompletionCanChainAnotherTween) {
    TestWorld world;
    SceneObject& o = world.Create("o");
    Transform* t = &o.transform();
    float atTurn = 0;
    Tween::Scale(*t, 1.5f, 0.2f).OnComplete([t, &atTurn] {
        atTurn = t->localScale().x;
        Tween::Scale(*t, 1.f, 0.2f);
    });
    // The first tween ends at 0.2 s, so at 0.25 s its callback has run and the chained one is
    // already shrinking the object. At 0.45 s both 0.2 s durations are over.
    world.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(atTurn, 1.5f);
    EXPECT_LT(t->localScale().x, 1.5f);
    world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.f);
}

TEST(Eases, EndpointsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                   Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InBack,
                   Ease::OutBack, Ease::InOutBack, Ease::OutBounce, Ease::OutElastic}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f) << "out-back overshoots";
}

}  // namespace
