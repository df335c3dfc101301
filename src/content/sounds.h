#pragma once
// The game's sounds, synthesised in code once per process: short, soft cues and a quiet loop.
#include "platform/audio/audio_clip.h"

namespace content::sounds {

platform::AudioClipPtr ButtonClick();
platform::AudioClipPtr Hit();
platform::AudioClipPtr Break();
platform::AudioClipPtr EnemyDown();
platform::AudioClipPtr Pickup();
platform::AudioClipPtr GunShot();
platform::AudioClipPtr Upgrade();
platform::AudioClipPtr LevelComplete();
platform::AudioClipPtr LevelFail();
platform::AudioClipPtr WrongDoor();
platform::AudioClipPtr Music(int variant);

}  // namespace content::sounds
