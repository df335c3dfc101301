#pragma once
// Starts the level's background music on its first frame, the way a scene binds a start event
// to the sound player: "backgroundMusic1" on odd shown level numbers, "backgroundMusic2" on
// even ones, so that the music changes from one level to the next.
//
// The track is not drawn at random: presentation never takes numbers from the game's Random,
// so a seeded run plays the same game whatever the sound list holds.
#include "platform/core.h"

#include <string>

class AudioManager;

namespace content::shell {

class BackgroundMusic : public platform::Behaviour {
public:
    platform::Ref<AudioManager> audioManager;

    void Start() override;

    /// The track for a shown level number.
    static std::string TrackFor(int shownLevel);
};

}  // namespace content::shell
