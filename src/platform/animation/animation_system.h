#pragma once
// Advances every enabled Animator and fires its events (placeholder until animation lands).
namespace platform {

class AnimationSystem {
public:
    void Update(float deltaTime, float unscaledDeltaTime);
    void OnSceneUnloaded();
};

}  // namespace platform
