#pragma once
// Plays the game's sounds by name, one audio source per authored sound.
#include "platform/core.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class AudioClip;
}  // namespace platform

/// One authored sound.
struct Sound {
    platform::Ref<platform::AudioSource> source;
    float volume = 1;
    std::string name;
    bool isFadingOut = false;
    bool isFadingIn = false;
    std::shared_ptr<const platform::AudioClip> clip;
    bool loop = false;
    float pitch = 1;
};

/// Names of sounds as constants.
struct AudioNames {
    static constexpr const char* backgroundMusic = "backgroundMusic";
    static constexpr const char* growUp = "growUp";
    static constexpr const char* levelComplete = "levelComplete";
    static constexpr const char* pickup = "pickup";
    static constexpr const char* wrongDoor = "wrongDoor";
};

class AudioManager : public platform::Behaviour {
public:
    std::vector<Sound> sounds;
    std::string currentBackground;

    void Awake() override;

    void Play(const std::string& name);
    void Stop(const std::string& name);
    void FadeIn(const std::string& name);
    void FadeOut(const std::string& name);
    void setBackgroundSound(bool isDefault, const std::string& name);
    /// Applies the stored player volume to every sound.
    void ChangeVolume();

private:
    Sound* Find(const std::string& name);
    platform::Sequence FadeInSequence(std::string name);
    platform::Sequence FadeOutSequence(std::string name);
};
