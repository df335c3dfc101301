// The joystick's direction from the input stick, and where its visuals are drawn.
#include "platform/ui/joystick.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

TEST(Joysticks, DirectionIsTheInputStickInTheUnitSquare) {
    UIWorld w;
    Joystick& stick = CreateUIJoystick(w.scene(), "Stick", w.canvas->transform(), 300);
    struct Case {
        vec2 input;
        float deadZone;
        vec2 want;
    };
    const Case cases[] = {
        {{0.5f, -0.3f}, 0, {0.5f, -0.3f}},
        {{2, -3}, 0, {1, -1}},         // keys or a sloppy driver: each axis clamped
        {{0.1f, 0.1f}, 0.2f, {0, 0}},  // inside the dead zone
        {{0.3f, 0}, 0.2f, {0.3f, 0}},
        {{NAN, 0.5f}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.y);
        stick.deadZone = c.deadZone;
        w.world.input().SetStick(c.input);
        w.world.Step();
        EXPECT_EQ(stick.Direction(), c.want);
        EXPECT_EQ(stick.Horizontal(), c.want.x);
        EXPECT_EQ(stick.Vertical(), c.want.y);
    }
}

TEST(Joysticks, VisualsShowTheThumbOrTheDirection) {
    UIWorld w;
    Joystick& stick = CreateUIJoystick(w.scene(), "Stick", w.canvas->transform(), 300,
                                       {0, -600});  // centre at pixel (500, 400)
    Image& base = *stick.background;
    Image& knob = *stick.handle;
    UISystem& ui = w.ui();
    auto near = [](std::optional<vec2> p, vec2 want) {
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, want.x, 1e-3f);
        EXPECT_NEAR(p->y, want.y, 1e-3f);
    };

    w.world.Step();
    EXPECT_FALSE(base.enabled()) << "hidden while idle";
    EXPECT_FLOAT_EQ(stick.radiusPixels(), 150);

    w.world.input().SetStick({1, 0});  // the bot or the keys: drawn at the authored place
    w.world.Step();
    EXPECT_TRUE(base.enabled() && knob.enabled());
    near(ui.ScreenCenter(base), {500, 400});
    near(ui.ScreenCenter(knob), {650, 400});

    // the window's floating stick: the base where the thumb went down, the knob held within
    // the radius
    stick.ShowThumb({200, 300}, {200, 700});
    near(ui.ScreenCenter(base), {200, 300});
    near(ui.ScreenCenter(knob), {200, 450});
    w.world.Step();
    near(ui.ScreenCenter(knob), {200, 450});

    stick.HideThumb();
    w.world.input().SetStick({0, 0});
    w.world.Step();
    EXPECT_FALSE(base.enabled());
    near(ui.ScreenCenter(base), {500, 400});
    EXPECT_FALSE(ui.IsPointerOverUI({500, 400})) << "the stick never blocks the pointer";
}

}  // namespace
}  // namespace ui_test
