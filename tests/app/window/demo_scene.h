#pragma once
// A small arena built straight into draw data, to look at the renderer and the UI painter
// without the game: a warm ground, the blue character, red enemies with life bars, crates,
// a metal box, a glowing emerald box, pickups, coins, a particle burst, a scrolling guide line,
// damage numbers, and a HUD with a countdown, counters, bars and big buttons.
#include "app/window/draw_data.h"
#include "app/window/ui_painter.h"

namespace demo {

struct DemoHud {
    float countdown = 25;
    int coins = 1240;
    float evolution = 0.6f;
    int pressedButton = -1;
};

/// The portrait play camera: above the arena on its +x side, pitched down about 50 degrees,
/// looking toward -x (screen up is world -x, screen right is world +z).
void SetPlayCamera(app::DrawData& list, float aspect, platform::vec3 focus);
/// The arena at `time` seconds with `enemies` enemies circling the character.
void BuildWorld(app::DrawData& list, float time, int enemies, float aspect);
void PaintHud(app::UiPainter& painter, const DemoHud& hud);

}  // namespace demo
