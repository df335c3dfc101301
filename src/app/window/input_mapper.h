#pragma once
// Turns SDL events into the engine's InputState: keys, the pointer in pixels with the origin at
// the bottom-left, pointer buttons, the first touch as pointer 0, the screen size, and the
// stick from the floating joystick or from WASD / the arrow keys.
#include "app/window/floating_joystick.h"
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
    /// The drawable size; also written to the input as the screen size.
    void SetScreenSize(int width, int height, platform::InputState& input);
    /// Screen pixels per window unit of mouse coordinates (the window's pixelRatio).
    void SetPixelRatio(float ratio) { ratio_ = ratio > 0 ? ratio : 1.f; }

    /// Applies one event. Returns false for a quit request (window closed).
    bool Handle(const SDL_Event& e, platform::InputState& input);
    /// After the frame's events: writes the stick (the joystick wins over the keys).
    void Finish(platform::InputState& input);

    const FloatingJoystick& joystick() const { return joystick_; }
    FloatingJoystick& joystick() { return joystick_; }
    /// The engine key for an SDL key, or Key::None.
    static platform::Key MapKey(SDL_Keycode key);
    /// True for the keys that need --dev-keys to reach the engine.
    static bool IsDevKey(platform::Key key);

private:
    enum Dir { Left, Right, Up, Down, DirCount };
    void OnKey(SDL_Keycode sym, bool down, platform::InputState& input);
    void PointerMoved(platform::vec2 p, platform::InputState& input);
    void PointerPressed(int button, platform::vec2 p, platform::InputState& input);
    void PointerReleased(int button, platform::vec2 p, platform::InputState& input);
    void ReleaseEverything(platform::InputState& input);
    platform::vec2 FromWindow(float x, float y) const;

    bool devKeys_;
    OverUiTest overUi_;
    FloatingJoystick joystick_;
    int width_ = 540, height_ = 960;
    float ratio_ = 1;
    bool steer_[DirCount]{};
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

}  // namespace app
