/*
 * Connects the game to the engine: layers and tags are defined first, then both scene builders are
 * registered by index, with tap combat told to return to the level.
 */
#include "content/game.h"

#include "content/cards/tap_combat_scene.h"
#include "content/layers.h"
#include "content/level_scene.h"

namespace content {

void RegisterGame(platform::Engine& engine) {
    DefineLayersAndTags();
    engine.sceneList().Register(kLevelSceneIndex, kLevelSceneName,
                                [](platform::Scene& scene) { BuildLevelScene(scene); });
    engine.sceneList().Register(kTapCombatSceneIndex, kTapCombatSceneName, [](platform::Scene& s) {
        cards::TapCombatOptions options;
        options.backScene = kLevelSceneIndex;
        cards::BuildTapCombat(s, options);
    });
}

}  // namespace content
