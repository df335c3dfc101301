#include "platform/animation/animation_system.h"

namespace platform {
void AnimationSystem::Update(float, float) {}
void AnimationSystem::OnSceneUnloaded() {}
}  // namespace platform
