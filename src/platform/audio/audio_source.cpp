/*
 * Keeps volume, pitch and loop on the source itself and takes a backend voice only at the first
 * Play, so settings made earlier are applied when the voice is created. Attaching registers the
 * source with the current engine's audio system; without one it gets no voice and stays silent. A
 * voice id counts only while its stored generation matches the system's, which is checked before
 * each use.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

AudioSource::~AudioSource() {
    if (system_) system_->Unregister(*this);
}

void AudioSource::OnAttached() {
    if (Engine* e = Engine::currentOrNull()) e->audio().Register(*this);
}

void AudioSource::OnDetached() {
    if (system_) system_->Unregister(*this);
}

VoiceId AudioSource::EnsureVoice(bool create) {
    if (!system_) return 0;
    if (voice_ && voiceBackend_ != system_->backendGeneration()) voice_ = 0;  // backend replaced
    if (!voice_ && create) {
        AudioBackend& b = system_->backend();
        voice_ = b.CreateVoice();
        voiceBackend_ = system_->backendGeneration();
        if (voice_) {
            b.SetVolume(voice_, volume_);
            b.SetPitch(voice_, pitch_);
            b.SetLoop(voice_, loop_);
        }
    }
    return voice_;
}

void AudioSource::ReleaseVoice() {
    // A stale id must not reach the new backend, where the same number may name another source's
    // voice: two fresh silent backends both hand out 65537 first.
    if (system_ && voice_ && voiceBackend_ == system_->backendGeneration())
        system_->backend().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (VoiceId v = EnsureVoice(false)) system_->backend().SetVolume(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.f, 3.f) : 1.f;
    if (VoiceId v = EnsureVoice(false)) system_->backend().SetPitch(v, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (VoiceId v = EnsureVoice(false)) system_->backend().SetLoop(v, loop_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_) {
            // One warning per source, so a Play repeated every frame does not flood the log.
            warnedInactive_ = true;
            Log::Warning("AudioSource on '{}': cannot play while disabled or inactive", name());
        }
        return;
    }
    if (!clip_) return;
    if (VoiceId v = EnsureVoice(true)) system_->backend().Play(v, clip_);
}

void AudioSource::Stop() {
    if (VoiceId v = EnsureVoice(false)) system_->backend().Stop(v);
}

bool AudioSource::isPlaying() const {
    return system_ && voice_ && voiceBackend_ == system_->backendGeneration() &&
           system_->backend().IsPlaying(voice_);
}

VoiceId AudioSource::voice() const {
    return system_ && voiceBackend_ == system_->backendGeneration() ? voice_ : 0;
}

float AudioSource::time() const {
    if (!system_ || !voice_ || voiceBackend_ != system_->backendGeneration()) return 0;
    return system_->backend().PlaybackTime(voice_);
}

void AudioSource::OnEnable() {
    // A clip set after this point does not start by itself; it waits for the next enable or an
    // explicit Play.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform
