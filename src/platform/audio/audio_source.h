#pragma once
// A sound emitter on a scene object: a clip with volume, pitch and loop settings, played on a
// voice of the audio backend. Audio runs on real time: the time scale never slows or pauses it.
// A source stops when it is disabled, its object is deactivated or it is destroyed.
#include "platform/audio/audio_backend.h"
#include "platform/component.h"

#include <cstdint>
#include <utility>

namespace platform {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// Starts playing when the source becomes enabled on an active object, if it has a clip.
    bool playOnAwake = true;

    /// The clip played by Play (nullptr: none).
    const AudioClipPtr& clip() const { return clip_; }
    /// A new clip takes effect at the next Play.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    /// Volume in [0, 1].
    float volume() const { return volume_; }
    /// Clamped to [0, 1]; applies at once to a playing sound.
    void SetVolume(float volume);
    /// Playback rate (1 = the clip's own pitch).
    float pitch() const { return pitch_; }
    /// Clamped to [0, 3]; 0 holds the sound where it is.
    void SetPitch(float pitch);
    /// Whether the clip starts over at its end.
    bool loop() const { return loop_; }
    /// Applies at once to a playing sound.
    void SetLoop(bool loop);

    /// Plays the clip from its beginning (restarting it when it already plays).
    void Play();
    /// Stops the sound (nothing when it does not play).
    void Stop();
    /// True from Play until Stop or the end of a non-looping clip.
    bool isPlaying() const;
    /// Seconds into the clip while playing, else 0.
    float time() const;
    /// The backend voice this source plays on (0 before its first Play or after a backend
    /// change).
    VoiceId voice() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnAttached() override;
    void OnDetached() override;

private:
    friend class AudioSystem;
    /// The voice on the current backend, created on first use; 0 when there is none.
    VoiceId EnsureVoice(bool create);
    void ReleaseVoice();

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool warnedInactive_ = false;
    VoiceId voice_ = 0;
    uint32_t voiceBackend_ = 0;  // the backend generation voice_ belongs to
    AudioSystem* system_ = nullptr;
    int32_t systemIndex_ = -1;
};

}  // namespace platform
