/*
 * Feeds window events into the engine's per-frame input. Handle sorts each SDL event to the key,
 * mouse or finger code, and the Controller methods enter by their own route. Mouse, fingers and
 * controller share two ownership records, pointer_ for pointer 0 and stick_ for the floating
 * joystick, so a press, drag or release takes effect only after a check of who holds what.
 * Steering is merely gathered while events arrive; Finish turns it into one stick value, so it
 * must run after the frame's last Handle.
 */
#include "app/window/input_mapper.h"

#include <SDL2/SDL_touch.h>

namespace app {

using platform::InputState;
using platform::Key;
using platform::vec2;

// The three ranges map by offset, so they rely on Key keeping its letters, digits and function
// keys in the same unbroken order as SDL: SDLK_d is SDLK_a + 3 and becomes Key::A + 3. Keys
// outside the ranges and the switch give Key::None, which OnKey drops.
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

// A minimised or tiny window can give a play area of zero, so both sides are held to at least 1
// before the joystick and the engine see them. The joystick needs the new width as well, so a
// resize must come through here.
void InputMapper::SetLayout(const ScreenLayout& layout, InputState& input) {
    layout_ = layout;
    if (layout_.playWidth < 1) layout_.playWidth = 1;
    if (layout_.playHeight < 1) layout_.playHeight = 1;
    joystick_.SetScreenWidth(layout_.playWidth);
    input.SetScreenSize(layout_.playWidth, layout_.playHeight);
}

// The steering flags are set before the developer-key filter below. That order lets A steer left
// even when Key::A itself is kept from the engine.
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

// Pointer 0 goes to `source` at `p`. A pointer still held by another source is let go first
// at the same spot; the UI treats a release and a press in one frame as a new press.
void InputMapper::TakePointer(Source source, SDL_FingerID finger, vec2 p, InputState& input) {
    // The position is written before the release and the press, so both happen at the new spot.
    input.SetPointerPosition(p);
    if (pointer_ != Source::None) input.ReleasePointer(0);
    input.PressPointer(0);
    pointer_ = source;
    pointerFinger_ = finger;
    // Remembers whether this press hit a widget, which later decides if a finger may take the
    // pointer over and if the mouse may start the stick. With no test installed, every press
    // counts as landing on nothing.
    pointerOnNothing_ = overUi_ ? !overUi_(p) : true;
}

void InputMapper::DropPointer(vec2 p, InputState& input) {
    input.SetPointerPosition(p);
    input.ReleasePointer(0);
    pointer_ = Source::None;
    pointerOnNothing_ = false;
}

void InputMapper::OnFinger(const SDL_TouchFingerEvent& f, Uint32 type, InputState& input) {
    const vec2 p = layout_.FromNormalized(f.x, f.y);
    // One finger can hold both roles, since a steering press also takes a free pointer. The two
    // are therefore tested separately, and motion and lift may act on both. The source is compared
    // too, because a finger id left from an earlier press means nothing once the mouse or
    // controller is the holder.
    const bool isPointer = pointer_ == Source::Finger && f.fingerId == pointerFinger_;
    const bool isStick = stick_ == Source::Finger && f.fingerId == stickFinger_;
    if (type == SDL_FINGERDOWN) {
        const bool overUi = overUi_ && overUi_(p);
        if (overUi) {
            // A widget press: the pointer unless another widget press holds it.
            if (pointer_ == Source::None || pointerOnNothing_)
                TakePointer(Source::Finger, f.fingerId, p, input);
            return;
        }
        // A further finger on free ground is ignored entirely while any source steers, so it
        // doesn't get the pointer either.
        if (stick_ != Source::None) return;  // the stick stays with the finger steering
        stick_ = Source::Finger;
        stickFinger_ = f.fingerId;
        joystick_.Press(p);
        // Like the mouse, the steering press reaches the engine as a press on nothing.
        if (pointer_ == Source::None) TakePointer(Source::Finger, f.fingerId, p, input);
        return;
    }
    if (type == SDL_FINGERMOTION) {
        if (isStick) joystick_.Drag(p);
        if (isPointer) input.SetPointerPosition(p);
        return;
    }
    // SDL_FINGERUP
    if (isStick) {
        joystick_.Release();
        stick_ = Source::None;
    }
    // If a widget finger has taken the pointer since, pointerFinger_ names that finger, and
    // lifting the steering finger ends only the stick.
    if (isPointer) DropPointer(p, input);
}

// Unlike a mouse press, this doesn't take the pointer from another holder. A second press by the
// controller passes, and TakePointer releases the first one.
void InputMapper::ControllerPress(vec2 p, InputState& input) {
    if (pointer_ != Source::None && pointer_ != Source::Controller) return;
    TakePointer(Source::Controller, 0, p, input);
}

void InputMapper::ControllerRelease(InputState& input) {
    // No point comes with a controller's release, so the pointer is let go where it currently is.
    // If the mouse has taken it over meanwhile, nothing happens.
    if (pointer_ == Source::Controller) DropPointer(input.pointerPosition(), input);
}

// Goes straight to the engine, past both the developer-key filter and the steering flags.
void InputMapper::ControllerKey(Key key, bool down, InputState& input) {
    if (down)
        input.PressKey(key);
    else
        input.ReleaseKey(key);
}

// Clearing both holders matters as much as releasing the keys: a left button-up or finger lift
// that arrives later finds no holder and changes nothing.
void InputMapper::ReleaseEverything(InputState& input) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) input.ReleaseKey(static_cast<Key>(k));
    for (int b = 0; b < InputState::kButtons; ++b) input.ReleasePointer(b);
    for (bool& s : steer_) s = false;
    joystick_.Release();
    pointer_ = stick_ = Source::None;
    pointerOnNothing_ = false;
}

