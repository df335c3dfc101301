#pragma once
// Small synthesis helpers for the sounds the game makes in code: tones with an envelope, pitch
// sweeps, noise bursts, chords and arpeggio loops. Every helper is deterministic (the noise has
// its own seed and never touches the game's Random) and returns a shared clip.
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw };

/// Attack, decay and release in seconds, sustain as a level in [0, 1]. The release ends the
/// sound: it takes the last `release` seconds of each note. When the three times exceed the
/// note they are shortened in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

namespace Synth {

/// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);
/// Envelope gain at `t` seconds into a note of `duration` seconds.
float EnvelopeGain(const Envelope& env, float t, float duration);

/// A single note.
AudioClipPtr Tone(std::string name, float frequency, float seconds, float volume = 0.5f,
                  Waveform wave = Waveform::Sine, Envelope env = {});
/// A note whose pitch glides from `fromHz` to `toHz` (exponentially, as the ear hears it).
AudioClipPtr Chirp(std::string name, float fromHz, float toHz, float seconds, float volume = 0.5f,
                   Waveform wave = Waveform::Sine, Envelope env = {});
/// White noise through a one-pole low-pass (`smoothing` 0 = raw, toward 1 = duller).
AudioClipPtr NoiseBurst(std::string name, float seconds, float volume = 0.5f, Envelope env = {},
                        float smoothing = 0.5f, uint32_t seed = 1);
/// Several notes at once, mixed at equal level.
AudioClipPtr Chord(std::string name, const std::vector<float>& frequencies, float seconds,
                   float volume = 0.4f, Waveform wave = Waveform::Sine, Envelope env = {});
/// The notes one after another, `noteSeconds` each, the whole run `repeats` times; each note
/// ends silent, so the clip loops without a click.
AudioClipPtr Arpeggio(std::string name, const std::vector<float>& frequencies, float noteSeconds,
                      float volume = 0.4f, Waveform wave = Waveform::Triangle, Envelope env = {},
                      int repeats = 1);
/// A progression of chords, `chordSeconds` each, for a quiet looping background.
AudioClipPtr ChordLoop(std::string name, const std::vector<std::vector<float>>& chords,
                       float chordSeconds, float volume = 0.3f, Waveform wave = Waveform::Sine,
                       Envelope env = {0.05f, 0.2f, 0.6f, 0.2f});

}  // namespace Synth
}  // namespace platform
