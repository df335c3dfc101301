#include "platform/audio/audio_system.h"

namespace platform {
void AudioSystem::Update() {}
void AudioSystem::OnSceneUnloaded() {}
}  // namespace platform
