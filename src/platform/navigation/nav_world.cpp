#include "platform/navigation/nav_world.h"

namespace platform {
NavWorld::NavWorld() = default;
NavWorld::~NavWorld() = default;
void NavWorld::OnSceneBuilt(Scene&) {}
void NavWorld::Update(float) {}
void NavWorld::OnSceneUnloaded() {}
}  // namespace platform
