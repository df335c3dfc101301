#include "app/window/input_mapper.h"

#include <SDL2/SDL_touch.h>

namespace app {

using platform::InputState;
using platform::Key;
using platform::vec2;

Key InputMapper::MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        default:
            return Key::None;
    }
}

bool InputMapper::IsDevKey(Key k) {
    return k == Key::Z || k == Key::A || k == Key::G || k == Key::C || k == Key::F ||
           k == Key::Space;
}

void InputMapper::SetScreenSize(int width, int height, InputState& input) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    joystick_.SetScreenWidth(width_);
    input.SetScreenSize(width_, height_);
}

vec2 InputMapper::FromWindow(float x, float y) const {
    return vec2(x * ratio_, static_cast<float>(height_ - 1) - y * ratio_);
}

void InputMapper::OnKey(SDL_Keycode sym, bool down, InputState& input) {
    switch (sym) {
        case SDLK_a:
        case SDLK_LEFT:
            steer_[Left] = down;
            break;
        case SDLK_d:
        case SDLK_RIGHT:
            steer_[Right] = down;
            break;
        case SDLK_w:
        case SDLK_UP:
            steer_[Up] = down;
            break;
        case SDLK_s:
        case SDLK_DOWN:
            steer_[Down] = down;
            break;
        default:
            break;
    }
    Key k = MapKey(sym);
    if (k == Key::None || (IsDevKey(k) && !devKeys_)) return;
    if (down)
        input.PressKey(k);
    else
        input.ReleaseKey(k);
}

void InputMapper::PointerMoved(vec2 p, InputState& input) {
    input.SetPointerPosition(p);
    joystick_.Drag(p);
}

void InputMapper::PointerPressed(int button, vec2 p, InputState& input) {
    input.SetPointerPosition(p);
    input.PressPointer(button);
    if (button == 0 && !(overUi_ && overUi_(p))) joystick_.Press(p);
}

void InputMapper::PointerReleased(int button, vec2 p, InputState& input) {
    input.SetPointerPosition(p);
    input.ReleasePointer(button);
    if (button == 0) joystick_.Release();
}

void InputMapper::ReleaseEverything(InputState& input) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) input.ReleaseKey(static_cast<Key>(k));
    for (int b = 0; b < InputState::kButtons; ++b) input.ReleasePointer(b);
    for (bool& s : steer_) s = false;
    joystick_.Release();
    fingerDown_ = false;
}

bool InputMapper::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(e.window.data1, e.window.data2, input);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseEverything(input);  // a key released elsewhere must not stay held
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                return false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) OnKey(e.key.keysym.sym, e.type == SDL_KEYDOWN, input);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                PointerMoved(
                    FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) break;
            vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                PointerPressed(b, p, input);
            else
                PointerReleased(b, p, input);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is pointer 0 until it lifts; further fingers are ignored.
            vec2 p(e.tfinger.x * width_, (1.f - e.tfinger.y) * height_);
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                PointerPressed(0, p, input);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    PointerMoved(p, input);
                } else {
                    fingerDown_ = false;
                    PointerReleased(0, p, input);
                }
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void InputMapper::Finish(InputState& input) {
    if (joystick_.active()) {
        input.SetStick(joystick_.direction());
        return;
    }
    vec2 keys(static_cast<float>(steer_[Right]) - static_cast<float>(steer_[Left]),
              static_cast<float>(steer_[Up]) - static_cast<float>(steer_[Down]));
    input.SetStick(platform::Normalized(keys));
}

}  // namespace app
