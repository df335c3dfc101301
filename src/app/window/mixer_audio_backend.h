#pragma once
// The engine's audio backend on SDL2_mixer. Timing (playing, playback time, the end of a clip,
// loop wrap) follows the headless backend's clock exactly, so the game sees the same audio state
// with or without a device; the mixer only makes it audible. A voice holds a mixer channel
// while it sounds; with no device, or every channel busy, it plays silently on the clock.
#include "app/window/sound_device.h"
#include "platform/audio/silent_audio_backend.h"

#include <array>
#include <unordered_map>

namespace app {

class MixerAudioBackend : public platform::AudioBackend {
public:
    /// `device` must outlive the backend (the front end swaps the backend out before closing it).
    explicit MixerAudioBackend(SoundDevice& device) : device_(device) {}
    ~MixerAudioBackend() override;

    platform::VoiceId CreateVoice() override;
    void DestroyVoice(platform::VoiceId voice) override;
    void Play(platform::VoiceId voice, const platform::AudioClipPtr& clip) override;
    void Stop(platform::VoiceId voice) override;
    void SetVolume(platform::VoiceId voice, float volume) override;
    void SetPitch(platform::VoiceId voice, float pitch) override;
    void SetLoop(platform::VoiceId voice, bool loop) override;
    bool IsPlaying(platform::VoiceId voice) const override;
    float PlaybackTime(platform::VoiceId voice) const override;
    void Update(float unscaledDelta) override;

    /// The mixer channel a voice sounds on, or -1.
    int ChannelOf(platform::VoiceId voice) const;

private:
    struct Audible {
        platform::AudioClipPtr clip;
        float volume = 1, pitch = 1;
        bool loop = false;
        int channel = -1;
        /// Restarted mid-clip with looping on: the rest plays once, then the whole clip loops.
        bool loopAfterRest = false;
    };
    bool Owns(platform::VoiceId voice, const Audible& a) const;
    void Silence(platform::VoiceId voice, Audible& a);
    /// (Re)starts the sound `atSeconds` into the clip with the voice's settings.
    void Start(platform::VoiceId voice, Audible& a, float atSeconds);
    void Take(platform::VoiceId voice, Audible& a, int channel);

    SoundDevice& device_;
    platform::SilentAudioBackend clock_;
    std::unordered_map<platform::VoiceId, Audible> voices_;
    std::array<platform::VoiceId, SoundDevice::kChannels> owner_{};
    bool warnedBusy_ = false;
};

}  // namespace app
