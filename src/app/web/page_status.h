#pragma once
// What the page shows, as one line of JSON for the page's own script and its browser test:
// frames drawn, the level number and the coin balance on the HUD, which phase is on screen and
// the loot countdown's fill. It reads the scene as a player reads the screen; it changes
// nothing.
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
    ///  "countdown":F,"width":W,"height":H}; level and countdown are null when not shown.
    std::string Json(int frames, int width, int height);

private:
    platform::Engine& engine_;
    sim::LevelView view_;
};

}  // namespace app::web
