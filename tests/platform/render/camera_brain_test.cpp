// The camera brain: which virtual camera is live, blends, follow, look-at and noise.
#include "render_test_util.h"

#include <vector>

using namespace platform;
using render_test::ExpectNear;
using testing_support::TestWorld;

namespace {

// Runs a camera and its brain through small scenes and checks where the shot lands after a given
// number of frames. SetUp makes the camera and brain in a fresh world, Vcam adds virtual cameras
// to it, and world.Step lets the brain pick one and move the camera. A changed priority, target or
// active flag therefore shows after the next Step, not before it. Step counts stand for time at 60
// frames a second. The noise tracks come from ShakeTrack, which builds a world of its own for each
// run.
class Brain : public ::testing::Test {
protected:
    void SetUp() override {
        cam = &render_test::MakeMainCamera(world, vec3(0), vec3(0), true);
        brain = cam->GetComponent<CameraBrain>();
        // With a cut as the starting blend a switch is complete after one Step; tests about
        // blending set their own.
        brain->defaultBlend = {BlendStyle::Cut, 0};
    }
    // At equal priorities the order of calls matters, because the camera activated last wins the
    // tie. The reference is good until the object is destroyed.
    VirtualCamera& Vcam(std::string name, vec3 pos, int priority = 10, vec3 euler = vec3(0)) {
        SceneObject& o = world.Create(std::move(name));
        o.transform().SetPositionAndRotation(pos, Euler(euler));
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    vec3 camPos() const { return cam->transform().position(); }

    TestWorld world;
    Camera* cam = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(Brain, TheLiveCameraHasTheHighestPriorityTiesGoingToTheMostRecentlyActivated) {
    VirtualCamera& a = Vcam("a", {1, 0, 0}, 10);
    VirtualCamera& b = Vcam("b", {2, 0, 0}, 20);
    world.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &b);
    EXPECT_TRUE(b.isLive());
    EXPECT_FALSE(a.isLive());
    ExpectNear(camPos(), {2, 0, 0});

    b.priority = 5;  // priorities are read every frame
    world.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &a);

    VirtualCamera& c = Vcam("c", {3, 0, 0}, 10);  // ties with a, activated later
    world.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &c);

    a.sceneObject().SetActive(false);
    a.sceneObject().SetActive(true);  // re-activated: now the most recent
    world.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &a);

    // a and c stand at 10 and b at 5, so with a out the choice falls to c; b gets its turn once c
    // is destroyed too.
    a.SetEnabled(false);  // a disabled component counts as inactive
    world.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), &c);

    Destroy(c.sceneObject());
    world.Step(2);
    EXPECT_EQ(brain->activeVirtualCamera(), &b);
    ExpectNear(camPos(), {2, 0, 0});
}

TEST_F(Brain, WithNoLiveCameraTheCameraStaysWhereItIs) {
    cam->transform().SetPosition({7, 7, 7});
    world.Step();
    ExpectNear(camPos(), {7, 7, 7});
    VirtualCamera& a = Vcam("a", {1, 0, 0});
    world.Step();
    ExpectNear(camPos(), {1, 0, 0});  // the first live camera is cut to, not blended
    // With its one virtual camera gone the brain reports none, and the camera keeps the last shot
    // instead of going back to {7, 7, 7}.
    a.sceneObject().SetActive(false);
    world.Step();
    ExpectNear(camPos(), {1, 0, 0});
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

TEST_F(Brain, AOneSecondBlendStartsAtTheOldShotAndEndsExactlyAtTheNewOne) {
    brain->defaultBlend = {BlendStyle::EaseInOut, 1.f};
    VirtualCamera& tapToStart = Vcam("tap to start", {0, 0, 0});
    world.Step();

    // the tap: the tap-to-start rig goes, the play camera comes
    VirtualCamera& play = Vcam("play", {10, 0, 0}, 10, {0, 90, 0});
    play.lens.fieldOfView = 40;
    tapToStart.sceneObject().SetActive(false);
    // The frame that starts a blend shows progress 0, so position and field of view are still the
    // old shot's. The 60 is the lens's default, which the first rig never changes.
    world.Step();
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(brain->activeVirtualCamera(), &play);
    ExpectNear(camPos(), {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);

    // 30 of the blend's 60 frames: x from 0 to 10 gives 5, and the field of view from 60 to 40
    // gives 50.
    world.Step(30);  // half way: ease-in-out is symmetric
    ExpectNear(camPos(), {5, 0, 0});
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-3f);
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-3f);

    float last = camPos().x;
    // Frame 59 of 60 must still fall short of the target; the next frame lands on it.
    world.Step(29);
    EXPECT_GT(camPos().x, last);
    EXPECT_LT(camPos().x, 10.f);
    world.Step();
    EXPECT_FALSE(brain->isBlending());
    // Compared exactly, not with a tolerance: a finished blend has to show the new shot itself,
    // with no rest of the old one mixed in.
    EXPECT_EQ(camPos(), play.state().position);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_LT(Angle(cam->transform().rotation(), Euler(0, 90, 0)), 1e-2f);
}

