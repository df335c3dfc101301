// SDL events into the engine's input: keys and the developer-key filter, the pointer's
// bottom-left origin, touch as pointer 0, the floating joystick and the keyboard stick.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/input_mapper.h"
#include "window_test_support.h"

#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using app::InputMapper;
using window_test::FingerEvent;
using window_test::KeyEvent;
using window_test::MouseEvent;

namespace {

class Mapper : public ::testing::Test {
protected:
    void SetUp() override { mapper.SetScreenSize(500, 1000, input); }
    void Send(const SDL_Event& e) { EXPECT_TRUE(mapper.Handle(e, input)); }
    InputState input;
    InputMapper mapper;
};

TEST(InputMapperKeys, MapsLettersDigitsAndNamedKeys) {
    struct Case {
        SDL_Keycode sym;
        platform::Key key;
    };
    const Case cases[] = {{SDLK_a, Key::A},
                          {SDLK_z, Key::Z},
                          {SDLK_0, Key::Alpha0},
                          {SDLK_9, Key::Alpha9},
                          {SDLK_F12, Key::F12},
                          {SDLK_ESCAPE, Key::Escape},
                          {SDLK_SPACE, Key::Space},
                          {SDLK_LEFT, Key::LeftArrow},
                          {SDLK_DOWN, Key::DownArrow},
                          {SDLK_CAPSLOCK, Key::None}};
    for (const Case& c : cases) EXPECT_EQ(InputMapper::MapKey(c.sym), c.key) << c.sym;
}

TEST_F(Mapper, DeveloperKeysNeedTheFlagButEscapeAlwaysPasses) {
    for (SDL_Keycode k : {SDLK_z, SDLK_a, SDLK_g, SDLK_c, SDLK_f, SDLK_SPACE, SDLK_ESCAPE, SDLK_p})
        Send(KeyEvent(SDL_KEYDOWN, k));
    for (platform::Key k : {Key::Z, Key::A, Key::G, Key::C, Key::F, Key::Space})
        EXPECT_FALSE(input.KeyHeld(k)) << static_cast<int>(k);
    EXPECT_TRUE(input.KeyDown(Key::Escape));
    EXPECT_TRUE(input.KeyDown(Key::P));

    InputState devInput;
    InputMapper dev(true);
    for (SDL_Keycode k : {SDLK_z, SDLK_a, SDLK_g, SDLK_c, SDLK_f, SDLK_SPACE})
        dev.Handle(KeyEvent(SDL_KEYDOWN, k), devInput);
    for (platform::Key k : {Key::Z, Key::A, Key::G, Key::C, Key::F, Key::Space})
        EXPECT_TRUE(devInput.KeyDown(k)) << static_cast<int>(k);
}

TEST_F(Mapper, KeyRepeatsAreNotNewPresses) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_p));
    input.EndFrame();
    Send(KeyEvent(SDL_KEYDOWN, SDLK_p, true));
    EXPECT_FALSE(input.KeyDown(Key::P));
    EXPECT_TRUE(input.KeyHeld(Key::P));
    Send(KeyEvent(SDL_KEYUP, SDLK_p));
    EXPECT_TRUE(input.KeyUp(Key::P));
}

TEST_F(Mapper, KeysSteerTheStickEvenWhenTheLetterIsKeptBack) {
    struct Case {
        std::vector<SDL_Keycode> held;
        vec2 stick;
    };
    const float d = 0.70710678f;
    const Case cases[] = {{{SDLK_w}, {0, 1}},
                          {{SDLK_a}, {-1, 0}},
                          {{SDLK_DOWN}, {0, -1}},
                          {{SDLK_d, SDLK_w}, {d, d}},
                          {{SDLK_LEFT, SDLK_RIGHT}, {0, 0}}};
    for (const Case& c : cases) {
        InputState in;
        InputMapper m;
        for (SDL_Keycode k : c.held) m.Handle(KeyEvent(SDL_KEYDOWN, k), in);
        m.Finish(in);
        EXPECT_NEAR(in.stick().x, c.stick.x, 1e-5);
        EXPECT_NEAR(in.stick().y, c.stick.y, 1e-5);
        for (SDL_Keycode k : c.held) m.Handle(KeyEvent(SDL_KEYUP, k), in);
        m.Finish(in);
        EXPECT_EQ(in.stick(), vec2(0));
    }
}

