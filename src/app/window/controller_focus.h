#pragma once
// The focus a game controller moves between the controls a player can press: every active,
// interactable button that takes d-pad focus (Button::navigable) and every event trigger that
// takes presses, where a press would reach it now (not covered, not clipped away, on the
// screen). The d-pad moves the focus to the nearest control in its direction; the front end
// presses the focused control at a point where a tap would land on it. When the focused
// control goes (a panel closes, a screen opens) the focus returns to the control focused last
// that is back, else to the one nearest the middle of the screen.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"

#include <optional>
#include <vector>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace app {

class ControllerFocus {
public:
    struct Control {
        platform::Ref<platform::SceneObject> object;
        /// Its rectangle in play-area pixels (origin bottom-left).
        platform::Rect rect;
        /// Where a press lands on it.
        platform::vec2 pressPoint{0};
    };
    /// Focus steps remembered for returning from a closed screen.
    static constexpr size_t kHistory = 8;

    /// Gathers the controls of the engine's scene for a `width` × `height` screen and keeps
    /// the focus on a present one.
    void Refresh(platform::Engine& engine, int width, int height);
    /// Moves the focus to the nearest control whose centre lies toward `direction` (+x
    /// right, +y up); stays where it is when none does.
    void Move(platform::vec2 direction);
    /// The focused control, if any.
    const Control* focused() const;
    const std::vector<Control>& controls() const { return controls_; }
    void Clear();

private:
    void Focus(size_t index);

    std::vector<Control> controls_;
    std::vector<platform::Ref<platform::SceneObject>> history_;  // most recent last
    int focused_ = -1;
    platform::vec2 screen_{1};
};

}  // namespace app
