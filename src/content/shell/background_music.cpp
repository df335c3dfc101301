/*
 * Asks the sound player once, at start, for a track chosen by the parity of the shown level.
 */
#include "content/shell/background_music.h"

#include "persistence/save_load_manager.h"
#include "ui/audio_manager.h"

#include <fmt/format.h>

namespace content::shell {

// Levels 1 and 3 give suffix 1, level 2 gives 2; SoundList must hold both names.
std::string BackgroundMusic::TrackFor(int shownLevel) {
    return fmt::format("{0}{1}", AudioNames::backgroundMusic, shownLevel % 2 != 0 ? 1 : 2);
}

void BackgroundMusic::Start() {
    if (!audioManager) {
        platform::Log::Warning("BackgroundMusic on '{}': no sound player", sceneObject().name);
        return;
    }
    audioManager->setBackgroundSound(false, TrackFor(SaveLoadManager::GetFakeLevel()));
}

}  // namespace content::shell
