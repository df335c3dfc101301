/*
 * Simulates playback by advancing a clock for each voice, without producing sound. Voices live in
 * slots that are reused through a free list, and calls that take an id resolve it through Find,
 * which yields null for a dead or outdated one, so such calls do nothing or return zero. Play arms
 * a voice, and Update then moves it forward until it wraps, ends or is stopped.
 */
#include "platform/audio/silent_audio_backend.h"

#include <cmath>

namespace platform {

namespace {
// A voice id is its slot + 1 in the low 16 bits and the slot's generation above, so an id kept
// after its voice was destroyed never names the voice that reuses the slot.
constexpr uint32_t kSlotBits = 16;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
}  // namespace

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const SilentAudioBackend*>(this)->Find(id));
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
    const uint32_t slot = (id & kSlotMask);
    if (slot == 0 || slot > voices_.size()) return nullptr;
    const Voice& v = voices_[slot - 1];
    // Slot 3 in generation 2 has id 131075; once the slot is reused its generation is 3, so the
    // old id no longer matches.
    return v.alive && v.generation == (id >> kSlotBits) ? &v : nullptr;
}

VoiceId SilentAudioBackend::CreateVoice() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // Slot numbers must fit in 16 bits and start at 1, which keeps every valid id different
        // from 0.
        if (voices_.size() >= kSlotMask) return 0;
        voices_.emplace_back();
        // Room for every voice to be freed, so that destroying one never allocates.
        free_.reserve(voices_.capacity());
        slot = static_cast<uint32_t>(voices_.size());
    }
    Voice& v = voices_[slot - 1];
    const uint32_t generation = (v.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
    // Resets volume, pitch and loop so that nothing leaks from the slot's previous user; the
    // generation is computed beforehand because this wipes it.
    v = Voice{};
    v.generation = generation;
    v.alive = true;
    return slot | (generation << kSlotBits);
}

void SilentAudioBackend::DestroyVoice(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    v->alive = false;
    v->playing = false;
    v->clip.reset();
    // Find rejects a second destroy of the same id, so a slot cannot enter the free list twice.
    free_.push_back(id & kSlotMask);
}

void SilentAudioBackend::Play(VoiceId id, const AudioClipPtr& clip) {
    Voice* v = Find(id);
    if (!v) return;
    v->clip = clip;
    v->time = 0;
    // A null or empty clip never counts as playing, so Update can read the clip of a playing voice
    // without a null check.
    v->playing = clip && clip->length() > 0;
    v->fresh = true;
}

void SilentAudioBackend::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->playing = false;
        v->time = 0;
    }
}

void SilentAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}
void SilentAudioBackend::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = pitch;
}
void SilentAudioBackend::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}

bool SilentAudioBackend::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->playing;
}

float SilentAudioBackend::PlaybackTime(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->playing ? static_cast<float>(v->time) : 0.f;
}

void SilentAudioBackend::Update(float unscaledDelta) {
    // Written as a negation so that NaN, like a negative delta, becomes 0.
    if (!(unscaledDelta > 0)) unscaledDelta = 0;
    for (Voice& v : voices_) {
        if (!v.alive || !v.playing) continue;
        // The first update after Play covers time from before the sound started, so it is not
        // counted.
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        const double length = v.clip->length();
        v.time += static_cast<double>(unscaledDelta) * v.pitch;
        if (v.time < length) continue;
        if (v.loop && length > 0) {
            // The remainder keeps the overshoot and copes with a step longer than the clip: in a 1
            // s loop, 0.9 s plus 0.3 s lands at 0.2 s.
            v.time = std::fmod(v.time, length);
        } else {
            v.playing = false;
            v.time = 0;
        }
    }
}

size_t SilentAudioBackend::voiceCount() const {
    // A slot is either alive or in the free list, so the difference is the number of live voices.
    return voices_.size() - free_.size();
}

float SilentAudioBackend::VolumeOf(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->volume : 0.f;
}

}  // namespace platform
