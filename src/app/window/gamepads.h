#pragma once
// Game controllers through SDL's game-controller layer: every controller its mapping database
// knows, opened when it is plugged in (SDL announces the ones present at start as plugged in
// too) and closed when it is pulled out, while the game runs. What the game reads is the sum
// of all of them: the left stick with a dead zone, and the buttons the game uses, as presses
// and releases of this frame. A pad pulled out with a button held releases it.
#include "platform/math.h"

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <vector>

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace app {

class Gamepads {
public:
    enum class Button : uint8_t { A, B, Start, Up, Down, Left, Right, Count };
    /// Stick deflections below this share of full travel read as centred.
    static constexpr float kDeadZone = 0.24f;

    Gamepads() = default;
    ~Gamepads() { Close(); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Starts SDL's game-controller subsystem; false (logged, the game goes on without
    /// controllers) when it cannot.
    bool Open();
    void Close();
    /// Applies a controller event (others are ignored). True when it was one.
    bool Handle(const SDL_Event& e);
    /// Clears this frame's presses and releases (after the frame has read them).
    void EndFrame();

    size_t count() const { return pads_.size(); }
    /// The left stick of the pad moved last, y up, each axis in [-1, 1], zero inside the
    /// dead zone.
    platform::vec2 stick() const;
    bool pressed(Button b) const { return pressed_[Index(b)]; }
    bool released(Button b) const { return released_[Index(b)]; }
    bool held(Button b) const;
    /// A button was pressed or the stick moved this frame (the player is on the controller).
    bool usedThisFrame() const { return used_; }

    /// Rumbles the pad used last: `strength` in [0, 1] for `milliseconds`. False when no pad
    /// can rumble.
    bool Rumble(float strength, int milliseconds);

    /// The game's button for an SDL controller button, or Button::Count.
    static Button FromSdl(int sdlButton);
    /// An axis value as a share of full travel with the dead zone taken out (rescaled so
    /// that the edge of the dead zone is 0 and full travel 1).
    static float Shape(int16_t raw);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int32_t id = -1;
        std::array<bool, static_cast<size_t>(Button::Count)> held{};
        int16_t axisX = 0, axisY = 0;
    };
    static size_t Index(Button b) { return static_cast<size_t>(b); }
    void Add(int deviceIndex);
    void Remove(int32_t instanceId);
    Pad* Find(int32_t instanceId);
    void SetButton(Pad& pad, Button b, bool down);

    bool subsystem_ = false;
    std::vector<Pad> pads_;
    int32_t lastUsed_ = -1;
    std::array<bool, static_cast<size_t>(Button::Count)> pressed_{}, released_{};
    bool used_ = false;
};

}  // namespace app
