#pragma once
// The guide line of the first level: a flat ribbon on the ground from the character to the box
// it aims at, with chevrons that scroll toward the box.
//
// Entry point for the level scene builder (the level controller's tutorialBehaviour is then
// set to the result):
//   TutorialBehaviour& guide = shell::BuildGuideLine(scene, characterObject);
#include "platform/core.h"

class TutorialBehaviour;

namespace content::shell {

/// A hidden guide object whose line starts at `player`.
TutorialBehaviour& BuildGuideLine(platform::Scene& scene, platform::SceneObject& player);

}  // namespace content::shell
