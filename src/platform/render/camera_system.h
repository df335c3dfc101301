#pragma once
// Virtual cameras and the brain that blends them into the main camera (placeholder until the
// camera service lands).
namespace platform {

class CameraSystem {
public:
    /// After every LateUpdate: the brain places the main camera.
    void LateUpdate(float deltaTime);
    void OnSceneUnloaded();
};

}  // namespace platform
