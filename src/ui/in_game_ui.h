#pragma once
// The level's screen: set-up when the level opens, tap to start, the level-complete and
// level-fail sequences with their panels and prize count-up, the reloads, analytics reports,
// and the pause and settings controls.
#include "level/boxes.h"
#include "platform/core.h"
#include "platform/ui/sprite.h"

#include <string>
#include <vector>

namespace platform {
class TextLabel;
class Animator;
class Slider;
class Image;
}  // namespace platform

class AudioManager;

class InGameUI : public platform::Behaviour {
public:
    // ---- level flow ----
    int levelCountOfGame = 0;
    int levelEndPrizeMoney = 0;
    platform::Ref<platform::SceneObject> levelIndicator;
    platform::Ref<platform::TextLabel> levelText;
    platform::Ref<platform::SceneObject> tapToStartPanel;
    platform::Ref<platform::SceneObject> pauseButton;
    platform::Ref<platform::SceneObject> levelCompletePanel;
    platform::Ref<platform::SceneObject> confettiRain;
    platform::Ref<platform::Transform> happyEmojisHolder;
    platform::Ref<platform::TextLabel> prizeMoneyText;
    /// Where the prize coins fly (under the count); without one, the wallet's own layer.
    platform::Ref<platform::Transform> prizeIconLayer;
    platform::Ref<platform::SceneObject> levelFailPanel;
    platform::Ref<platform::Transform> sadEmojisHolder;
    platform::Ref<platform::Animator> transitionCircleAnim;
    platform::Ref<platform::Slider> progressSlider;
    // ---- settings and pause ----
    platform::Ref<platform::SceneObject> pausePanel;
    platform::Ref<platform::Image> soundIcon;
    platform::Sprite soundOnSprite;
    platform::Sprite soundOffSprite;
    platform::Ref<platform::Slider> volumeSlider;
    platform::Ref<platform::Image> hapticHandleImage;
    platform::Ref<platform::Image> hapticFillImage;
    platform::Ref<platform::Image> notificationHandleImage;
    platform::Ref<platform::Image> notificationFillImage;
    platform::Sprite fillToggleOnSprite;
    platform::Sprite fillToggleOffSprite;
    platform::Sprite handleToggleOnSprite;
    platform::Sprite handleToggleOffSprite;
    bool hapticIsOn = false;
    int timescalePressCount = 0;
    // ---- level flow, continued ----
    bool levelFinished = false;
    bool levelStarted = false;
    int maxLevelPrizeIconCount = 0;
    platform::Ref<AudioManager> audioManager;
    bool isLoading = false;
    std::vector<Boxes> unlockableBoxes;

    void Start() override;
    void Update() override;

    // Level flow (bound to controls or called by the level and the character).
    void StartLevel();
    void CallLevelComplete();
    platform::Sequence LevelComplete();
    void OpenRewardPanel();
    void CallLevelFail();
    /// The fail screen without a failure report: an attempt that could not be played (its
    /// wave could not be formed) ends with a retry and counts neither as a win nor a loss.
    void CallLevelNotPlayed();
    platform::Sequence LevelFail(bool reportFailure = true);
    void LoadNextLevel();
    void RestartLevel();
    static void SendCustomEvent(const std::string& eventName, int parameter);

    // Settings and pause.
    void PauseGame();
    void ResumeGame();
    void IncreaseTimeScale();
    void ToggleHaptic();
    void ToggleNotification();

    /// The canvas reference resolution for a screen of this size (the aspect rule of
    /// RescaleCanvas).
    static platform::vec2 ReferenceResolutionFor(int width, int height);

private:
    void SendLevelEvents(int id);
    /// The box set unlocked at `level`, if any (logging each entry looked at, when asked).
    const Boxes* UnlockedAt(int level, bool logEntries) const;
    /// Raises and stores the level, the level shown and the unlock note, and gives the
    /// game-data file the next level's start, all in one commit.
    void RecordLevelEnd();
    void RescaleCanvas();
    void DisableUIObjs();
    platform::Sequence Load();
    platform::Sequence Restart();
    platform::Sequence GeneratePrizeMoney();
    platform::Sequence CreateMoney();
    void ClosePausePanel();
    void HandleSoundandHapticStates();
    void HandleVolume();
    /// Sets the time scale and the physics step that goes with it (0.02 s × scale).
    void SetTimeScale(float scale);
    /// The first steps of both reloads: blocks a second one and starts the transition.
    void PlayTransition();
    /// The speaker icon for the slider's volume.
    void ShowSoundIcon();
    /// The on or off sprites of a switch, its handle moved to the matching side.
    void SetSwitchLook(platform::Image* handle, platform::Image* fill, bool on);
    /// A selection haptic and the sound "buttonClick", as every settings press gives.
    void PlayButtonFeedback();
};
