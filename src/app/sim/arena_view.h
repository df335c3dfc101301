#pragma once
// What the bot sees of the tap-combat arena, as a player sees the screen: where the enemy
// stands on screen, the BACK button, the card screens and the diamond balance on the counter.
// It finds things by their place in the scene, keeps Refs and finds them again after a load;
// it never changes anything.
#include "app/sim/card_screens_view.h"
#include "app/sim/scene_canvas.h"
#include "platform/core.h"

#include <cstdint>
#include <optional>

namespace platform {
class Button;
class Camera;
}  // namespace platform

namespace app::sim {

class ArenaView {
public:
    explicit ArenaView(platform::Engine& engine) : engine_(engine) {}

    /// Finds the arena's objects again when the scene has changed since the last call. False
    /// when the arena is not shown.
    bool Refresh();
    /// Grows by one each time a newly loaded arena is found.
    uint64_t sceneSerial() const { return canvas_.serial(); }

    /// The enemy's middle on screen, in pixels; none when it is not in view.
    std::optional<platform::vec2> EnemyOnScreen() const;
    platform::Button* backButton() const { return back_.get(); }
    const CardScreensView& cardScreens() const { return cards_; }

private:
    platform::Engine& engine_;
    SceneCanvas canvas_;
    platform::Ref<platform::Transform> enemy_;
    platform::Ref<platform::Camera> camera_;
    platform::Ref<platform::Button> back_;
    CardScreensView cards_;
};

}  // namespace app::sim
