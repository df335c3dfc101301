/*
 * Turns the driver's presses, releases and moves into per-frame edges and held states, which game
 * code reads through the current engine's InputState. Edges and pointer movement gather until
 * EndFrame clears them, while held states, the pointer position and the stick stay until they are
 * set again.
 */
#include "platform/input.h"

#include "platform/engine.h"

namespace platform {

void InputState::PressKey(Key k) {
    // A repeated press of a held key gives no new edge. A press and release within one frame leave
    // both edges set although the key is no longer held.
    if (!held_[Index(k)]) down_[Index(k)] = true;
    held_[Index(k)] = true;
}

void InputState::ReleaseKey(Key k) {
    if (held_[Index(k)]) up_[Index(k)] = true;
    held_[Index(k)] = false;
}

void InputState::SetPointerPosition(vec2 p) {
    // The first position has nothing to be compared with, so it gives no movement. Later moves in
    // one frame add up.
    if (pointerKnown_) pointerDelta_ += p - pointer_;
    pointer_ = p;
    pointerKnown_ = true;
}

void InputState::PressPointer(int b) {
    if (!Valid(b)) return;
    if (!pointerHeld_[b]) pointerDown_[b] = true;
    pointerHeld_[b] = true;
}

void InputState::ReleasePointer(int b) {
    if (!Valid(b)) return;
    if (pointerHeld_[b]) pointerUp_[b] = true;
    pointerHeld_[b] = false;
}

void InputState::SetStick(vec2 d) {
    stick_ = glm::clamp(d, vec2(-1), vec2(1));
}

void InputState::SetScreenSize(int w, int h) {
    // Never below 1, so a ratio of the two sizes cannot divide by zero.
    screenWidth_ = w > 0 ? w : 1;
    screenHeight_ = h > 0 ? h : 1;
}

void InputState::EndFrame() {
    down_.reset();
    up_.reset();
    for (int b = 0; b < kButtons; ++b) pointerDown_[b] = pointerUp_[b] = false;
    pointerDelta_ = vec2(0);
}

static const InputState& In() {
    return Engine::current().input();
}

bool Input::GetKeyDown(Key k) {
    return In().KeyDown(k);
}
bool Input::GetKey(Key k) {
    return In().KeyHeld(k);
}
bool Input::GetKeyUp(Key k) {
    return In().KeyUp(k);
}
bool Input::GetMouseButtonDown(int b) {
    return In().PointerDown(b);
}
bool Input::GetMouseButton(int b) {
    return In().PointerHeld(b);
}
bool Input::GetMouseButtonUp(int b) {
    return In().PointerUp(b);
}
vec2 Input::mousePosition() {
    return In().pointerPosition();
}
vec2 Input::stick() {
    return In().stick();
}

float Input::GetAxis(std::string_view axis) {
    // A move of 30 pixels reads as 3. An unknown axis name reads as 0.
    if (axis == "Mouse X") return In().pointerDelta().x * 0.1f;
    if (axis == "Mouse Y") return In().pointerDelta().y * 0.1f;
    if (axis == "Horizontal") return In().stick().x;
    if (axis == "Vertical") return In().stick().y;
    return 0;
}

int Screen::width() {
    return In().screenWidth();
}
int Screen::height() {
    return In().screenHeight();
}

bool Cursor::visible() {
    return In().cursorVisible();
}
void Cursor::SetVisible(bool v) {
    Engine::current().input().SetCursorVisible(v);
}

}  // namespace platform
