#pragma once
// Turns SDL events into the engine's InputState: keys, the pointer in play-area pixels with the
// origin at the bottom-left, pointer buttons, touches, the screen size, and the stick from the
// floating joystick, a game controller's left stick or WASD / the arrow keys.
//
// Pointer 0 (what presses widgets) and the floating stick each follow one source at a time.
// The mouse's left button, a finger or a controller's press of its focused control holds
// pointer 0; a press that lands on no widget also starts the stick. With touches, the first
// finger on free ground owns the stick until it lifts: no later finger steals it, while a
// finger that lands on a widget takes pointer 0 over from the steering finger (whose press
// held nothing), so a player steering with one thumb can tap a button with the other.
#include "app/window/floating_joystick.h"
#include "app/window/screen_layout.h"
#include "platform/input.h"

#include <SDL2/SDL_events.h>

#include <functional>

namespace app {

class InputMapper {
public:
    /// Answers whether a press at a pixel (bottom-left origin) lands on a widget; the floating
    /// joystick only starts where it says false.
    using OverUiTest = std::function<bool(platform::vec2)>;

    /// With `devKeys` the developer letter keys reach the engine; without them Z, A, G, C, F
    /// and Space are kept back (on a desktop keyboard A steers as well).
    explicit InputMapper(bool devKeys = false) : devKeys_(devKeys) {}

    void SetOverUiTest(OverUiTest test) { overUi_ = std::move(test); }
    /// Where the play area sits in the window; its size is written to the input as the
    /// screen size.
    void SetLayout(const ScreenLayout& layout, platform::InputState& input);
    /// A window of this size taken whole as the play area (tests, benchmarks).
    void SetScreenSize(int width, int height, platform::InputState& input) {
        SetLayout(ScreenLayout{width, height, 0, 0, width, height}, input);
    }
    const ScreenLayout& layout() const { return layout_; }
    /// Window pixels per window unit of mouse coordinates (the window's pixelRatio).
    void SetPixelRatio(float ratio) { ratio_ = ratio > 0 ? ratio : 1.f; }

    /// Applies one event. Returns false for a quit request (window closed).
    bool Handle(const SDL_Event& e, platform::InputState& input);
    /// After the frame's events: writes the stick (the floating joystick wins over a
    /// controller's stick, which wins over the keys).
    void Finish(platform::InputState& input);

    /// A controller's button pressing (and later releasing) pointer 0 at a play-area pixel;
    /// ignored while another source holds the pointer.
    void ControllerPress(platform::vec2 p, platform::InputState& input);
    void ControllerRelease(platform::InputState& input);
    /// A controller's left stick, each axis in [-1, 1] (zero when centred).
    void SetControllerStick(platform::vec2 stick) { controllerStick_ = stick; }
    /// Presses or releases an engine key for a controller button (B and Start are Escape).
    void ControllerKey(platform::Key key, bool down, platform::InputState& input);

    const FloatingJoystick& joystick() const { return joystick_; }
    FloatingJoystick& joystick() { return joystick_; }
    /// The engine key for an SDL key, or Key::None.
    static platform::Key MapKey(SDL_Keycode key);
    /// True for the keys that need --dev-keys to reach the engine.
    static bool IsDevKey(platform::Key key);

private:
    enum Dir { Left, Right, Up, Down, DirCount };
    /// Who holds pointer 0 and who holds the floating stick.
    enum class Source : uint8_t { None, Mouse, Finger, Controller };

    void OnKey(SDL_Keycode sym, bool down, platform::InputState& input);
    void OnFinger(const SDL_TouchFingerEvent& f, Uint32 type, platform::InputState& input);
    void TakePointer(Source source, SDL_FingerID finger, platform::vec2 p,
                     platform::InputState& input);
    void DropPointer(platform::vec2 p, platform::InputState& input);
    void ReleaseEverything(platform::InputState& input);

    bool devKeys_;
    OverUiTest overUi_;
    FloatingJoystick joystick_;
    ScreenLayout layout_;
    float ratio_ = 1;
    bool steer_[DirCount]{};
    platform::vec2 controllerStick_{0};
    Source pointer_ = Source::None;
    SDL_FingerID pointerFinger_ = 0;
    // The pointer's press landed on no widget (it only steers): another finger may take it.
    bool pointerOnNothing_ = false;
    Source stick_ = Source::None;
    SDL_FingerID stickFinger_ = 0;
};

}  // namespace app
