#include "content/game.h"

#include "content/layers.h"
#include "content/level_scene.h"

namespace content {

void RegisterGame(platform::Engine& engine) {
    DefineLayersAndTags();
    engine.sceneList().Register(kLevelSceneIndex, kLevelSceneName,
                                [](platform::Scene& scene) { BuildLevelScene(scene); });
}

}  // namespace content
