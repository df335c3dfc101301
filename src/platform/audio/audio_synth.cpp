/*
 * Renders sounds into float buffers and wraps them in shared clips. Each generator first bounds
 * its inputs, sizes a zeroed buffer from the bounded duration, then fills it with a wave or noise
 * shaped by EnvelopeGain and the volume. Tones, chords and sequences add their notes through
 * AddNote, while the sweep and the noise carry state from sample to sample and run their own
 * loops. The name is moved into the clip last, since the duration warnings still read it.
 */
#include "platform/audio/audio_synth.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace platform::Synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kMaxSeconds = 60;
constexpr float kRate = AudioClip::kSampleRate;

// Clip lengths are bounded so that a bad number cannot ask for gigabytes.
float SaneSeconds(std::string_view name, float seconds) {
    // Must come before SampleCount, where a negative or non-finite length would not convert to a
    // usable size. The 60 s limit allows at most 2,646,000 samples, about 10 MB.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Synth '{}': duration {} taken as 0", name, seconds);
        return 0;
    }
    if (seconds > kMaxSeconds) {
        Log::Warning("Synth '{}': duration {} s cut to {} s", name, seconds, kMaxSeconds);
        return kMaxSeconds;
    }
    return seconds;
}

// The lower bound of 1 also keeps Chirp's frequency ratio free of division by zero.
float SaneFrequency(float hz) {
    return std::isfinite(hz) ? std::clamp(hz, 1.f, 20000.f) : 440.f;
}
float SaneVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.5f;
}

size_t SampleCount(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// One period of the wave at phase in cycles [0, 1).
float Wave(Waveform w, double phase) {
    // AddNote and Chirp pass a phase that keeps growing, so whole cycles are dropped here: 2.25
    // becomes 0.25, where the sine peaks at 1.
    phase -= std::floor(phase);
    switch (w) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.f : -1.f;
        case Waveform::Triangle:
            return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Waveform::Saw:
            return static_cast<float>(2 * phase - 1);
    }
    return 0;
}

// Adds one note of `seconds` at sample `start` into `out`.
void AddNote(std::vector<float>& out, size_t start, const std::vector<float>& frequencies,
             float seconds, float gain, Waveform wave, const Envelope& env) {
    const size_t n = SampleCount(seconds);
    // The second test drops whatever would run past the buffer, should rounding or `start` leave
    // less room than the note needs.
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float e = EnvelopeGain(env, t, seconds) * gain;
        float s = 0;
        // The waves are summed without scaling, so callers mixing several frequencies divide the
        // gain by their number first.
        for (float f : frequencies) s += Wave(wave, static_cast<double>(f) * t);
        out[start + i] += s * e;
    }
}
}  // namespace

float NoteFrequency(int midiNote) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
    return 440.f * std::pow(2.f, static_cast<float>(midiNote - 69) / 12.f);
}

float EnvelopeGain(const Envelope& env, float t, float duration) {
    float a = std::max(env.attack, 0.f), d = std::max(env.decay, 0.f),
          r = std::max(env.release, 0.f);
    const float sustain = std::clamp(env.sustain, 0.f, 1.f);
    const float total = a + d + r;
    // Attack 0.1, decay 0.1 and release 0.2 in a 0.2 s note give k = 0.5, so they become 0.05,
    // 0.05 and 0.1 and fill the note exactly.
    if (total > duration && total > 0) {
        const float k = duration / total;
        a *= k, d *= k, r *= k;
    }
    if (t < 0 || t > duration) return 0;
    // The order of these tests guards the divisions: a zero attack or decay never reaches its own
    // branch. With the default envelope and a 1 s note, the gain is 0.5 at 0.0025 s, 0.85 at 0.03
    // s, 0.7 while sustained and 0.35 at 0.975 s.
    if (t < a) return t / a;
    if (t < a + d) return 1 - (1 - sustain) * (t - a) / d;
    const float releaseStart = duration - r;
    if (t < releaseStart) return sustain;
    // the release starts from the sustain level (or from wherever the decay had reached)
    const float level = releaseStart < a + d && d > 0
                            ? 1 - (1 - sustain) * std::max(releaseStart - a, 0.f) / d
                            : sustain;
    return r > 0 ? level * (duration - t) / r : 0.f;
}

