/*
 * Plays `sound` once at start through `audio`, or does nothing when that reference is empty.
 */
#include "content/play_sound_on_start.h"

#include "ui/audio_manager.h"

namespace content {

void PlaySoundOnStart::Start() {
    if (AudioManager* a = audio.get()) a->Play(sound);
}

}  // namespace content
