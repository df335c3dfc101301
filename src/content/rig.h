#pragma once
// The toy body shared by the character and the enemies: limbs as child transforms that the
// animator poses and, once the ragdoll is on, physics swings; one skinned renderer whose parts
// follow the limbs, so one material recolours the whole body.
#include "platform/core.h"

#include <memory>

namespace platform {
class Material;
class RigidBody;
class SkinnedMeshRenderer;
}  // namespace platform

namespace content {

struct RigStyle {
    std::shared_ptr<platform::Material> body;
    /// Uniform scale of the whole body (1: the character's size).
    float scale = 1;
    /// Extra girth of torso and limbs.
    float bulk = 1;
    /// Layer of the limb bodies (they only matter once the ragdoll is on).
    int limbLayer = 0;
    /// Layer of the renderers and attachments.
    int visualLayer = 0;
};

/// The limbs of one body. Paths below the model: "Hips", "Hips/Torso", "Hips/Torso/Head",
/// "Hips/Torso/ArmL", "Hips/Torso/ArmR" (with "Hand"), "Hips/LegL", "Hips/LegR".
struct Rig {
    platform::SceneObject* model = nullptr;
    platform::Transform* hips = nullptr;
    platform::Transform* torso = nullptr;
    platform::Transform* head = nullptr;
    platform::Transform* armL = nullptr;
    platform::Transform* armR = nullptr;
    platform::Transform* handL = nullptr;
    platform::Transform* handR = nullptr;
    platform::Transform* legL = nullptr;
    platform::Transform* legR = nullptr;
    platform::RigidBody* hipsBody = nullptr;
    platform::SkinnedMeshRenderer* renderer = nullptr;
};

/// Builds "Model" under `root` with the limbs, their kinematic bodies, disabled-by-the-game
/// colliders and ragdoll joints, and the skinned body renderer. The feet stand at the model's
/// origin.
Rig BuildRig(platform::Scene& scene, platform::Transform& root, const RigStyle& style);

/// Two eyes on the head (separate renderers: they keep their colour on a dead body).
void AddEyes(platform::Scene& scene, const Rig& rig, const std::shared_ptr<platform::Material>& m,
             int layer);

}  // namespace content
