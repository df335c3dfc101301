// Slider values: clamping, whole numbers, notifications, and the pointer.
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Subscribes to a slider on construction and stores what `value()` returns inside each
// notification. The listener captures `this`, so an instance must stay at the same address and
// live for as long as the slider can still notify.
struct Counted {
    Slider* slider;
    int notes = 0;
    std::vector<float> seen;
    explicit Counted(Slider& s) : slider(&s) {
        s.onValueChanged.AddListener([this] {
            ++notes;
            seen.push_back(slider->value());
        });
    }
};

// The steps form one sequence: each starts from the value and range left by the step before, and
// `notes` is the running total, not a count per step. Inserting or reordering a step shifts the
// expectations after it.
TEST(Sliders, ValuesAreClampedAndOnlyChangesNotify) {
    UIWorld w;
    Slider& s = CreateUISlider(w.scene(), "Volume", w.canvas->transform(), {600, 60});
    Counted c(s);
    struct Step {
        const char* what;
        std::function<void()> act;
        float value;
        int notes;
    };
    // The range changes depend on each other: the maximum of 25 is what lets 12 through, and
    // lowering it to 10 pulls 12 down to 10. A minimum of 11 over that maximum gives [10, 11],
    // which still holds 10, so nothing fires.
    const Step steps[] = {
        {"inside the range", [&] { s.SetValue(0.4f); }, 0.4f, 1},
        {"the same value fires nothing", [&] { s.SetValue(0.4f); }, 0.4f, 1},
        {"above the maximum clamps", [&] { s.SetValue(3); }, 1, 2},
        {"clamped to the same value fires nothing", [&] { s.SetValue(2); }, 1, 2},
        {"below the minimum clamps", [&] { s.SetValue(-1); }, 0, 3},
        {"without notify", [&] { s.SetValueWithoutNotify(0.7f); }, 0.7f, 3},
        {"NaN reads as the minimum", [&] { s.SetValue(NAN); }, 0, 4},
        {"a wider range keeps the value", [&] { s.SetMaxValue(25); }, 0, 4},
        {"value then maximum, as the wave bar does", [&] { s.SetValue(12); }, 12, 5},
        {"a lower maximum clamps and notifies", [&] { s.SetMaxValue(10); }, 10, 6},
        {"a minimum above the maximum makes the range [10, 11]", [&] { s.SetMinValue(11); }, 10, 6},
        {"whole numbers round",
         [&] {
             // The value is 10 here, whole and inside [0, 10], so the first two calls leave it
             // alone. Only 3.4 rounding to 3 notifies, taking the total from 6 to 7.
             s.SetMinValue(0);
             s.SetWholeNumbers(true);
             s.SetValue(3.4f);
         },
         3, 7},
        {"rounding to the same value fires nothing", [&] { s.SetValue(2.6f); }, 3, 7},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        st.act();
        EXPECT_FLOAT_EQ(s.value(), st.value);
        EXPECT_EQ(c.notes, st.notes);
    }
    // listeners read the new value when they run
    ASSERT_FALSE(c.seen.empty());
    EXPECT_FLOAT_EQ(c.seen.front(), 0.4f);
}

TEST(Sliders, MinimumAboveMaximumStillClampsIntoTheRange) {
    UIWorld w;
    Slider& s = CreateUISlider(w.scene(), "S", w.canvas->transform(), {600, 60});
    s.SetMaxValue(5);
    s.SetMinValue(8);  // an authoring slip: the range is [5, 8]
    // Only the bounds are checked, so the test does not fix which value within [5, 8] is chosen.
    EXPECT_GE(s.value(), 5);
    EXPECT_LE(s.value(), 8);
}

TEST(Sliders, FillAndHandleFollowTheValueInEachDirection) {
    UIWorld w;
    Slider& s =
        CreateUISlider(w.scene(), "Bar", w.canvas->transform(), {600, 60}, Color::White(), true);
    s.SetMaxValue(4);
    s.SetValue(1);
    // Value 1 on a range of 0 to 4 is a fraction of 0.25. Right to left the same fill spans 0.75
    // to 1, and bottom to top the fraction moves to the y anchor.
    EXPECT_EQ(s.fillRect->anchorMax(), vec2(0.25f, 1));
    EXPECT_EQ(s.handleRect->anchorMin().x, 0.25f);
    s.SetDirection(Slider::Direction::RightToLeft);
    EXPECT_EQ(s.fillRect->anchorMin(), vec2(0.75f, 0));
    EXPECT_EQ(s.fillRect->anchorMax(), vec2(1, 1));
    s.SetDirection(Slider::Direction::BottomToTop);
    EXPECT_EQ(s.fillRect->anchorMax(), vec2(1, 0.25f));

    // a Filled fill image takes the value as its fill amount instead
    auto* fill = s.fillRect->sceneObject().GetComponent<Image>();
    fill->type = Image::Type::Filled;
    s.SetValue(3);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
}

TEST(Sliders, PressingAndDraggingSetTheValueUnlessNotInteractable) {
    UIWorld w;
    Slider& s =
        CreateUISlider(w.scene(), "Volume", w.canvas->transform(), {600, 60}, Color::White(), true);
    Counted c(s);
    // the handle slides over the bar inset by half its height: x from 230 to 770 in pixels
    const float left = 500 - 300 + 30, right = 500 + 300 - 30;
    // The usable track is 540 pixels long, so a quarter of the way is x = 230 + 135 = 365.
    w.Down({left + (right - left) * 0.25f, 1000});  // on the track: jumps there
    EXPECT_NEAR(s.value(), 0.25f, 1e-3f);
    w.Move({left + (right - left) * 0.5f, 1010});  // no threshold for sliders
    EXPECT_NEAR(s.value(), 0.5f, 1e-3f);
    w.Move({2000, 1000});  // past the end
    EXPECT_FLOAT_EQ(s.value(), 1);
    w.Up({2000, 1000});
    int notes = c.notes;

    // grabbing the handle off its centre does not make it jump
    vec2 handle = *w.ui().ScreenCenter(*s.handleRect);
    // Ten pixels of 540 are worth about 0.02, so a jump to the pointer would lower the value to
    // about 0.98 and add a notification.
    w.Down(handle + vec2(-10, 0));
    EXPECT_FLOAT_EQ(s.value(), 1);
    EXPECT_EQ(c.notes, notes);
    w.Up(handle + vec2(-10, 0));

    s.interactable = false;
    // The left end of the track stands for 0, so an accepted press would show clearly against the
    // current 1.
    w.Tap({left, 1000});
    EXPECT_FLOAT_EQ(s.value(), 1);
}

}  // namespace
}  // namespace ui_test