TEST_F(Mapper, PointerOriginIsBottomLeftAndButtonsMap) {
    Send(MouseEvent(SDL_MOUSEMOTION, 10, 0));
    EXPECT_EQ(input.pointerPosition(), vec2(10, 999));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 20, 999));
    EXPECT_EQ(input.pointerPosition(), vec2(20, 0));
    EXPECT_TRUE(input.PointerDown(0));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 20, 999, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(input.PointerDown(1));
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 20, 999));
    EXPECT_TRUE(input.PointerUp(0));
    EXPECT_TRUE(input.PointerHeld(1));
}

// A high-density screen (a phone's browser at pixel ratio 2) reports the mouse in window
// units, half the drawable pixels the engine's screen is measured in.
TEST_F(Mapper, MouseCoordinatesAreScaledToDrawablePixels) {
    mapper.SetPixelRatio(2);
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 0));
    EXPECT_EQ(input.pointerPosition(), vec2(200, 999));
    Send(MouseEvent(SDL_MOUSEMOTION, 250, 499));
    EXPECT_EQ(input.pointerPosition(), vec2(500, 1));
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 250, 499));
    input.EndFrame();
    // Fingers arrive as fractions of the screen: the ratio does not apply twice.
    Send(FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    EXPECT_EQ(input.pointerPosition(), vec2(250, 500));
}

TEST_F(Mapper, TheFirstTouchIsPointerZeroAndOthersAreIgnored) {
    Send(FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    EXPECT_TRUE(input.PointerDown(0));
    EXPECT_EQ(input.pointerPosition(), vec2(250, 750));
    input.EndFrame();
    Send(FingerEvent(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger
    Send(FingerEvent(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_TRUE(input.PointerHeld(0));
    EXPECT_FALSE(input.PointerUp(0));
    Send(FingerEvent(SDL_FINGERMOTION, 7, 0.6f, 0.25f));
    EXPECT_EQ(input.pointerPosition(), vec2(300, 750));
    Send(FingerEvent(SDL_FINGERUP, 7, 0.6f, 0.25f));
    EXPECT_TRUE(input.PointerUp(0));
    // Mouse events SDL makes from touches are not counted again.
    SDL_Event synthetic = MouseEvent(SDL_MOUSEBUTTONDOWN, 1, 1);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    input.EndFrame();
    Send(synthetic);
    EXPECT_FALSE(input.PointerDown(0));
}

TEST_F(Mapper, TheSteeringFingerKeepsTheStickWhileAnotherFingerPressesWidgets) {
    mapper.SetOverUiTest([](vec2 p) { return p.y < 100; });  // a button row along the bottom
    Send(FingerEvent(SDL_FINGERDOWN, 1, 0.2f, 0.5f));        // free ground: steers
    Send(FingerEvent(SDL_FINGERMOTION, 1, 0.2f, 0.45f));
    mapper.Finish(input);
    ASSERT_TRUE(mapper.joystick().active());
    const vec2 origin = mapper.joystick().origin();
    const vec2 steering = input.stick();
    EXPECT_GT(steering.y, 0.5f);
    input.EndFrame();

    // A second finger on free ground neither moves nor restarts the stick.
    Send(FingerEvent(SDL_FINGERDOWN, 2, 0.8f, 0.3f));
    Send(FingerEvent(SDL_FINGERMOTION, 2, 0.9f, 0.9f));
    Send(FingerEvent(SDL_FINGERUP, 2, 0.9f, 0.9f));
    mapper.Finish(input);
    EXPECT_EQ(mapper.joystick().origin(), origin);
    EXPECT_EQ(input.stick(), steering);
    EXPECT_TRUE(mapper.joystick().active());
    input.EndFrame();

    // A finger on a widget takes the pointer from the steering finger (whose press held
    // nothing) and clicks there, while the stick stays with the first finger.
    Send(FingerEvent(SDL_FINGERDOWN, 3, 0.6f, 0.96f));  // engine y = 40
    EXPECT_TRUE(input.PointerDown(0));
    EXPECT_EQ(input.pointerPosition(), vec2(300, 40));
    Send(FingerEvent(SDL_FINGERMOTION, 1, 0.3f, 0.5f));  // steering on
    mapper.Finish(input);
    EXPECT_EQ(input.pointerPosition(), vec2(300, 40)) << "the pointer stays on the widget";
    EXPECT_GT(input.stick().x, 0.5f);
    input.EndFrame();
    Send(FingerEvent(SDL_FINGERUP, 3, 0.6f, 0.96f));
    EXPECT_TRUE(input.PointerUp(0));
    EXPECT_TRUE(mapper.joystick().active());
    input.EndFrame();

    // A widget press in progress is not taken over by another widget finger.
    Send(FingerEvent(SDL_FINGERDOWN, 4, 0.1f, 0.95f));
    input.EndFrame();
    Send(FingerEvent(SDL_FINGERDOWN, 5, 0.9f, 0.95f));
    EXPECT_FALSE(input.PointerDown(0));
    EXPECT_EQ(input.pointerPosition(), vec2(50, 50));
    Send(FingerEvent(SDL_FINGERUP, 1, 0.3f, 0.5f));
    mapper.Finish(input);
    EXPECT_FALSE(mapper.joystick().active());
    EXPECT_EQ(input.stick(), vec2(0));
}

TEST_F(Mapper, APillarboxedWindowMapsPointersIntoThePlayArea) {
    mapper.SetLayout(app::ScreenLayout::For(1280, 720), input);
    EXPECT_EQ(input.screenWidth(), 405);
    EXPECT_EQ(input.screenHeight(), 720);
    EXPECT_NEAR(mapper.joystick().radius(), 405 * app::FloatingJoystick::kRadiusFraction, 1e-4);
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 437, 0));
    EXPECT_EQ(input.pointerPosition(), vec2(0, 719));
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 437, 0));
    Send(FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 1));
    EXPECT_EQ(input.pointerPosition(), vec2(203, 0));
}

