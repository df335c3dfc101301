#pragma once
// The headless backend: no sound, but voices keep time as a device would (real time times
// pitch), so a non-looping clip stops playing at its end and a looping one wraps.
#include "platform/audio/audio_backend.h"

#include <cstdint>
#include <vector>

namespace platform {

class SilentAudioBackend : public AudioBackend {
public:
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const AudioClipPtr& clip) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void Update(float unscaledDelta) override;

    /// Voices created and not destroyed.
    size_t voiceCount() const;
    /// The volume last set on a voice (0 for an unknown id).
    float VolumeOf(VoiceId voice) const;

private:
    struct Voice {
        uint32_t generation = 0;
        bool alive = false;
        bool playing = false;
        bool loop = false;
        bool fresh = false;  // started this frame: starts counting on the next update
        float volume = 1;
        float pitch = 1;
        double time = 0;
        AudioClipPtr clip;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    std::vector<Voice> voices_;
    std::vector<uint32_t> free_;
};

}  // namespace platform