TEST_F(Brain, CutAndZeroTimeBlendsSwitchAtOnce) {
    for (CameraBlendDefinition def : {CameraBlendDefinition{BlendStyle::Cut, 2.f},
                                      CameraBlendDefinition{BlendStyle::EaseInOut, 0.f}}) {
        brain->defaultBlend = def;
        VirtualCamera& a = Vcam("a", {0, 0, 0}, 10);
        world.Step();
        VirtualCamera& b = Vcam("b", {4, 0, 0}, 30);
        world.Step();
        EXPECT_FALSE(brain->isBlending());
        ExpectNear(camPos(), {4, 0, 0});
        // Both go at once, because a leftover b at priority 30 would beat the next round's a at
        // 10.
        DestroyImmediate(&a.sceneObject());
        DestroyImmediate(&b.sceneObject());
    }
}

TEST_F(Brain, BlendsRunOnScaledTimeUnlessTheBrainIgnoresTheTimeScale) {
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    Vcam("a", {0, 0, 0}, 10);
    world.Step();
    Vcam("b", {10, 0, 0}, 20);
    // The first of these frames starts the blend at 0 and 30 more carry it to about 0.5, well
    // clear of the 0.4 checked below.
    world.Step(31);
    Time::SetTimeScale(0);
    world.Step();
    // Read after one frame at scale zero, so the value belongs to the pause and not to the last
    // running frame.
    float progress = brain->blendProgress();
    EXPECT_GT(progress, 0.4f);
    world.Step(30);
    EXPECT_FLOAT_EQ(brain->blendProgress(), progress) << "paused";
    brain->ignoreTimeScale = true;
    // Half a second of unscaled time covers the half of the blend that was left.
    world.Step(30);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(camPos(), {10, 0, 0});
    // The scale is set through a static call and not on the fixture, so the test puts it back
    // itself.
    Time::SetTimeScale(1);
}

TEST_F(Brain, AnInterruptedBlendTurnsBackFromWhereTheCameraIs) {
    brain->defaultBlend = {BlendStyle::Linear, 1.f};
    Vcam("a", {0, 0, 0}, 10);
    world.Step();
    VirtualCamera& b = Vcam("b", {10, 0, 0}, 20);
    world.Step(31);  // 0.5 s into the blend
    vec3 mid = camPos();
    EXPECT_NEAR(mid.x, 5, 1e-3f);
    b.sceneObject().SetActive(false);
    world.Step();
    ExpectNear(camPos(), mid);  // no jump when the blend turns
    // The way back takes the full second, not just the half second already spent: from x = 5 to 0,
    // 30 frames reach 2.5 and 60 reach 0.
    world.Step(30);
    ExpectNear(camPos(), {2.5f, 0, 0});
    world.Step(30);
    ExpectNear(camPos(), {0, 0, 0});
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(Brain, FollowAndLookAtPlaceTheShotAndAClearedFollowStopsFollowing) {
    SceneObject& target = world.Create("character");
    target.transform().SetPosition({1, 0, 2});
    VirtualCamera& v = Vcam("play", {0, 0, 0});
    v.follow = &target.transform();
    v.lookAt = &target.transform();
    v.followOffset = {6, 8, 0};
    // Target {1, 0, 2} plus offset {6, 8, 0} gives {7, 8, 2}; looking back at the target from
    // there points along {-6, -8, 0}.
    world.Step();
    ExpectNear(camPos(), {7, 8, 2});
    ExpectNear(cam->transform().forward(), glm::normalize(vec3(-6, -8, 0)));
    ExpectNear(v.transform().position(), {7, 8, 2});  // the rig itself moves to the shot

    target.transform().SetPosition({-3, 0, 5});
    v.followOffset.x = 1;  // the level moves the offset during play
    world.Step();
    ExpectNear(camPos(), {-2, 8, 5});
    ExpectNear(cam->transform().forward(), glm::normalize(vec3(-1, -8, 0)));

    // death: follow and look-at are cleared, the camera stays put
    v.follow.Reset();
    v.lookAt.Reset();
    quat rot = cam->transform().rotation();
    target.transform().SetPosition({20, 0, 20});
    world.Step(5);
    ExpectNear(camPos(), {-2, 8, 5});
    EXPECT_LT(Angle(cam->transform().rotation(), rot), 1e-3f);

    // a destroyed target reads as none: the camera stays as well
    v.follow = &target.transform();
    // The offset is still {1, 8, 0}, so following again puts the camera at {21, 8, 20}.
    world.Step();
    ExpectNear(camPos(), {21, 8, 20});
    Destroy(target);
    world.Step(3);
    ExpectNear(camPos(), {21, 8, 20});
}

TEST_F(Brain, FollowDampingClosesTheGapOverItsTime) {
    SceneObject& target = world.Create("character");
    VirtualCamera& v = Vcam("play", {0, 0, 0});
    v.follow = &target.transform();
    v.followOffset = {0, 5, 0};
    v.followDamping = 1.f;
    world.Step();
    ExpectNear(camPos(), {0, 5, 0});  // a camera that becomes active snaps to its target
    target.transform().SetPosition({10, 0, 0});
    world.Step();
    EXPECT_GT(camPos().x, 0.f);
    EXPECT_LT(camPos().x, 2.f);
    // Together with the step above this makes 60 frames, the full damping time. One percent of a
    // gap of 10 is 0.1, hence 9.9.
    world.Step(59);
    EXPECT_NEAR(camPos().x, 9.9f, 0.05f) << "99 % of the gap in the damping time";
}

// Records two entries a frame: the camera's position at even indexes and its forward direction at
// odd ones. A fresh world restarts the clock, so two runs can be compared entry by entry.
std::vector<vec3> ShakeTrack(float gain, uint32_t seed, int frames) {
    TestWorld world;
    Camera& cam = render_test::MakeMainCamera(world, vec3(0), vec3(0), true);
    SceneObject& o = world.Create("play");
    o.transform().SetPositionAndRotation({0, 10, 0}, Euler(50, -90, 0));
    VirtualCamera& v = o.AddComponent<VirtualCamera>();
    CameraNoise& n = v.AddNoise();
    n.amplitudeGain = gain;
    n.seed = seed;
    std::vector<vec3> track;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        track.push_back(cam.transform().position());
        track.push_back(cam.transform().forward());
    }
    return track;
}

