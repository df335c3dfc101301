#pragma once
// The level's sounds: every name the game plays or offers for binding, with clips synthesised
// in code (short, soft cues and two quiet looping background tracks), and the scene's sound
// player built from them.
//
// Entry point for the level scene builder:
//   shell::BuildAudioManager(scene);
#include "platform/core.h"
#include "ui/audio_manager.h"

#include <vector>

namespace content::shell {

/// The authored sound list: "buttonClick", "backgroundMusic1", "backgroundMusic2" and the
/// AudioNames cues. Clips are built once per process and shared.
std::vector<Sound> SoundList();

/// An "AudioManager" object with the sound list, and the level's background track started on
/// its first frame (see BackgroundMusic).
AudioManager& BuildAudioManager(platform::Scene& scene);

}  // namespace content::shell
