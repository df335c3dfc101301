/*
 * Runs each voice twice: on a silent clock that decides its state, and on a device channel that
 * makes it heard. Play and changes of pitch or loop update the clock and the stored record, then
 * go through Start, which picks the sample to begin at. A channel counts as a voice's own only
 * while the voice's record and owner_ name each other. Update has to keep running, since it
 * releases the channels of ended voices and begins the full loop after a partial restart.
 */
#include "app/window/mixer_audio_backend.h"

#include "platform/log.h"

#include <cmath>

namespace app {

using platform::AudioClipPtr;
using platform::VoiceId;

MixerAudioBackend::~MixerAudioBackend() {
    for (auto& [id, a] : voices_) Silence(id, a);
}

// Both sides must agree, because a record can keep the number of a channel that has since gone to
// another voice. The range check keeps -1 from indexing owner_.
bool MixerAudioBackend::Owns(VoiceId voice, const Audible& a) const {
    return a.channel >= 0 && a.channel < SoundDevice::kChannels && owner_[a.channel] == voice;
}

void MixerAudioBackend::Silence(VoiceId voice, Audible& a) {
    // Without the ownership check a stale channel number could cut off another voice's sound.
    if (Owns(voice, a)) {
        device_.Stop(a.channel);
        owner_[a.channel] = 0;
    }
    a.channel = -1;
    a.loopAfterRest = false;
}

void MixerAudioBackend::Take(VoiceId voice, Audible& a, int channel) {
    a.channel = channel;
    if (channel < 0) {
        if (device_.open() && !warnedBusy_) {
            platform::Log::Warning("audio: every mixer channel is busy; a sound plays silent");
            warnedBusy_ = true;
        }
        return;
    }
    // A channel freed by a finished sound may still be listed under its old voice.
    for (auto& [id, other] : voices_)
        if (id != voice && other.channel == channel) other.channel = -1;
    owner_[channel] = voice;
}

void MixerAudioBackend::Start(VoiceId voice, Audible& a, float atSeconds) {
    Silence(voice, a);
    if (!a.clip || a.clip->sampleCount() == 0 || !device_.open()) return;
    if (a.pitch <= 0) return;  // held in place: it sounds again when the pitch rises
    const auto& samples = a.clip->samples();
    // Seconds become a sample index: 1.5 s at 22050 Hz is sample 33075.
    size_t offset = static_cast<size_t>(std::max(0.f, atSeconds) * a.clip->frequency());
    // Past the end a loop starts over from 0, while a one-shot gets the full size and returns on
    // the next line.
    if (offset >= samples.size()) offset = a.loop ? 0 : samples.size();
    if (offset >= samples.size()) return;
    const bool whole = offset == 0;
    // Looping a tail would repeat only that tail, so the loop flag is passed only for a whole
    // clip; otherwise loopAfterRest leaves the full loop to Update.
    int channel = device_.Play(samples.data() + offset, samples.size() - offset,
                               a.clip->frequency(), a.volume, a.pitch, a.loop && whole);
    Take(voice, a, channel);
    a.loopAfterRest = channel >= 0 && a.loop && !whole;
}

VoiceId MixerAudioBackend::CreateVoice() {
    VoiceId id = clock_.CreateVoice();
    // An id of 0 is not stored, as owner_ uses 0 for a free channel.
    if (id) voices_[id] = Audible{};
    return id;
}

void MixerAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        Silence(voice, it->second);
        voices_.erase(it);
    }
    clock_.DestroyVoice(voice);
}

void MixerAudioBackend::Play(VoiceId voice, const AudioClipPtr& clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    clock_.Play(voice, clip);
    it->second.clip = clip;
    Start(voice, it->second, 0);
}

void MixerAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    clock_.Stop(voice);
    Silence(voice, it->second);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    clock_.SetVolume(voice, volume);
    it->second.volume = volume;
    if (Owns(voice, it->second)) device_.SetVolume(it->second.channel, volume);
}

void MixerAudioBackend::SetPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    clock_.SetPitch(voice, pitch);
    Audible& a = it->second;
    if (a.pitch == pitch) return;
    // Stored before the restart, because Start reads it; at zero or below Start only silences the
    // voice.
    a.pitch = pitch;
    // The rate is baked into the resampled buffer: a sounding voice restarts where it is.
    if (clock_.IsPlaying(voice)) Start(voice, a, clock_.PlaybackTime(voice));
}

void MixerAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    clock_.SetLoop(voice, loop);
    Audible& a = it->second;
    if (a.loop == loop) return;
    a.loop = loop;
    // The mixer's loop count is fixed at play time: restart the rest of the clip under the new
    // setting.
    if (clock_.IsPlaying(voice)) Start(voice, a, clock_.PlaybackTime(voice));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    return clock_.IsPlaying(voice);
}

float MixerAudioBackend::PlaybackTime(VoiceId voice) const {
    return clock_.PlaybackTime(voice);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && Owns(voice, it->second) ? it->second.channel : -1;
}

void MixerAudioBackend::Update(float unscaledDelta) {
    // The clock moves first so that the checks below see this frame's state.
    clock_.Update(unscaledDelta);
    for (auto& [id, a] : voices_) {
        if (!Owns(id, a)) continue;
        if (!clock_.IsPlaying(id)) {
            // Ended on the clock: the channel plays out its last buffer and frees itself.
            owner_[a.channel] = 0;
            a.channel = -1;
            a.loopAfterRest = false;
        } else if (a.loopAfterRest && !device_.Playing(a.channel)) {
            a.loopAfterRest = false;
            // Play may return a different channel, so the old one is given up before Take records
            // the new.
            owner_[a.channel] = 0;
            a.channel = -1;
            // The clip cannot be null here: loopAfterRest turns true only past Start's null check.
            const auto& s = a.clip->samples();
            Take(id, a,
                 device_.Play(s.data(), s.size(), a.clip->frequency(), a.volume, a.pitch, true));
        }
    }
}

}  // namespace app
