#include "platform/ui/ui_system.h"

namespace platform {
void UISystem::ProcessPointer(const InputState&) {}
void UISystem::OnSceneUnloaded() {}
}  // namespace platform
