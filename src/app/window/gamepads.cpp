/*
 * Turns SDL controller events into one merged set of buttons and one stick for the game. Handle
 * feeds each event in: plugging changes the list of pads, button and axis events change the pad
 * they name, and SetButton derives presses and releases from what the pads hold together. The pad
 * that last gave input steers and gets the rumble. Presses, releases and the used flag gather
 * until EndFrame clears them, so the game has to read them before that call.
 */
#include "app/window/gamepads.h"

#include "platform/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace app {

using platform::Log;
using platform::vec2;

bool Gamepads::Open() {
    // SDL counts subsystem starts, so a second Open must not start it again: Close quits it only
    // once.
    if (subsystem_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("controllers: none can be used: {}", SDL_GetError());
        return false;
    }
    subsystem_ = true;
    return true;
}

void Gamepads::Close() {
    // The controllers are closed while the subsystem that opened them is still running.
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
    pads_.clear();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystem_ = false;
    pressed_ = {};
    released_ = {};
}

Gamepads::Pad* Gamepads::Find(int32_t id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void Gamepads::Add(int index) {
    if (!SDL_IsGameController(index)) return;
    // The device index can shift as pads come and go; the instance id stays with the pad and is
    // what later events carry.
    const int32_t id = SDL_JoystickGetDeviceInstanceID(index);
    if (Find(id)) return;  // announced twice (at start and by the event)
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) {
        Log::Warning("controllers: cannot open controller {}: {}", index, SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller = c;
    pad.id = id;
    pads_.push_back(pad);
    const char* name = SDL_GameControllerName(c);
    Log::Info("controllers: {} plugged in", name ? name : "a controller");
}

void Gamepads::Remove(int32_t id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // Buttons are let go through SetButton while the pad is still listed, so a release is reported
    // only if no other pad holds the same button.
    for (size_t b = 0; b < it->held.size(); ++b)
        if (it->held[b]) SetButton(*it, static_cast<Button>(b), false);
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    // With the last used pad gone, stick() takes the first deflected pad and Rumble the first in
    // the list.
    if (lastUsed_ == id) lastUsed_ = -1;
    Log::Info("controllers: a controller was pulled out");
}

Gamepads::Button Gamepads::FromSdl(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Button::A;
        case SDL_CONTROLLER_BUTTON_B:
            return Button::B;
        case SDL_CONTROLLER_BUTTON_START:
            return Button::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Button::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Button::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Button::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Button::Right;
        default:
            return Button::Count;
    }
}

float Gamepads::Shape(int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
    const float v = std::max(-1.f, static_cast<float>(raw) / 32767.f);
    const float a = std::abs(v);
    if (a <= kDeadZone) return 0;
    // Rescaling avoids a jump at the edge of the dead zone: half travel gives (0.5 - 0.24) / 0.76,
    // about 0.34, with the sign of v.
    return std::copysign(std::min(1.f, (a - kDeadZone) / (1 - kDeadZone)), v);
}

void Gamepads::SetButton(Pad& pad, Button b, bool down) {
    if (pad.held[Index(b)] == down) return;
    // The game sees a button as held while any pad holds it.
    const bool before = held(b);
    pad.held[Index(b)] = down;
    const bool after = held(b);
    if (!before && after) pressed_[Index(b)] = true;
    if (before && !after) released_[Index(b)] = true;
}

bool Gamepads::held(Button b) const {
    for (const Pad& p : pads_)
        if (p.held[Index(b)]) return true;
    return false;
}

bool Gamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Add(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = Find(e.cbutton.which);
            const Button b = FromSdl(e.cbutton.button);
            // An unmapped button or an unknown pad changes nothing, yet the event still counts as
            // a controller event.
            if (!pad || b == Button::Count) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            SetButton(*pad, b, down);
            if (down) {
                used_ = true;
                lastUsed_ = pad->id;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(e.caxis.which);
            if (!pad) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->axisX = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->axisY = e.caxis.value;
            // Drift inside the dead zone must not make a pad the last used one.
            if (Shape(pad->axisX) != 0 || Shape(pad->axisY) != 0) {
                used_ = true;
                lastUsed_ = pad->id;
            }
            return true;
        }
        default:
            return false;
    }
}

void Gamepads::EndFrame() {
    // Only the edges are cleared; what each pad holds carries over to the next frame.
    pressed_ = {};
    released_ = {};
    used_ = false;
}

vec2 Gamepads::stick() const {
    // The pad used last steers; with none used yet, the first one deflected.
    const Pad* steering = nullptr;
    for (const Pad& p : pads_)
        if (p.id == lastUsed_) steering = &p;
    for (const Pad& p : pads_)
        if (!steering && (Shape(p.axisX) != 0 || Shape(p.axisY) != 0)) steering = &p;
    if (!steering) return vec2(0);
    // SDL's y axis grows downward; the game's stick is up-positive.
    vec2 v(Shape(steering->axisX), -Shape(steering->axisY));
    const float len = glm::length(v);
    // Both axes at 1 would give a length of 1.41; dividing makes each 0.71, so diagonals are no
    // faster.
    return len > 1 ? v / len : v;
}

bool Gamepads::Rumble(float strength, int milliseconds) {
    const Pad* target = pads_.empty() ? nullptr : &pads_.front();
    for (const Pad& p : pads_)
        if (p.id == lastUsed_) target = &p;
    if (!target || milliseconds <= 0) return false;
    // Clamping first keeps the product within 16 bits: 0.5 becomes 32767, anything above 1 becomes
    // 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f);
    return SDL_GameControllerRumble(target->controller, level, level,
                                    static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace app