TEST_F(Mapper, TheJoystickFloatsWhereThePressLandsOutsideWidgets) {
    // Radius 12 % of 500 = 60 px.
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 500));
    Send(MouseEvent(SDL_MOUSEMOTION, 130, 500));
    mapper.Finish(input);
    EXPECT_NEAR(input.stick().x, 0.5f, 1e-5);
    Send(MouseEvent(SDL_MOUSEMOTION, 100, 200));  // far up: clamped to full
    mapper.Finish(input);
    EXPECT_NEAR(input.stick().y, 1, 1e-5);
    EXPECT_NEAR(glm::length(mapper.joystick().knob() - mapper.joystick().origin()), 60, 1e-3);
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 100, 200));
    mapper.Finish(input);
    EXPECT_EQ(input.stick(), vec2(0));

    // Over a widget the press still reaches the engine, but no stick starts.
    mapper.SetOverUiTest([](vec2 p) { return p.y < 100; });
    input.EndFrame();
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 950));  // engine y = 49
    Send(MouseEvent(SDL_MOUSEMOTION, 200, 950));
    mapper.Finish(input);
    EXPECT_TRUE(input.PointerDown(0));
    EXPECT_FALSE(mapper.joystick().active());
    EXPECT_EQ(input.stick(), vec2(0));
}

TEST_F(Mapper, LosingFocusReleasesEverythingHeld) {
    Send(KeyEvent(SDL_KEYDOWN, SDLK_w));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    mapper.Finish(input);
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
    EXPECT_FALSE(input.PointerHeld(0));
    EXPECT_EQ(input.stick(), vec2(0));
}

TEST_F(Mapper, CloseEventsEndTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(mapper.Handle(quit, input));
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_FALSE(mapper.Handle(close, input));
}

}  // namespace

#endif
