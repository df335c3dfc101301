#include "content/shell/background_music.h"

#include "ui/audio_manager.h"

namespace content::shell {

void BackgroundMusic::Start() {
    if (audioManager)
        audioManager->setBackgroundSound(true, AudioNames::backgroundMusic);
    else
        platform::Log::Warning("BackgroundMusic on '{}': no sound player", sceneObject().name);
}

}  // namespace content::shell