bool InputMapper::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseEverything(input);  // a key released elsewhere must not stay held
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                return false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) OnKey(e.key.keysym.sym, e.type == SDL_KEYDOWN, input);
            break;
        case SDL_MOUSEMOTION: {
            // SDL can also report a touch as a mouse event. Without this check one touch would be
            // handled twice, as finger and as mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            // Mouse coordinates are in window units, so they are scaled to pixels before the
            // layout converts them: x = 100 at a ratio of 2 is pixel 200.
            const vec2 p = layout_.ToPlay(static_cast<float>(e.motion.x) * ratio_,
                                          static_cast<float>(e.motion.y) * ratio_);
            if (pointer_ == Source::None || pointer_ == Source::Mouse) input.SetPointerPosition(p);
            if (stick_ == Source::Mouse) joystick_.Drag(p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) break;
            const vec2 p = layout_.ToPlay(static_cast<float>(e.button.x) * ratio_,
                                          static_cast<float>(e.button.y) * ratio_);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The right and middle buttons bypass the ownership records; they neither take pointer
            // 0 nor start the stick.
            if (b != 0) {
                input.SetPointerPosition(p);
                if (down)
                    input.PressPointer(b);
                else
                    input.ReleasePointer(b);
                break;
            }
            if (down) {
                // The left button takes pointer 0 from whoever holds it. This has to come first,
                // because the next test reads the pointerOnNothing_ it sets.
                TakePointer(Source::Mouse, 0, p, input);
                if (stick_ == Source::None && pointerOnNothing_) {
                    stick_ = Source::Mouse;
                    joystick_.Press(p);
                }
            } else {
                // Pointer and stick are let go separately: a finger may have taken the pointer for
                // a widget while the mouse went on steering.
                if (pointer_ == Source::Mouse) DropPointer(p, input);
                if (stick_ == Source::Mouse) {
                    joystick_.Release();
                    stick_ = Source::None;
                }
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnFinger(e.tfinger, e.type, input);
            break;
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
    if (controllerStick_ != vec2(0)) {
        input.SetStick(controllerStick_);
        return;
    }
    // Opposite keys cancel to 0. Right and Up together give (1, 1), about 1.41 long, so the vector
    // is normalized to keep diagonal steering no stronger than a single direction.
    vec2 keys(static_cast<float>(steer_[Right]) - static_cast<float>(steer_[Left]),
              static_cast<float>(steer_[Up]) - static_cast<float>(steer_[Down]));
    input.SetStick(platform::Normalized(keys));
}

}  // namespace app