AudioClipPtr Tone(std::string name, float frequency, float seconds, float volume, Waveform wave,
                  Envelope env) {
    seconds = SaneSeconds(name, seconds);
    std::vector<float> s(SampleCount(seconds), 0.f);
    AddNote(s, 0, {SaneFrequency(frequency)}, seconds, SaneVolume(volume), wave, env);
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

AudioClipPtr Chirp(std::string name, float fromHz, float toHz, float seconds, float volume,
                   Waveform wave, Envelope env) {
    seconds = SaneSeconds(name, seconds);
    const double f0 = SaneFrequency(fromHz), f1 = SaneFrequency(toHz);
    const float gain = SaneVolume(volume);
    std::vector<float> s(SampleCount(seconds), 0.f);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const double u = seconds > 0 ? t / seconds : 0;
        // Equal times give equal ratios: from 220 to 880 Hz, the midpoint is 220 * 4^0.5 = 440 Hz.
        const double f = f0 * std::pow(f1 / f0, u);
        s[i] = Wave(wave, phase) * EnvelopeGain(env, t, seconds) * gain;
        // The phase is accumulated because the frequency changes with each sample; multiplying the
        // current frequency by the time would sweep at the wrong rate.
        phase += f / kRate;
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

AudioClipPtr NoiseBurst(std::string name, float seconds, float volume, Envelope env,
                        float smoothing, uint32_t seed) {
    seconds = SaneSeconds(name, seconds);
    const float gain = SaneVolume(volume);
    // Kept below 1, since at 1 the filter would let no noise in and `y` would stay 0.
    const float keep = std::isfinite(smoothing) ? std::clamp(smoothing, 0.f, 0.99f) : 0.5f;
    std::vector<float> s(SampleCount(seconds), 0.f);
    // Xorshift never leaves zero, so a zero seed would turn the noise into a constant.
    uint32_t x = seed ? seed : 1;
    float y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;  // xorshift32
        // Dividing by 2^31 maps the 32-bit range to 0..2, and subtracting 1 centres it on zero.
        const float white = static_cast<float>(x) / 2147483648.f - 1.f;
        y = keep * y + (1 - keep) * white;
        const float t = static_cast<float>(i) / kRate;
        // the low-pass loses level as it smooths: make some of it back
        s[i] = y * EnvelopeGain(env, t, seconds) * gain * (1 + 2 * keep);
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

AudioClipPtr Chord(std::string name, const std::vector<float>& frequencies, float seconds,
                   float volume, Waveform wave, Envelope env) {
    seconds = SaneSeconds(name, seconds);
    std::vector<float> freqs;
    for (float f : frequencies) freqs.push_back(SaneFrequency(f));
    std::vector<float> s(SampleCount(seconds), 0.f);
    // No frequencies give a silent clip of the full length. Otherwise the volume is shared: three
    // notes at 0.6 get 0.2 each, so their sum cannot exceed 0.6.
    if (!freqs.empty())
        AddNote(s, 0, freqs, seconds, SaneVolume(volume) / static_cast<float>(freqs.size()), wave,
                env);
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

AudioClipPtr Arpeggio(std::string name, const std::vector<float>& frequencies, float noteSeconds,
                      float volume, Waveform wave, Envelope env, int repeats) {
    // Clamped before the cast to size_t, which would turn a negative count into a huge one.
    repeats = std::clamp(repeats, 1, 1000);
    const size_t notes = frequencies.size() * static_cast<size_t>(repeats);
    noteSeconds = SaneSeconds(name, noteSeconds);
    // Shortens the notes rather than dropping some: 4 notes repeated 100 times at 0.5 s would last
    // 200 s, so each becomes 60 / 400 = 0.15 s, or 6615 samples.
    if (notes > 0 && noteSeconds * notes > kMaxSeconds) noteSeconds = kMaxSeconds / notes;
    const size_t step = SampleCount(noteSeconds);
    std::vector<float> s(step * notes, 0.f);
    for (size_t k = 0; k < notes; ++k)
        AddNote(s, k * step, {SaneFrequency(frequencies[k % frequencies.size()])}, noteSeconds,
                SaneVolume(volume), wave, env);
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

AudioClipPtr ChordLoop(std::string name, const std::vector<std::vector<float>>& chords,
                       float chordSeconds, float volume, Waveform wave, Envelope env) {
    chordSeconds = SaneSeconds(name, chordSeconds);
    // The limit covers the whole progression: four chords of 20 s are cut to 15 s each.
    if (!chords.empty() && chordSeconds * chords.size() > kMaxSeconds)
        chordSeconds = kMaxSeconds / chords.size();
    const size_t step = SampleCount(chordSeconds);
    std::vector<float> s(step * chords.size(), 0.f);
    for (size_t k = 0; k < chords.size(); ++k) {
        // An empty chord is a rest: its slot stays silent and later chords keep their place.
        if (chords[k].empty()) continue;
        std::vector<float> freqs;
        for (float f : chords[k]) freqs.push_back(SaneFrequency(f));
        // The volume is divided by this chord's own size, so chords with different note counts
        // share the same peak limit.
        AddNote(s, k * step, freqs, chordSeconds,
                SaneVolume(volume) / static_cast<float>(freqs.size()), wave, env);
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(s));
}

}  // namespace platform::Synth
