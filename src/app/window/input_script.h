#pragma once
// Timed input for the window, read from a text file: each line is a time in seconds of game
// clock (the sum of the steps handed to the engine since the window opened) and an action.
// The actions become SDL events queued before the frame's events are read, so they take the
// path a player's input takes.
//
//   # comment
//   1.5  tap 0.5 0.6          press and release the left button at a point of the window
//   2.0  press 0.5 0.7        left button down (points are fractions of the window from its
//   2.1  move 0.5 0.5         top-left corner)
//   4.0  release 0.5 0.5
//   5.0  down d               a key down or up, by its SDL name ("d", "Left", "Escape")
//   9.0  up d
//   60   quit
#include <SDL2/SDL_events.h>

#include <optional>
#include <string>
#include <vector>

namespace app {

class InputScript {
public:
    enum class Action : uint8_t { Press, Move, Release, KeyDown, KeyUp, Quit };
    struct Step {
        double at = 0;
        Action action = Action::Quit;
        float x = 0, y = 0;  // fractions of the window
        SDL_Keycode key = SDLK_UNKNOWN;
    };

    /// The steps of a script text in time order; an unreadable line gives an error text that
    /// names it.
    static std::optional<InputScript> Parse(const std::string& text, std::string* error);
    /// Reads and parses a file; errors are logged.
    static std::optional<InputScript> Load(const std::string& path);

    /// Queues the events of every step due at `now` (seconds) for a window of `width` ×
    /// `height` pixels.
    void Play(double now, int width, int height);
    bool finished() const { return next_ >= steps_.size(); }
    const std::vector<Step>& steps() const { return steps_; }

    /// The SDL event of one step.
    static SDL_Event EventOf(const Step& step, int width, int height);

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace app
