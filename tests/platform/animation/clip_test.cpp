// AnimationClip: track sampling, events, and poses written onto a hierarchy.
#include "platform/animation/animation_clip.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Supplies the three-key position track that the sampling tests read, with only the interpolation
// mode varying. The tests move from a single track sampled at a time, through a clip that collects
// keys and events, to a whole pose written onto a hierarchy. None of them needs an animator:
// sampling is called directly with a time in seconds.
ClipTrack Track(ClipInterpolation i) {
    return ClipTrack{"",
                     ClipProperty::LocalPosition,
                     i,
                     {{0, vec3(0)}, {1, vec3(2, 0, -2)}, {3, vec3(2, 4, 0)}}};
}

struct SampleCase {
    ClipInterpolation interpolation;
    float time;
    vec3 want;
};

class TrackSampling : public ::testing::TestWithParam<SampleCase> {};

// Runs once per listed case, building a new track each time, so no case depends on another.
TEST_P(TrackSampling, ValueAtTime) {
    const SampleCase& c = GetParam();
    vec3 got = Track(c.interpolation).Sample(c.time);
    EXPECT_NEAR(got.x, c.want.x, 1e-4f);
    EXPECT_NEAR(got.y, c.want.y, 1e-4f);
    EXPECT_NEAR(got.z, c.want.z, 1e-4f);
}

// At time 2 the linear case lies halfway between the keys at 1 and 3, so (2, 0, -2) and (2, 4, 0)
// give (2, 2, -1). The step case at 0.99 still shows the first key, just short of the second.
INSTANTIATE_TEST_SUITE_P(Clips, TrackSampling,
                         ::testing::Values(
                             // before and after the keys the ends hold
                             SampleCase{ClipInterpolation::Linear, -1, {0, 0, 0}},
                             SampleCase{ClipInterpolation::Smooth, 5, {2, 4, 0}},
                             // straight lines between keys
                             SampleCase{ClipInterpolation::Linear, 0.5f, {1, 0, -1}},
                             SampleCase{ClipInterpolation::Linear, 2, {2, 2, -1}},
                             // holding each key until the next
                             SampleCase{ClipInterpolation::Step, 0.99f, {0, 0, 0}},
                             SampleCase{ClipInterpolation::Step, 1.5f, {2, 0, -2}},
                             // smooth passes through the keys
                             SampleCase{ClipInterpolation::Smooth, 1, {2, 0, -2}},
                             SampleCase{ClipInterpolation::Smooth, 3, {2, 4, 0}}));

TEST(Clips, SmoothTrackBendsWhereTheLinearOneIsStraight) {
    // x rises then stays: a smooth track overshoots toward the neighbour slope, linear does not
    ClipTrack lin = Track(ClipInterpolation::Linear);
    // The keys at 1 and 3 both have x = 2, so the linear track stays at 2 between them. The smooth
    // one leaves that value because its slope at time 1 also takes in the rise from time 0.
    ClipTrack smooth = Track(ClipInterpolation::Smooth);
    EXPECT_NEAR(lin.Sample(2).x, 2, 1e-5f);
    EXPECT_NE(smooth.Sample(2).x, lin.Sample(2).x);
    EXPECT_NE(smooth.Sample(0.5f).z, lin.Sample(0.5f).z);
}

TEST(Clips, KeysGrowTheClipAndEventsStaySortedInside) {
    testing_support::ExpectWarning("event 'C' at 5 s moved inside the clip");
    testing_support::ExpectWarning("dropped an invalid key");
    Log::Capture log;
    AnimationClip clip("swing", 0.5f);
    // The key at 0.8 s lies past the initial length of 0.5 s and stretches the clip. The second
    // call names the same path and property, so it joins the same track and is sorted ahead of the
    // first key.
    clip.Rotation("Arm", 0.8f, {90, 0, 0}).Rotation("Arm", 0, {0, 0, 0});
    EXPECT_FLOAT_EQ(clip.length(), 0.8f);
    ASSERT_EQ(clip.tracks().size(), 1u);
    EXPECT_FLOAT_EQ(clip.tracks()[0].keys[0].time, 0) << "keys are kept in time order";
    // Added out of order. The event at 5 s is measured against the grown length, so it lands on
    // 0.8 and not on 0.5.
    clip.AddEvent(0.6f, "B").AddEvent(0.2f, "A").AddEvent(5, "C");
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].functionName, "A");
    EXPECT_EQ(clip.events()[1].functionName, "B");
    EXPECT_FLOAT_EQ(clip.events()[2].time, 0.8f) << "an event past the end moves to the end";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "moved inside"));
    // The empty path has no track yet, so the unchanged count also shows that a refused key leaves
    // no empty track behind.
    clip.Position("", NAN, vec3(1));
    EXPECT_EQ(clip.tracks().size(), 1u) << "invalid keys are dropped";
}

TEST(Clips, SampleOntoWritesChildPathsAndTheRootItself) {
    TestWorld world;
    SceneObject& root = world.Create("Model");
    SceneObject& arm = world.Create("Arm", &root.transform());
    SceneObject& hand = world.Create("Hand", &arm.transform());
    AnimationClip clip("pose", 1);
    // An empty path addresses the transform the clip is sampled onto; other paths are child names
    // below it, joined by slashes.
    clip.Position("", 0, {0, 0, 0}).Position("", 1, {0, 2, 0});
    clip.Rotation("Arm", 0, {0, 0, 0}).Rotation("Arm", 1, {0, 90, 0});
    clip.Scale("Arm/Hand", 0, vec3(1)).Scale("Arm/Hand", 1, vec3(3));
    // No such child exists. The track must be passed over without keeping the others from being
    // written.
    clip.Scale("Arm/Missing", 0, vec3(5));  // skipped

    // Half of the 1 s clip puts each track midway: height 1 of 2, 45 of 90 degrees, and scale 2
    // between 1 and 3.
    clip.SampleOnto(root.transform(), 0.5f);
    EXPECT_NEAR(root.transform().localPosition().y, 1, 1e-5f);
    EXPECT_NEAR(Angle(arm.transform().localRotation(), Euler(0, 45, 0)), 0, 0.01f);
    EXPECT_NEAR(hand.transform().localScale().x, 2, 1e-5f);
}

}  // namespace
