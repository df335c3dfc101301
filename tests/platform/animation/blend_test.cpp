// Blends of clips by float parameters, rotation blending, and the rest pose of channels a state
// stops driving.
#include "animator_fixture.h"

using namespace anim_test;

namespace {

// Feeds float parameters and clips keyed in code to the fixture's animator, then reads the
// resulting pose from the transforms. Each test builds a controller, hands it over with Use and
// steps the world before it looks at a transform. Clips that hold a constant value turn a blend's
// weights into a number that can be read off directly. The later tests turn from what is written
// to when: a channel that is no longer driven, a pose that does not change, and a target that has
// been destroyed.
class Blends : public AnimatorWorld {};

TEST_F(Blends, OneDimensionalBlendMixesTwoClipsByAFloat) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed");
    // The points are given in descending order on purpose, so the blend may not rely on the order
    // of the list. Within 0 to 1 the result is 2 * Speed, so 0.25 gives 0.5; outside, the nearest
    // clip holds, so -3 gives 0 and 7 gives 2.
    c->AddBlend1D("Move", "Speed", {{1, HoldX("run", 2)}, {0, HoldX("stand", 0)}});
    Use(c);
    struct Case {
        float speed, x;
    };
    for (Case k : {Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{-3, 0}, Case{7, 2}, Case{1, 2}}) {
        animator.SetFloat("Speed", k.speed);
        world.Step();
        EXPECT_NEAR(BodyX(), k.x, 1e-4f) << "Speed " << k.speed;
    }
}

