#include "ui/audio_manager.h"

#include "persistence/save_load_manager.h"
#include "platform/audio/audio_source.h"

using namespace platform;

void AudioManager::Awake() {
    const float playerVolume = SaveLoadManager::GetSoundVolume();
    for (Sound& s : sounds) {
        AudioSource& source = sceneObject().AddComponent<AudioSource>();
        // Sounds start only when asked for by name, also after the object is shown again.
        source.playOnAwake = false;
        source.SetClip(s.clip);
        source.SetPitch(s.pitch);
        source.SetLoop(s.loop);
        source.SetVolume(s.volume * playerVolume);
        s.source = &source;
    }
}

Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::Play(const std::string& name) {
    if (Sound* s = Find(name); s && s->source) s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* s = Find(name); s && s->source && s->source->isPlaying()) s->source->Stop();
}

void AudioManager::ChangeVolume() {
    const float playerVolume = SaveLoadManager::GetSoundVolume();
    for (Sound& s : sounds)
        if (s.source) s.source->SetVolume(s.volume * playerVolume);
}
