// The real level in an offscreen window driven as a player on a touch screen or with a game
// controller would: SDL finger events through tap to start, steering and the back controls,
// and a virtual game controller (SDL's virtual joystick) plugged in while the game runs,
// through the d-pad focus, tap to start with A, the left stick, B and Start, rumble and
// pulling it out. Also: the widgets are hit where they are drawn at every window shape.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "level/game_manager.h"
#include "level_window.h"
#include "persistence/save_load_manager.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/canvas_scaler.h"
#include "player/char_controller.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace window_test;

namespace {

bool LevelStarted() {
    return GameManager::instance && GameManager::instance->lootPhaseStarted;
}

vec3 CharacterPosition() {
    return CharController::charController ? CharController::charController->transform().position()
                                          : vec3(0);
}

// ---- touch ----

class WindowTouch : public LevelWindow {};

TEST_F(WindowTouch, FingersOpenAndCloseTheCardsStartSteerAndPause) {
    ASSERT_TRUE(OpenAt(540, 960));
    Frames(5);
    // The card screens open and close with taps (the close control is the screen's back).
    Button* cards = ButtonAt("Canvas/TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    ASSERT_TRUE(Centre(cards));
    PushFinger(SDL_FINGERDOWN, 11, *Centre(cards));
    Frames(1);
    PushFinger(SDL_FINGERUP, 11, *Centre(cards));
    Frames(3);
    SceneObject* hub = Find("Canvas/CardsAndStats");
    ASSERT_TRUE(hub && hub->activeInHierarchy()) << "a tap on CARDS opens the card screens";
    Button* close = ButtonAt("Canvas/CardsAndStats/Safe Area/Top/Close");
    ASSERT_TRUE(Centre(close));
    PushFinger(SDL_FINGERDOWN, 12, *Centre(close));
    Frames(1);
    PushFinger(SDL_FINGERUP, 12, *Centre(close));
    Frames(3);
    EXPECT_FALSE(hub->activeInHierarchy()) << "a tap on the close control closes them";

    std::optional<vec2> tap = TapPoint();
    ASSERT_TRUE(tap);
    PushFinger(SDL_FINGERDOWN, 1, *tap);
    Frames(1);
    PushFinger(SDL_FINGERUP, 1, *tap);
    Frames(3);
    ASSERT_TRUE(LevelStarted()) << "a tap starts the level";

    // One finger steers: down on free ground, dragged up past the stick's reach.
    const vec3 before = CharacterPosition();
    std::optional<vec2> free = FreePoint();
    ASSERT_TRUE(free);
    PushFinger(SDL_FINGERDOWN, 2, *free);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        PushFinger(SDL_FINGERMOTION, 2, *free + vec2(0, 30.f * i));
        Frames(1);
    }
    EXPECT_NEAR(engine.input().stick().y, 1, 1e-3);
    // A second finger on free ground does not steal the stick.
    PushFinger(SDL_FINGERDOWN, 3, *free + vec2(-120, -200));
    PushFinger(SDL_FINGERMOTION, 3, *free + vec2(-200, -260));
    Frames(20);
    EXPECT_NEAR(engine.input().stick().y, 1, 1e-3) << "the first finger still steers up";
    EXPECT_LT(glm::length(front.mapper().joystick().origin() - *free), 1.f);
    PushFinger(SDL_FINGERUP, 3, *free + vec2(-200, -260));
    Frames(20);
    const vec3 after = CharacterPosition();
    EXPECT_GT(Distance(after, before), 1.f) << "the character was steered";
    EXPECT_LT(after.x, before.x) << "stick up runs toward world -x";

    // While the first finger steers, another taps the pause button.
    Button* pause = ButtonAt("Canvas/Safe Area/PauseButton");
    ASSERT_TRUE(Centre(pause));
    PushFinger(SDL_FINGERDOWN, 4, *Centre(pause));
    Frames(1);
    PushFinger(SDL_FINGERUP, 4, *Centre(pause));
    Frames(2);
    SceneObject* panel = Find("Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy()) << "the tap paused";
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(front.mapper().joystick().active()) << "and the steering finger kept the stick";
    PushFinger(SDL_FINGERUP, 2, *free + vec2(0, 150));
    Frames(1);
    EXPECT_EQ(engine.input().stick(), vec2(0));

    Button* resume = ButtonAt("Canvas/PausePanel/Card/ResumeButton");
    ASSERT_TRUE(Centre(resume));
    PushFinger(SDL_FINGERDOWN, 5, *Centre(resume));
    Frames(1);
    PushFinger(SDL_FINGERUP, 5, *Centre(resume));
    Frames(30);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(panel->activeInHierarchy());
}

// ---- a game controller ----

/// A virtual game controller: SDL's virtual joystick with a game controller's buttons and
/// axes, which SDL maps as a game controller of its own. It counts the rumbles it is asked for.
class VirtualPad {
public:
    bool Attach() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "LootWave test pad";
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16 high) {
            auto* pad = static_cast<VirtualPad*>(self);
            if (low > 0 || high > 0) ++pad->rumbles;
            return 0;
        };
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return false;
        joystick_ = SDL_JoystickOpen(index);
        if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
        return joystick_ != nullptr;
    }
    void Detach() {
        if (joystick_) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Device indices move as devices come and go: find ours by its instance.
        for (int i = 0; id_ >= 0 && i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        id_ = -1;
    }
    ~VirtualPad() { Detach(); }

    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }

