/*
 * Caches pointers to the arena's enemy, camera, BACK button and card screens, and projects the
 * enemy to pixels for the bot's taps. Refresh has to run before the other calls, since they use
 * what it last found.
 */
#include "app/sim/arena_view.h"

#include "content/game.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

using namespace platform;

namespace app::sim {

bool ArenaView::Refresh() {
    const SceneCanvas::Look look = canvas_.Check(engine_, content::kTapCombatSceneIndex);
    // An unchanged scene keeps the cached objects and returns true; any other look that is not
    // Fresh returns false without touching them.
    if (look != SceneCanvas::Look::Fresh) return look == SceneCanvas::Look::Same;
    Scene& scene = canvas_.scene();
    SceneObject* canvas = canvas_.canvas();
    SceneObject* enemy = scene.Find("TapEnemy");
    enemy_ = enemy ? &enemy->transform() : nullptr;
    SceneObject* camera = scene.Find("Main Camera");
    camera_ = camera ? camera->GetComponent<Camera>() : nullptr;
    Transform* back = canvas->transform().Find("Safe Area/BackButton");
    back_ = back ? back->GetComponent<Button>() : nullptr;
    cards_.Find(canvas, "Safe Area/CardsButton");
    return true;
}

std::optional<vec2> ArenaView::EnemyOnScreen() const {
    if (!enemy_ || !camera_) return std::nullopt;
    const vec3 p = camera_->WorldToScreenPoint(enemy_->position());
    // Depth is tested too, because a point behind the camera can still project to coordinates
    // inside the screen.
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width()) ||
        p.y >= static_cast<float>(Screen::height()))
        return std::nullopt;
    return vec2(p.x, p.y);
}

}  // namespace app::sim
