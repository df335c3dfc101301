#pragma once
// What the window tests share: SDL events shaped as SDL delivers them, a measure of how much a
// frame shows, and keeping frames as PNGs when LOOTWAVE_SCREENSHOT_DIR names a folder.
#include "app/window/screenshot.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace window_test {

/// A key press or release; `repeat` marks a held key's auto-repeat.
inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

/// A mouse motion, or a press or release of `button`, at window pixel (x, y) from the top-left.
inline SDL_Event MouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

/// A touch of finger `id` at (x, y), each in [0, 1] of the window from the top-left.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

/// Queues `e` for the window's next frame.
inline void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}

/// Distinct colours (alpha ignored) among every third pixel of every third row: a shaded scene
/// shows hundreds, a blank or flat frame a handful.
inline int DistinctColours(const app::Image& img) {
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) colours.insert(img.At(x, y) >> 8);
    return static_cast<int>(colours.size());
}

/// Writes `img` as `name` into the folder LOOTWAVE_SCREENSHOT_DIR names; nothing without it.
inline void SaveIfRequested(const app::Image& img, const char* name) {
    if (const char* dir = std::getenv("LOOTWAVE_SCREENSHOT_DIR"); dir && *dir) {
        std::filesystem::create_directories(dir);
        app::WritePng(img, (std::filesystem::path(dir) / name).string());
    }
}

}  // namespace window_test
