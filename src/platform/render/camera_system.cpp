#include "platform/render/camera_system.h"

namespace platform {
void CameraSystem::LateUpdate(float) {}
void CameraSystem::OnSceneUnloaded() {}
}  // namespace platform