    int rumbles = 0;

private:
    SDL_JoystickID id_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class WindowController : public LevelWindow {
protected:
    // An offscreen window never has the keyboard focus, and SDL keeps controller events from
    // an application in the background unless told otherwise.
    WindowController() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }
    ~WindowController() override { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0"); }

    /// A press and release of a controller button, a few frames apart.
    void Press(SDL_GameControllerButton b) {
        pad.Button(b, true);
        Frames(2);
        pad.Button(b, false);
        Frames(2);
    }
    const app::ControllerFocus::Control* Focused() { return front.focus().focused(); }
    std::string FocusedName() {
        const auto* c = Focused();
        return c && c->object ? c->object->name : std::string("(none)");
    }
    VirtualPad pad;
};

TEST_F(WindowController, APadPluggedInStartsSteersPausesAndRumbles) {
    SaveLoadManager::SetCurrency("Coins", 500);  // every upgrade affordable: all can be focused
    ASSERT_TRUE(OpenAt(540, 960));
    Frames(40);  // the opening iris has gone
    EXPECT_EQ(front.gamepads().count(), 0u);
    ASSERT_TRUE(pad.Attach()) << SDL_GetError();
    Frames(2);
    ASSERT_EQ(front.gamepads().count(), 1u) << "plugged in while the game runs";

    // The d-pad shows the focus (on the tap-to-start control, the whole screen), then moves
    // it down to the upgrades and back up.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(front.focusShown());
    EXPECT_EQ(FocusedName(), "TapToStart");
    front.RequestCapture();
    Frames(1);
    SaveIfRequested(*front.lastCapture(), "window_controller_focus_start.png");
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const std::string below = FocusedName();
    EXPECT_TRUE(below == "MeleeDamageButton" || below == "FireRateButton" ||
                below == "IncomeButton")
        << below;
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    const std::string left = FocusedName();
    EXPECT_NE(left, below) << "left moves along the row";
    front.RequestCapture();
    Frames(1);
    ASSERT_TRUE(front.lastCapture());
    SaveIfRequested(*front.lastCapture(), "window_controller_focus.png");
    // The ring is drawn in the focus colour on the control's edge.
    const Rect r = Focused()->rect;
    const vec2 edge = front.layout().ToWindow(vec2(r.x + r.width * 0.5f, r.y + r.height));
    bool ring = false;
    for (int dy = -14; dy <= 14 && !ring; ++dy) {
        const uint32_t c =
            front.lastCapture()->At(static_cast<int>(edge.x), static_cast<int>(edge.y) + dy);
        const int red = c >> 24, green = (c >> 16) & 0xFF, blue = (c >> 8) & 0xFF;
        ring = red > 140 && green > 100 && blue + 60 < red;  // yellow, over whatever is below
    }
    EXPECT_TRUE(ring) << "a yellow ring above " << FocusedName();
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(FocusedName(), below) << "and back";
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(FocusedName(), "TapToStart");

    // A presses the focused control: the level starts.
    Press(SDL_CONTROLLER_BUTTON_A);
    Frames(2);
    ASSERT_TRUE(LevelStarted()) << "A on the tap-to-start control";

    // The left stick steers.
    const vec3 before = CharacterPosition();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    Frames(40);
    EXPECT_NEAR(engine.input().stick().y, 1, 1e-3);
    EXPECT_FALSE(front.focusShown()) << "steering hides the focus";
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    EXPECT_EQ(engine.input().stick(), vec2(0));
    const vec3 after = CharacterPosition();
    EXPECT_GT(Distance(after, before), 1.f);
    EXPECT_LT(after.x, before.x) << "stick up runs toward world -x";

    // B is the back button: it pauses in play and resumes on the pause panel; Start pauses.
    SceneObject* panel = Find("Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    Haptics::SetEnabled(true);
    const int rumblesBefore = pad.rumbles;
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_GT(pad.rumbles, rumblesBefore) << "the pause's haptic pulse rumbles the pad";
    Press(SDL_CONTROLLER_BUTTON_B);
    Frames(30);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(panel->activeInHierarchy());
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(panel->activeInHierarchy()) << "Start pauses";
    // On the pause panel the focus is on a control of the panel, and A presses it.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_TRUE(Focused());
    EXPECT_TRUE(Focused()->object->transform().IsChildOf(panel->transform())) << FocusedName();

    // Vibration off: no rumble.
    Haptics::SetEnabled(false);
    const int quiet = pad.rumbles;
    Press(SDL_CONTROLLER_BUTTON_START);  // resumes, with a (silenced) pulse
    Frames(30);
    EXPECT_EQ(pad.rumbles, quiet);
    Haptics::SetEnabled(true);

    // Pulled out with the stick held: nothing stays pushed, the game goes on.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(2);
    EXPECT_NEAR(engine.input().stick().x, 1, 1e-3);
    pad.Detach();
    Frames(3);
    EXPECT_EQ(front.gamepads().count(), 0u);
    EXPECT_EQ(engine.input().stick(), vec2(0));
    EXPECT_FALSE(front.focusShown());
}

// ---- every window shape ----

struct Shape {
    const char* name;
    int width, height;
};

class WindowShapes : public LevelWindow, public ::testing::WithParamInterface<Shape> {};

TEST_P(WindowShapes, WidgetsAreHitWhereTheyAreDrawn) {
    const Shape& s = GetParam();
    ASSERT_TRUE(OpenAt(s.width, s.height));
    Frames(40);  // the opening iris has gone
    const app::ScreenLayout& l = front.layout();
    ASSERT_EQ(Screen(), l.playWidth);
    ASSERT_EQ(ScreenHeight(), l.playHeight);
    front.RequestCapture();
    Frames(1);
    ASSERT_TRUE(front.lastCapture());
    const app::Image& img = *front.lastCapture();
    ASSERT_EQ(img.width, s.width);
    SaveIfRequested(img, (std::string("window_shape_") + s.name + ".png").c_str());

    // The CARDS button is drawn blue where the UI places it, and a click there opens the
    // card screens.
    Button* cards = ButtonAt("Canvas/TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    std::optional<Rect> r = cards ? engine.ui().ScreenRect(*cards) : std::nullopt;
    ASSERT_TRUE(r);
    EXPECT_GE(r->x, 0);
    EXPECT_LE(r->x + r->width, l.playWidth);
    // A point on the button's face, above its label.
    const vec2 face(r->x + r->width * 0.5f, r->y + r->height * 0.92f);
    const vec2 at = l.ToWindow(face);
    const uint32_t c = img.At(static_cast<int>(at.x), static_cast<int>(at.y));
    const int red = c >> 24, green = (c >> 16) & 0xFF, blue = (c >> 8) & 0xFF;
    EXPECT_TRUE(blue > 180 && blue > red + 60 && green > 100)
        << std::hex << c << " at " << at.x << "," << at.y;
    PushMouse(SDL_MOUSEBUTTONDOWN, face);
    Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, face);
    Frames(3);
    SceneObject* hub = Find("Canvas/CardsAndStats");
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->activeInHierarchy());
    // Every control of the card screens is inside the play area.
    for (const char* path : {"Top/Close", "Top/CardsTab", "Top/StatsTab",
                             "Pages/Collection/Packs/Pack1", "Pages/Collection/Packs/Pack2"}) {
        Button* b = ButtonAt(std::string("Canvas/CardsAndStats/Safe Area/") + path);
        std::optional<Rect> br = b ? engine.ui().ScreenRect(*b) : std::nullopt;
        ASSERT_TRUE(br) << path;
        EXPECT_GE(br->x, -1) << path;
        EXPECT_LE(br->x + br->width, l.playWidth + 1) << path;
    }
    if (l.pillarboxed()) {
        // The sides show the level's backdrop (the 3D world), not the window's clear colour.
        const uint32_t side = img.At(l.playX / 2, s.height / 2) >> 8;
        EXPECT_NE(side, 0x0F1217u);
        EXPECT_GT(DistinctColours(img), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{"portrait_9_19_5", 540, 1170},
                                           Shape{"tablet_3_4", 768, 1024},
                                           Shape{"landscape_16_9", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelWindow, TurningTheWindowToLandscapeKeepsAPortraitPlayArea) {
    ASSERT_TRUE(OpenAt(540, 960));
    Frames(3);
    SDL_SetWindowSize(front.window().sdlWindow(), 1280, 720);
    Frames(3);
    EXPECT_TRUE(front.layout().pillarboxed());
    EXPECT_EQ(Screen(), 405);
    EXPECT_EQ(ScreenHeight(), 720);
    SceneObject* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->referenceResolution(), vec2(3000, 1440));
    SDL_SetWindowSize(front.window().sdlWindow(), 768, 1024);
    Frames(3);
    EXPECT_FALSE(front.layout().pillarboxed());
    EXPECT_EQ(Screen(), 768);
    EXPECT_EQ(canvas->GetComponent<CanvasScaler>()->referenceResolution(), vec2(4100, 1440))
        << "a tablet's canvas";
}

}  // namespace

#endif
