/*
 * Recomputes the bar's value from the game manager's state on each Update and keeps nothing
 * between calls, so no phase change needs a reset.
 */
#include "content/level_progress_bar.h"

#include "level/game_manager.h"
#include "platform/ui/slider.h"

using namespace platform;

namespace content {

void LevelProgressBar::Update() {
    Slider* s = bar.get();
    GameManager* game = GameManager::instance.get();
    if (!s || !game) return;
    float progress = 0;
    if (game->levelStarted) {
        const float wave = game->enemyCount > 0 ? static_cast<float>(game->enemyCount) : 1.f;
        const float left = static_cast<float>(game->enemyList.size());
        // With a wave of 20 and 5 enemies left, this gives 0.5 + 0.5 * 0.75 = 0.875.
        progress = 0.5f + 0.5f * Clamp01(1.f - left / wave);
    } else if (game->lootPhaseStarted && game->lootTime > 0) {
        progress = 0.5f * Clamp01(1.f - game->lootTimeCurrent / game->lootTime);
    }
    s->SetMinValue(0);
    s->SetMaxValue(1);
    s->SetValue(progress);
}

}  // namespace content
