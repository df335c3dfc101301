/*
 * Replays scripted input by turning text lines into timed steps and the steps into SDL events.
 * Load reads the file and hands its text to Parse, which checks every line and sorts the steps by
 * time. Play then walks the list once, with next_ marking the first step not yet queued, and
 * EventOf builds each event. Time only moves forward here: a step that has been queued is not
 * played again.
 */
#include "app/window/input_script.h"

#include "platform/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace app {

// The first bad line ends the parse and yields nullopt, so a caller never gets half a script.
std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so the message names the line being read, counted
    // from 1. A null error pointer just drops the text.
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // Cutting at the hash allows a comment after an action too; a line that is all comment
        // becomes blank and is skipped below.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string verb;
        Step step;
        if (!(in >> step.at)) {
            // A failed read means either a blank line or a missing time. The carriage return
            // counts as blank, so files with Windows line ends pass.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            return fail("needs a time in seconds first");
        }
        if (!std::isfinite(step.at) || step.at < 0) return fail("the time must be 0 or more");
        if (!(in >> verb)) return fail("needs an action after the time");
        if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
            // Only finite numbers are demanded here; fractions outside 0 to 1 are accepted and
            // clamped later in EventOf.
            if (!(in >> step.x >> step.y) || !std::isfinite(step.x) || !std::isfinite(step.y))
                return fail(verb + " needs a point: two fractions of the window");
            step.action = verb == "move"      ? Action::Move
                          : verb == "release" ? Action::Release
                                              : Action::Press;
            script.steps_.push_back(step);
            // A tap is a press and a release one frame apart.
            if (verb == "tap") {
                step.action = Action::Release;
                // A tap at 1.5 is released at about 1.517.
                step.at += 1.0 / 60;
                script.steps_.push_back(step);
            }
            continue;
        }
        if (verb == "down" || verb == "up") {
            std::string name;
            if (!(in >> name)) return fail(verb + " needs a key name");
            step.key = SDL_GetKeyFromName(name.c_str());
            if (step.key == SDLK_UNKNOWN) return fail("no key named '" + name + "'");
            step.action = verb == "down" ? Action::KeyDown : Action::KeyUp;
            script.steps_.push_back(step);
            continue;
        }
        if (verb == "quit") {
            step.action = Action::Quit;
            script.steps_.push_back(step);
            continue;
        }
        return fail("unknown action '" + verb + "'");
    }
    // Play stops at the first step not yet due, so it needs time order, while the lines may come
    // in any order and a tap adds a step later than its own line. The stable sort keeps steps with
    // equal times in file order, so a press written before a release stays before it.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        platform::Log::Error("input script: cannot read {}", path);
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<InputScript> script = Parse(text.str(), &error);
    if (!script) platform::Log::Error("input script {}: {}", path, error);
    return script;
}

SDL_Event InputScript::EventOf(const Step& s, int width, int height) {
    // Zeroing matters beyond tidiness: the mouse id stays 0, which isn't SDL_TOUCH_MOUSEID, and
    // the key repeat stays 0, so InputMapper::Handle accepts these events as real input.
    SDL_Event e{};
    // Scaling by width - 1 keeps a fraction of 1 on the last pixel: in a window 800 wide, 1.0
    // gives 799 and 0.5 gives 399.5, rounded to 400.
    const int x = static_cast<int>(std::lround(std::clamp(s.x, 0.f, 1.f) * (width - 1)));
    const int y = static_cast<int>(std::lround(std::clamp(s.y, 0.f, 1.f) * (height - 1)));
    switch (s.action) {
        case Action::Press:
        case Action::Release:
            e.type = s.action == Action::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = s.action == Action::Press ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            break;
        case Action::Move:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = x;
            e.motion.y = y;
            break;
        case Action::KeyDown:
        case Action::KeyUp:
            e.type = s.action == Action::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = s.key;
            e.key.state = s.action == Action::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            break;
        case Action::Quit:
            e.type = SDL_QUIT;
            break;
    }
    return e;
}

// After a long frame several steps may be due; all are queued in one call, in time order.
void InputScript::Play(double now, int width, int height) {
    while (next_ < steps_.size() && steps_[next_].at <= now) {
        SDL_Event e = EventOf(steps_[next_++], width, height);
        SDL_PushEvent(&e);
    }
}

}  // namespace app
