#pragma once
// Plays one named sound of the scene's AudioManager on the level's first frame: the quiet
// music loop under the game's cues. The sound goes through the manager, so the player's
// volume setting applies to it like to every other sound.
#include "platform/core.h"

#include <string>

class AudioManager;

namespace content {

class PlaySoundOnStart : public platform::Behaviour {
public:
    platform::Ref<AudioManager> audio;
    std::string sound;

    void Start() override;
};

}  // namespace content
