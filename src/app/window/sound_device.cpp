#include "app/window/sound_device.h"

#include "platform/log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

namespace app {

SoundDevice::~SoundDevice() { Close(); }

bool SoundDevice::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warning("audio: no audio subsystem ({}); playing silent", SDL_GetError());
        return false;
    }
    initialisedSubsystem_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        platform::Log::Warning("audio: no device ({}); playing silent", Mix_GetError());
        Close();
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    Mix_AllocateChannels(kChannels);
    frequency_ = freq > 0 ? freq : kFrequency;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "unknown";
    open_ = true;
    platform::Log::Info("audio: {} at {} Hz, {} channels", driver_, frequency_, channels);
    return true;
}

void SoundDevice::Close() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        open_ = false;
    }
    if (initialisedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSubsystem_ = false;
    }
    driver_.clear();
}

}  // namespace app
