// The press-and-hold button, driven through the pointer as a player presses it.
#include "ui/hold_button.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;
using testing_support::TestWorld;

/// 1/128 s frames: the waits of 0.25 s and 0.1 s end within a frame of where they should.
constexpr float kDt = 1.f / 128;

class Hold : public ::testing::Test {
protected:
    // Puts a HoldButton with three distinguishable sprites on a canvas. The listener stores each
    // click as seconds since pressedAt, so the tests can compare click times directly with the
    // expected delays.
    Hold() {
        Canvas& canvas = CreateUICanvas(world.scene(), "Canvas");
        Image& img = CreateUIImage(world.scene(), "Hold", canvas.transform(), vec2(600, 300));
        img.sceneObject().AddComponent<EventTrigger>();
        button = &img.sceneObject().AddComponent<HoldButton>();
        normal = Sprite::Create("test/normal", SpriteShape::RoundedRect, Color::White());
        pressed = Sprite::Create("test/pressed", SpriteShape::RoundedRect, Color::Black());
        disabled = Sprite::Create("test/disabled", SpriteShape::RoundedRect, Color::Red());
        button->buttonValues.image = &img;
        button->buttonValues.normalImage = normal;
        button->buttonValues.pressedImage = pressed;
        button->buttonValues.disabledImage = disabled;
        img.sprite = normal;
        image = &img;
        button->onClick.AddListener([this] { clicks.push_back(Time::timeAsDouble() - pressedAt); });
        world.Step(1, kDt);
    }
    void Press() {
        // The pointer is placed on the button's centre before the press, so the event travels
        // through the UI raycast and reaches the button only while its image is a raycast target.
        world.input().SetPointerPosition(*world.engine().ui().ScreenCenter(*button));
        world.input().PressPointer(0);
        pressedAt = Time::timeAsDouble() + kDt;  // the press lands in the next frame
        world.Step(1, kDt);
    }
    void Release() {
        world.input().ReleasePointer(0);
        world.Step(1, kDt);
    }
    void HoldFor(float seconds) {
        Press();
        // Press has already run one frame of the hold, so only the remainder is stepped here.
        world.StepSeconds(seconds - kDt, kDt);
        Release();
    }

    TestWorld world;
    HoldButton* button = nullptr;
    Image* image = nullptr;
    Sprite normal, pressed, disabled;
    std::vector<double> clicks;
    double pressedAt = 0;
};

TEST_F(Hold, APressFiresAtOnceAndAHoldRepeatsAfterAQuarterSecondThenEveryTenth) {
    struct Case {
        float seconds;
        std::vector<double> want;
    };
    // A hold of 0.6 s clicks at 0, then at 0.25, then every 0.1 s up to 0.55; the next click would
    // be due at 0.65, after the release.
    const Case cases[] = {
        {0.1f, {0}},
        {0.3f, {0, 0.25}},
        {0.6f, {0, 0.25, 0.35, 0.45, 0.55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        clicks.clear();
        HoldFor(c.seconds);
        // Half a second more after the release would expose a repeat that was not cancelled, as
        // the count is checked only afterwards.
        world.StepSeconds(0.5f, kDt);
        ASSERT_EQ(clicks.size(), c.want.size());
        // The tolerance of 0.012 s is a little over one frame of about 0.0078 s.
        for (size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i], c.want[i], 0.012) << i;
        EXPECT_FALSE(button->buttonValues.isPressed);
        EXPECT_EQ(image->sprite, normal);
    }
}

TEST_F(Hold, TheRepeatsEndWithTheClickThatMakesTheButtonNonInteractable) {
    // This listener runs after the recording one from the fixture, so it sees a size of 3 during
    // the third click itself, at about 0.35 s.
    button->onClick.AddListener([this] {
        if (clicks.size() == 3) button->SetInteractable(false);
    });
    Press();
    EXPECT_EQ(image->sprite, pressed);
    // Left alone, a hold this long would click nine times, the last at about 0.95 s.
    world.StepSeconds(1.f, kDt);
    EXPECT_EQ(clicks.size(), 3u);
    EXPECT_EQ(image->sprite, disabled) << "shown at once";
    EXPECT_FALSE(image->raycastTarget);
    Release();
    EXPECT_EQ(image->sprite, disabled);
    EXPECT_FALSE(button->buttonValues.isPressed);

    clicks.clear();
    // The handler is called directly because the image no longer takes the pointer; the button has
    // to refuse the press by itself.
    button->OnHoldBegin();  // a press that reaches it anyway
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(button->buttonValues.isPressed);
    button->SetInteractable(true);
    EXPECT_EQ(image->sprite, normal);
    EXPECT_TRUE(image->raycastTarget);
}

TEST_F(Hold, AtTimeScaleZeroThePressStillFiresAndTheRepeatsWaitForTime) {
    Time::SetTimeScale(0);
    Press();
    // StepSeconds counts unscaled time, so it finishes even though game time stands still. The
    // first click does not depend on game time; the repeats do.
    world.StepSeconds(1.f, kDt);
    EXPECT_EQ(clicks.size(), 1u);
    Time::SetTimeScale(1);
    world.StepSeconds(0.4f, kDt);
    EXPECT_EQ(clicks.size(), 3u) << "0.25 s and 0.35 s of game time after the press";
    Release();
}

TEST_F(Hold, AReleaseWithoutAnAcceptedPressChangesNothing) {
    // No press came before this, so there is no pressed state to undo and the sprite must stay as
    // it was.
    button->OnHoldEnd();
    EXPECT_EQ(image->sprite, normal);
    button->SetInteractable(false);
    Press();
    Release();
    EXPECT_TRUE(clicks.empty()) << "the disabled image takes no pointer events";
    EXPECT_EQ(image->sprite, disabled);
}

TEST_F(Hold, SettingInteractableDuringAPressShowsThePressedSpriteAgain) {
    Press();
    button->SetInteractable(false);
    EXPECT_EQ(image->sprite, disabled);
    // The pointer is still down, so enabling the button returns it to the pressed sprite, and only
    // the release brings back the normal one.
    button->SetInteractable(true);
    EXPECT_EQ(image->sprite, pressed);
    Release();
    EXPECT_EQ(image->sprite, normal);
}

}  // namespace
