#pragma once
// Plays audio sources through a backend: SDL2_mixer in the window, SilentAudioBackend when
// headless (the default). Sources register themselves when added to an object.
#include "platform/audio/audio_backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioSource;

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Replaces the backend (nullptr: the silent one). Every source stops; set it before the
    /// first scene loads.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    /// Grows with every SetBackend; voices of an older backend are gone.
    uint32_t backendGeneration() const { return generation_; }

    /// End of frame: the backend advances by this frame's unscaled time.
    void Update();
    void OnSceneUnloaded();

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    size_t sourceCount() const { return sources_.size() - holes_; }

private:
    static int32_t& IndexOf(AudioSource& source);

    std::unique_ptr<AudioBackend> backend_;
    uint32_t generation_ = 1;
    std::vector<AudioSource*> sources_;
    size_t holes_ = 0;
};

}  // namespace platform
