#pragma once
// The cameras of the level: the main camera with its brain, the orthographic UI camera that
// matches canvas space, and the virtual cameras of the three views.
#include "platform/core.h"

namespace platform {
class Camera;
class VirtualCamera;
}  // namespace platform

namespace content {

struct CameraParts {
    platform::Camera* main = nullptr;
    platform::Camera* ui = nullptr;
    /// The first view of a freshly loaded level (its virtual camera).
    platform::SceneObject* intro = nullptr;
    /// The tap-to-start view of the whole arena; its rig comes up 1 s after the load.
    platform::SceneObject* tapToStartRig = nullptr;
    /// Follows the character from the +x side during play; carries the shaker.
    platform::VirtualCamera* play = nullptr;
    /// The combat view, a little farther back; comes up when the wave is spawned.
    platform::SceneObject* combatRig = nullptr;
};

/// Builds the cameras; `character` is what the play camera follows.
CameraParts BuildCameras(platform::Scene& scene, platform::Transform& character);

}  // namespace content
