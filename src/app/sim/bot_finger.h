#pragma once
// The bot's one finger on the screen: a press lands at a widget's centre on screen, only when
// a press there reaches the widget, and is released on the next frame (that makes it a click).
// A few frames pass after each click before the next one, as a player's thumb needs them.
#include "platform/core.h"

namespace app::sim {

class BotFinger {
public:
    explicit BotFinger(platform::Engine& engine) : engine_(engine) {}

    /// Call first each frame. Releases last frame's press; true when it did (that frame is
    /// the release's, the bot does nothing else in it).
    bool Tick();
    /// A press is held or the thumb is still coming back.
    bool busy() const { return pressing_ || cooldownFrames_ > 0; }
    /// The widget is shown, a press at its centre reaches it, and a button among its
    /// components is interactable.
    bool CanPress(platform::Component* widget);
    /// Presses the widget when it can and the finger is free; true when it pressed.
    bool TryPress(platform::Component* widget);
    /// Presses the screen at `pixel` (where no widget takes the press) when the finger is
    /// free; true when it pressed.
    bool TryPressAt(platform::vec2 pixel);

private:
    bool Press(platform::vec2 pixel);

    platform::Engine& engine_;
    bool pressing_ = false;
    int cooldownFrames_ = 0;
};

}  // namespace app::sim