TEST(BrainNoise, GainZeroIsStillAndAGainShakesWithinTheProfileDeterministically) {
    const NoiseProfile profile;
    std::vector<vec3> still = ShakeTrack(0.f, 1, 40);
    for (size_t i = 0; i < still.size(); i += 2) {
        EXPECT_EQ(still[i], vec3(0, 10, 0));
        EXPECT_EQ(still[i + 1], still[1]);
    }

    const float gain = 0.5f;
    std::vector<vec3> shake = ShakeTrack(gain, 1, 40);
    // The largest offset shows that the shake is visible and stays in bounds; the count shows that
    // it does not stick. 40 frames give 39 neighbouring pairs, of which at least 35 must differ.
    float maxOffset = 0;
    int moves = 0;
    for (size_t i = 0; i < shake.size(); i += 2) {
        vec3 d = shake[i] - vec3(0, 10, 0);
        maxOffset = std::max(maxOffset, glm::length(d));
        if (i >= 2 && shake[i] != shake[i - 2]) ++moves;
    }
    EXPECT_GT(maxOffset, 0.01f);
    // The axes may peak together, so the limit is the length of the whole amplitude vector times
    // the gain, with a little room for rounding.
    EXPECT_LE(maxOffset, glm::length(profile.positionAmplitude) * gain + 1e-4f);
    EXPECT_GE(moves, 35) << "the shake moves the camera frame after frame";

    EXPECT_EQ(shake, ShakeTrack(gain, 1, 40)) << "the same clock gives the same shake";
    EXPECT_NE(shake, ShakeTrack(gain, 2, 40)) << "the seed picks the pattern";
}

TEST_F(Brain, SettingTheGainBackToZeroReturnsToTheUnshakenShot) {
    VirtualCamera& v = Vcam("play", {0, 10, 0}, 10, {50, -90, 0});
    CameraNoise& n = v.AddNoise();
    // The rest pose is taken with the noise attached but its gain untouched, so the final
    // comparison also shows that a new noise does not shake yet.
    world.Step();
    vec3 rest = camPos();
    quat restRot = cam->transform().rotation();
    n.amplitudeGain = 0.5f;
    world.Step(12);
    EXPECT_NE(camPos(), rest);
    n.amplitudeGain = 0;
    world.Step();
    // Exact again: at gain zero the noise must add nothing, and no offset from the earlier frames
    // may remain.
    EXPECT_EQ(camPos(), rest);
    EXPECT_EQ(cam->transform().rotation(), restRot);
    EXPECT_EQ(v.transform().position(), rest) << "noise never leaks into the rig's transform";
    v.RemoveNoise();
    EXPECT_EQ(v.noise(), nullptr);
}

}  // namespace