TEST_F(Blends, TwoDimensionalBlendPlaysTheClipAtItsPointAndMixesBetween) {
    // run directions on X/Y as the character's controller uses them
    auto dir = [](const char* name, vec3 p) {
        auto clip = MakeClip(name, 1, true);
        clip->Position("Body", 0, p).Position("Body", 1, p);
        return clip;
    };
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("X");
    c->AddFloat("Y");
    c->AddBlend2D("Run", "X", "Y",
                  {{{0, 0}, dir("idle", {0, 0, 0})},
                   {{0, 1}, dir("fwd", {0, 0, 1})},
                   {{0, -1}, dir("back", {0, 0, -1})},
                   {{1, 0}, dir("right", {1, 0, 0})},
                   {{-1, 0}, dir("left", {-1, 0, 0})}});
    Use(c);
    // Sets both parameters before the single step, so the returned position belongs to that pair
    // and not to a mix with the previous one.
    auto at = [&](float x, float y) {
        animator.SetFloat("X", x);
        animator.SetFloat("Y", y);
        world.Step();
        return body.transform().localPosition();
    };
    EXPECT_NEAR(glm::length(at(0, 1) - vec3(0, 0, 1)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(at(-1, 0) - vec3(-1, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(at(0, 0)), 0, 1e-4f);
    // Halfway between idle at (0, 0) and fwd at (0, 1), so half of fwd's z of 1 is expected and no
    // sideways part.
    vec3 half = at(0, 0.5f);
    EXPECT_NEAR(half.z, 0.5f, 1e-3f);
    EXPECT_NEAR(half.x, 0, 1e-4f);
    // No clip sits on the diagonal. Only a lower bound and the equality of x and z are checked,
    // which leaves the exact weights open.
    vec3 diag = at(0.7f, 0.7f);
    EXPECT_GT(diag.x, 0.2f);
    EXPECT_GT(diag.z, 0.2f);
    EXPECT_NEAR(diag.x, diag.z, 1e-4f) << "symmetric inputs, symmetric pose";
    vec3 far = at(5, 0);
    EXPECT_NEAR(far.x, 1, 1e-3f) << "outside the points the nearest edge holds";
}

TEST_F(Blends, ABlendRunsAtTheWeightedLengthOfItsClips) {
    auto c = std::make_shared<AnimatorController>();
    // The parameter's default of 0.5 selects equal weights without a SetFloat. The length is then
    // 0.5 * 1 + 0.5 * 3 = 2 s, so after 1 s the normalized time is 0.5.
    c->AddFloat("t", 0.5f);
    c->AddBlend1D("B", "t", {{0, HoldX("short", 0, 1)}, {1, HoldX("long", 0, 3)}});
    Use(c);
    world.StepSeconds(1);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 0.01f) << "1 s of a 2 s blend";
}

TEST_F(Blends, RotationsBlendAlongTheShortArc) {
    auto yaw = [](const char* name, float degrees) {
        auto clip = MakeClip(name, 1, true);
        clip->Rotation("Body", 0, {0, degrees, 0}).Rotation("Body", 1, {0, degrees, 0});
        return clip;
    };
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("t", 0.5f);
    // From 350 to 30 degrees the short way is 40 degrees through 0, with its middle at 10.
    // Averaging the plain numbers would give 190 and face the body almost backwards.
    c->AddBlend1D("B", "t", {{0, yaw("a", 350)}, {1, yaw("b", 30)}});
    Use(c);
    world.Step();
    EXPECT_NEAR(Angle(body.transform().localRotation(), Euler(0, 10, 0)), 0, 0.05f);
}

TEST_F(Blends, AChannelNoStateDrivesReturnsToRestOnceAndIsThenLeftAlone) {
    // The clip ends on 1.1 and the rest scale is 2, so the check after it stops can tell a return
    // to rest from a last key that was kept.
    auto pop = MakeClip("pop", 0.2f, false);
    pop->Scale("Body", 0, vec3(1)).Scale("Body", 0.1f, vec3(1.3f)).Scale("Body", 0.2f, vec3(1.1f));
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("pop");
    // A state without a clip drives no channel, which is what leaves the scale undriven after Pop
    // exits.
    c->AddState("Idle", nullptr);
    c->AddState("Pop", pop);
    c->AddAnyStateTransition("Pop").If("pop");
    c->AddTransition("Pop", "Idle").ExitTime(1);
    body.transform().SetLocalScale(vec3(2));  // the rest pose, taken at the first frame
    Use(c);
    world.Step();
    animator.SetTrigger("pop");
    world.Step(7);  // entered on the first, then 0.1 s in
    EXPECT_NEAR(body.transform().localScale().x, 1.3f, 0.02f);
    world.StepSeconds(0.3f);
    ASSERT_TRUE(animator.IsInState("Idle"));
    EXPECT_FLOAT_EQ(body.transform().localScale().x, 2) << "back to rest when the clip stops";
    body.transform().SetLocalScale(vec3(0.5f));  // a tween or game code takes over
    // Ten more frames in Idle: writing the rest scale on each of them would put 2 back over the
    // 0.5 set from outside.
    world.Step(10);
    EXPECT_FLOAT_EQ(body.transform().localScale().x, 0.5f);
}

TEST_F(Blends, APoseThatHoldsStillMovesNothingAndAMovingOneMovesTheSubtree) {
    // Readers (the physics sync) redo their work for every transform whose version grew: a
    // resting clip must not touch its targets every frame, while a moving one still must.
    auto rest = MakeClip("rest", 0.5f, true);
    // Position has two equal keys, rotation and scale a single key each, so every channel holds
    // one value over the whole loop.
    rest->Position("Body", 0, {1, 2, 3})
        .Rotation("Body", 0, {0, 30, 0})
        .Scale("Body", 0, vec3(1.5f))
        .Position("Body", 0.5f, {1, 2, 3});
    auto sway = MakeClip("sway", 0.5f, true);
    sway->Rotation("Body", 0, {0, 0, 0}).Rotation("Body", 0.5f, {0, 90, 0});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("sway");
    c->AddState("Rest", rest);
    c->AddState("Sway", sway);
    c->AddAnyStateTransition("Sway").If("sway");
    // No clip names Tip. Its version can only show movement that reaches it through its parent,
    // which is how the test sees the whole subtree.
    Transform& tip = world.Create("Tip", &body.transform()).transform();
    Use(c);
    // The first frames do write the pose, so the version is read only after they have passed.
    world.Step(3);
    const uint32_t seen = tip.version();
    world.Step(20);
    EXPECT_EQ(tip.version(), seen) << "a held pose writes nothing";
    EXPECT_EQ(body.transform().localPosition(), vec3(1, 2, 3));
    animator.SetTrigger("sway");
    for (int i = 0; i < 5; ++i) {
        // Taken anew each frame, so that every one of the five steps must move the subtree and not
        // just the first. They stay well within the 0.5 s swing.
        const uint32_t before = tip.version();
        world.Step();
        EXPECT_NE(tip.version(), before) << "frame " << i << " of a moving pose";
    }
}

TEST_F(Blends, ATrackWhoseTargetIsDestroyedIsSkipped) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Hold", HoldX("hold", 3));
    Use(c);
    world.Step();
    EXPECT_FLOAT_EQ(BodyX(), 3);
    // The state goes on playing with a track that still names Body, so the following steps run
    // with a target that is gone.
    Destroy(body);
    world.Step(3);  // no access to the dead transform (the sanitizer build checks this)
    EXPECT_EQ(model.transform().childCount(), 0);
}

}  // namespace
