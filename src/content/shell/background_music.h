#pragma once
// Starts the level's background music on its first frame, the way a scene binds a start event
// to the sound player: one of the two default tracks, picked at random.
#include "platform/core.h"

class AudioManager;

namespace content::shell {

class BackgroundMusic : public platform::Behaviour {
public:
    platform::Ref<AudioManager> audioManager;

    void Start() override;
};

}  // namespace content::shell
