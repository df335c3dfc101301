#pragma once
// What the page shows, as one line of JSON for the page's own script and its browser test:
// frames drawn, the level number and the coin balance on the HUD, which phase is on screen, the
// loot countdown, where the character stands and where the buttons a player presses next are.
// It reads the scene as a player reads the screen; it changes nothing.
#include "app/sim/level_view.h"

#include <string>

namespace platform {
class Engine;
}

namespace app::web {

class PageStatus {
public:
    explicit PageStatus(platform::Engine& engine) : engine_(engine), view_(engine) {}

    /// {"frames":N,"level":L,"coins":C,"phase":"tap|loot|combat|complete|fail|none",
    ///  "countdown":S,"character":[x,z],"buttons":{"tapToStart":[x,y],...},"width":W,
    ///  "height":H}; level, countdown and character are null when not shown. Button places are
    /// the centres of the shown, reachable ones, in drawable pixels from the top-left corner.
    std::string Json(int frames, int width, int height);

private:
    platform::Engine& engine_;
    sim::LevelView view_;
};

}  // namespace app::web
