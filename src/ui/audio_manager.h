#pragma once
// Plays the game's sounds by name, one audio source per authored sound.
#include "platform/core.h"

#include <string>
#include <vector>

namespace platform {
class AudioSource;
class AudioClip;
}  // namespace platform

/// One authored sound; `source` is made by the manager, the rest is authored.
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

    /// Gives every sound its own source, with the stored player volume applied.
    void Awake() override;

    // Every operation uses the first sound of that exact name and ignores unknown names.

    /// Starts the sound from its beginning.
    void Play(const std::string& name);
    /// Stops the sound if it plays.
    void Stop(const std::string& name);
    /// Starts the sound at 0.05 and raises it by 0.05 every 0.1 s of scaled time until it
    /// reaches the sound's own volume (the player volume is not applied); ends a fade-out.
    void FadeIn(const std::string& name);
    /// Lowers the source by 0.05 every 0.1 s of scaled time down to 0; the source keeps
    /// playing. Ends a fade-in.
    void FadeOut(const std::string& name);
    /// Default: plays one of "backgroundMusic1" and "backgroundMusic2" at random. Otherwise
    /// switches to `name` unless it already is the background.
    void setBackgroundSound(bool isDefault, const std::string& name);
    /// Applies the stored player volume to every sound.
    void ChangeVolume();

private:
    Sound* Find(const std::string& name);
    platform::Sequence FadeInSequence(std::string name);
    platform::Sequence FadeOutSequence(std::string name);
};
