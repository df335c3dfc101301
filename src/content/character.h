#pragma once
// The player character: a blue toy body with a ragdoll, two life bars, the target volume, the
// melee weapons of every evolution level in the hand, the gun holders and their placeholders,
// and the weapon-evolution manager riding above its head.
#include "platform/core.h"

class CharController;
class EvolveManager;

namespace content {

struct CharacterParts {
    CharController* controller = nullptr;
    EvolveManager* evolve = nullptr;
    /// The auxiliary object the character faces in combat (a scene root of its own).
    platform::SceneObject* aimPoint = nullptr;
};

/// Builds the character standing at `position`. The level wires its joystick, level UI and
/// the evolution manager's bar.
CharacterParts BuildCharacter(platform::Scene& scene, platform::vec3 position);

}  // namespace content
