#include "ui/audio_manager.h"

#include "persistence/save_load_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/random.h"

#include <fmt/format.h>

using namespace platform;

namespace {
/// Volume change per fade step, and the scaled seconds between steps.
constexpr float kFadeStep = 0.05f;
constexpr float kFadeInterval = 0.1f;
/// What repeated 0.05 steps leave of a source faded to silence is float drift, not sound.
constexpr float kSilent = 1e-4f;
}  // namespace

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

void AudioManager::FadeIn(const std::string& name) {
    Sound* s = Find(name);
    if (!s) return;
    StartSequence(*this, FadeInSequence(name));
    // The sequence's first step has already set the opening level.
    if (s->source) s->source->Play();
}

void AudioManager::FadeOut(const std::string& name) {
    if (!Find(name)) return;
    StartSequence(*this, FadeOutSequence(name));
}

Sequence AudioManager::FadeInSequence(std::string name) {
    // The sound is looked up again after every wait: the fade holds only its name.
    Sound* s = Find(name);
    if (!s) co_return;
    s->isFadingOut = false;
    s->isFadingIn = true;
    // Levels are whole multiples of the step, so that 20 steps reach 1 exactly.
    for (int step = 0; static_cast<float>(step) * kFadeStep < s->volume && s->isFadingIn;) {
        ++step;
        const float level = static_cast<float>(step) * kFadeStep;
        if (s->source) s->source->SetVolume(level);
        co_await WaitSeconds(kFadeInterval);
        s = Find(name);
        if (!s) co_return;
    }
}

Sequence AudioManager::FadeOutSequence(std::string name) {
    Sound* s = Find(name);
    if (!s) co_return;
    s->isFadingOut = true;
    s->isFadingIn = false;
    while (s->source && s->source->volume() > 0 && s->isFadingOut) {
        // The source clamps at 0; it keeps playing, silent.
        const float level = s->source->volume() - kFadeStep;
        s->source->SetVolume(level < kSilent ? 0.f : level);
        co_await WaitSeconds(kFadeInterval);
        s = Find(name);
        if (!s) co_return;
    }
}

void AudioManager::setBackgroundSound(bool isDefault, const std::string& name) {
    if (isDefault) {
        if (!currentBackground.empty() && currentBackground != name) Stop(currentBackground);
        // One of the two tracks, with equal chance; it may be the one already playing, which
        // then starts again from its beginning.
        currentBackground = fmt::format("{0}{1}", AudioNames::backgroundMusic, Random::Range(1, 3));
        Play(currentBackground);
        return;
    }
    if (currentBackground == name) return;
    if (!currentBackground.empty()) Stop(currentBackground);
    currentBackground = name;
    Play(name);
}
