#pragma once
// The effect cues, synthesised in code once per process: short, soft sounds that the hit,
// break, death, pickup, shot and upgrade effects play as they spawn. (The named sounds of the
// sound player are the sound list's.)
#include "platform/audio/audio_clip.h"

namespace content::sounds {

platform::AudioClipPtr Hit();
platform::AudioClipPtr Break();
platform::AudioClipPtr EnemyDown();
platform::AudioClipPtr Pickup();
platform::AudioClipPtr GunShot();
platform::AudioClipPtr Upgrade();

}  // namespace content::sounds
