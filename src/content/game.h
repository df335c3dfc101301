#pragma once
// The authored game as the engine sees it: its scenes by build index, its layers, tags and
// collision matrix, and the name of its game-data file.
#include "platform/engine.h"

namespace content {

/// The level scene: every level number plays in it.
inline constexpr int kLevelSceneIndex = 1;
inline constexpr const char* kLevelSceneName = "GameLevel";
/// The tap-combat arena, opened from the level's card screens; it goes back to the level.
inline constexpr int kTapCombatSceneIndex = 2;
inline constexpr const char* kTapCombatSceneName = "TapCombat";
/// Build index of the last level scene (the next level after it wraps to the first).
inline constexpr int kLastLevelSceneIndex = 1;
/// The game-data file, relative to the data folder.
inline constexpr const char* kGameDataFileName = "gamedata.json";

/// Registers the game's scenes with the engine's scene list and defines its layers and tags.
void RegisterGame(platform::Engine& engine);

}  // namespace content
