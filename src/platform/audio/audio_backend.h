#pragma once
// What the audio system asks of a device. The window implements it on SDL2_mixer; headless runs
// use SilentAudioBackend. A voice is one playing slot, owned by one AudioSource. Calls come from
// the main thread only; Update is called once per frame with real (unscaled) seconds.
#include "platform/audio/audio_clip.h"

#include <cstdint>

namespace platform {

/// Names a voice of one backend; 0 is none.
using VoiceId = uint32_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId CreateVoice() = 0;
    /// Stops the voice and forgets it; unknown ids are ignored by every call.
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Starts `clip` from its beginning with the voice's current volume, pitch and loop flag
    /// (replacing whatever the voice played). The backend may keep the clip alive meanwhile.
    virtual void Play(VoiceId voice, const AudioClipPtr& clip) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// Volume in [0, 1].
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// Playback rate; 1 is the clip's own pitch.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    /// True from Play until Stop, or until a non-looping clip has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip (0 when stopped).
    virtual float PlaybackTime(VoiceId voice) const = 0;
    /// Once per frame, with the real seconds since the last call.
    virtual void Update(float unscaledDelta) = 0;
};

}  // namespace platform
