/*
 * Synthesises each effect clip on the first call to its function and hands out the same shared
 * clip on later calls, so repeated effects cost no new synthesis.
 */
#include "content/sounds.h"

#include "platform/audio/audio_synth.h"

using namespace platform;

namespace content::sounds {

namespace {
float Note(int midi) {
    return Synth::NoteFrequency(midi);
}
}  // namespace

AudioClipPtr Hit() {
    static const AudioClipPtr clip =
        Synth::NoiseBurst("hit", 0.08f, 0.3f, {0.001f, 0.03f, 0.3f, 0.04f}, 0.75f, 7);
    return clip;
}

AudioClipPtr Break() {
    static const AudioClipPtr clip =
        Synth::NoiseBurst("break", 0.28f, 0.4f, {0.002f, 0.08f, 0.35f, 0.15f}, 0.6f, 11);
    return clip;
}

AudioClipPtr EnemyDown() {
    static const AudioClipPtr clip = Synth::Chirp("enemyDown", 420, 110, 0.28f, 0.3f,
                                                  Waveform::Square, {0.005f, 0.05f, 0.5f, 0.12f});
    return clip;
}

AudioClipPtr Pickup() {
    // Rises one octave, 660 to 1320, and is separate from the sound list's clip of the same name.
    static const AudioClipPtr clip = Synth::Chirp("pickup", 660, 1320, 0.12f, 0.25f);
    return clip;
}

AudioClipPtr GunShot() {
    static const AudioClipPtr clip =
        Synth::NoiseBurst("gunShot", 0.07f, 0.25f, {0.001f, 0.02f, 0.3f, 0.03f}, 0.35f, 3);
    return clip;
}

AudioClipPtr Upgrade() {
    // Shares its name with the sound list's cue but plays higher notes, starting at 72 instead of
    // 67.
    static const AudioClipPtr clip =
        Synth::Arpeggio("growUp", {Note(72), Note(76), Note(79)}, 0.07f, 0.3f);
    return clip;
}

}  // namespace content::sounds
