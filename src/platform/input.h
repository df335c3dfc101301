#pragma once
// This frame's input. Whoever drives the engine (the window, a test, the bot) fills the
// InputState before Engine::Step; game code reads it through Input, Screen and Cursor.
#include "platform/math.h"

#include <bitset>
#include <cstdint>
#include <string_view>

namespace platform {

// One row per kind of key.
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Tab, Backspace, LeftShift,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

class InputState {
public:
    static constexpr int kButtons = 3;

    // ---- filled by the driver ----
    void PressKey(Key k);
    void ReleaseKey(Key k);
    /// Pointer position in pixels, origin at the bottom-left corner of the screen.
    void SetPointerPosition(vec2 pixels);
    void PressPointer(int button = 0);
    void ReleasePointer(int button = 0);
    /// The on-screen joystick as the player's thumb holds it, each axis in [-1, 1].
    void SetStick(vec2 direction);
    void SetScreenSize(int width, int height);
    /// Clears this frame's edges and movement (the engine calls it after each step).
    void EndFrame();

    // ---- read by the engine and the game ----
    bool KeyDown(Key k) const { return down_[Index(k)]; }
    bool KeyHeld(Key k) const { return held_[Index(k)]; }
    bool KeyUp(Key k) const { return up_[Index(k)]; }
    bool PointerDown(int b) const { return Valid(b) && pointerDown_[b]; }
    bool PointerHeld(int b) const { return Valid(b) && pointerHeld_[b]; }
    bool PointerUp(int b) const { return Valid(b) && pointerUp_[b]; }
    vec2 pointerPosition() const { return pointer_; }
    /// Pointer movement of this frame in pixels.
    vec2 pointerDelta() const { return pointerDelta_; }
    vec2 stick() const { return stick_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool v) { cursorVisible_ = v; }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    std::bitset<static_cast<size_t>(Key::Count)> down_, held_, up_;
    bool pointerDown_[kButtons]{}, pointerHeld_[kButtons]{}, pointerUp_[kButtons]{};
    vec2 pointer_{0}, pointerDelta_{0}, stick_{0};
    bool pointerKnown_ = false;
    int screenWidth_ = 1080, screenHeight_ = 1920;
    bool cursorVisible_ = true;
};

/// Game-side reads of this frame's input.
class Input {
public:
    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);
    /// Button 0 is the primary pointer (first mouse button or the first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static vec2 mousePosition();
    /// "Mouse X" and "Mouse Y": this frame's pointer movement (pixels × 0.1).
    static float GetAxis(std::string_view axis);
    static vec2 stick();
};

class Screen {
public:
    static int width();
    static int height();
};

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace platform
