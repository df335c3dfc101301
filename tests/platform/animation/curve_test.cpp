// AnimationCurve: Hermite segments, held end values, factories and auto tangents.
#include "platform/animation/animation_curve.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Central difference, for checking slopes.
float Slope(const AnimationCurve& c, float t, float h = 1e-3f) {
    return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2 * h);
}

struct TangentCase {
    float out0, in1;
};

class CurveTangents : public ::testing::TestWithParam<TangentCase> {};

TEST_P(CurveTangents, SegmentFollowsTheHermiteFormWithItsKeySlopes) {
    const auto [out0, in1] = GetParam();
    AnimationCurve c({{0, 0, 0, out0}, {2, 1, in1, 0}});
    // endpoints exact, slopes at the ends are the tangents
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    EXPECT_NEAR(Slope(c, 0.002f), out0, 0.02f);
    EXPECT_NEAR(Slope(c, 1.998f), in1, 0.02f);
    // midpoint of a Hermite segment: (v0 + v1) / 2 + dt (m0 - m1) / 8
    EXPECT_NEAR(c.Evaluate(1), 0.5f + 2 * (out0 - in1) / 8, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Curves, CurveTangents,
                         ::testing::Values(TangentCase{0, 0}, TangentCase{0.5f, 0.5f},
                                           TangentCase{2, 0}, TangentCase{0, 2},
                                           TangentCase{-1, 3}));

TEST(Curves, HoldsItsEndValuesOutsideTheKeys) {
    AnimationCurve c({{0.5f, 2, 0, 5}, {1.5f, -1, -5, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-100), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), -1);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5001f), -1);
    EXPECT_FLOAT_EQ(c.Evaluate(1e9f), -1);
    EXPECT_FLOAT_EQ(c.Evaluate(NAN), 2) << "a NaN time reads the first key, never NaN";
    EXPECT_FLOAT_EQ(c.Evaluate(INFINITY), -1);
}

TEST(Curves, EmptySingleAndStepCurves) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{1, 7}}).Evaluate(-3), 7);
    EXPECT_FLOAT_EQ(AnimationCurve({{1, 7}}).Evaluate(3), 7);
    // an infinite tangent on either side of a segment holds the earlier value
    AnimationCurve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}, {2, 5, INFINITY, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 3);
    EXPECT_FLOAT_EQ(step.Evaluate(1.7f), 3);
    EXPECT_FLOAT_EQ(step.Evaluate(2.0f), 5);
}

TEST(Curves, OutBackShapeOvershootsThenSettlesOnItsEndValuePastOne) {
    // the shape of an authored out-back ease: steep start, peak above 1, back to 1 at t = 1
    AnimationCurve outBack({{0, 0, 0, 4}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    float peak = 0;
    for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, outBack.Evaluate(t));
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(outBack.Evaluate(0.6f), 1.1f, 1e-6f);
    EXPECT_FLOAT_EQ(outBack.Evaluate(1), 1);

    // a caller stepping t by frame time and evaluating unclamped lands exactly on the target
    // even when its last step overshoots t = 1
    const float from = 10, to = 30;
    float t = 0, pos = from;
    while (t < 1) {
        t += (1 / 60.f) * 3;
        pos = from + (to - from) * outBack.Evaluate(t);
    }
    EXPECT_GT(t, 1);
    EXPECT_FLOAT_EQ(pos, to);
}

TEST(Curves, Factories) {
    AnimationCurve lin = AnimationCurve::Linear(1, 10, 3, 20);
    for (float t : {1.f, 1.5f, 2.f, 2.75f, 3.f})
        EXPECT_NEAR(lin.Evaluate(t), 10 + 5 * (t - 1), 1e-4f);
    EXPECT_FLOAT_EQ(lin.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(lin.Evaluate(4), 20);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(Slope(ease, 0.001f), 0, 0.01f) << "slow in";
    EXPECT_NEAR(Slope(ease, 0.999f), 0, 0.01f) << "slow out";
    EXPECT_LT(ease.Evaluate(0.25f), 0.25f);
    EXPECT_GT(ease.Evaluate(0.75f), 0.75f);

    AnimationCurve k = AnimationCurve::Constant(0, 5, 0.3f);
    for (float t : {-1.f, 0.f, 2.5f, 9.f}) EXPECT_FLOAT_EQ(k.Evaluate(t), 0.3f);
}

TEST(Curves, FromPointsPassesThroughEveryPointWithNeighbourSlopes) {
    AnimationCurve c = AnimationCurve::FromPoints({{2, 4}, {0, 0}, {1, 3}});  // unsorted on purpose
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 2) << "inner key: slope from (0,0) to (2,4)";
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 3) << "end key: slope of its segment";
    EXPECT_FLOAT_EQ(c.keys()[2].inTangent, 1);

    // points on a line give exactly that line
    AnimationCurve line = AnimationCurve::FromPoints({{0, 1}, {1, 3}, {2, 5}, {4, 9}});
    for (float t = 0; t <= 4; t += 0.1f) EXPECT_NEAR(line.Evaluate(t), 1 + 2 * t, 1e-4f);
}

TEST(Curves, AddKeyKeepsTimeOrderReplacesEqualTimesAndDropsBadKeys) {
    testing_support::ExpectWarning("AnimationCurve: dropped a key with a non-finite time or value");
    AnimationCurve c;
    c.AddKey({1, 1});
    c.AddKey({0, 5});
    c.AddKey({1, 2});  // replaces
    c.AddKey({NAN, 3});
    c.AddKey({0.5f, INFINITY});
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.startTime(), 0);
    EXPECT_FLOAT_EQ(c.endTime(), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 2);
    c.AddKey({0.5f, 0, NAN, NAN});  // NaN tangents become flat
    EXPECT_FALSE(std::isnan(c.Evaluate(0.25f)));
}

}  // namespace
