// The pause and settings operations of the level screen: pause and resume, the speed control,
// the volume slider with its speaker icon, and the haptics and notifications switches. The
// settings live in the preference store; the controls only show them.
#include "persistence/save_load_manager.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "ui/audio_manager.h"
#include "ui/in_game_ui.h"

using namespace platform;

namespace {
/// Volumes below this show the speaker-off icon.
constexpr float kSoundIconThreshold = 0.05f;
/// Presses of the speed control that switch to triple speed.
constexpr int kSpeedUpPresses = 5;
constexpr float kFastTimeScale = 3;
/// Scaled seconds between a resume and the panel closing.
constexpr float kClosePanelDelay = 0.2f;
/// Anchored x of a switch handle: right when on, left when off; y is shared.
constexpr float kSwitchHandleX = 45;
constexpr float kSwitchHandleY = -5.4f;
}  // namespace

void InGameUI::PlayButtonFeedback() {
    Haptics::Selection();
    if (audioManager) audioManager->Play("buttonClick");
}

void InGameUI::PauseGame() {
    if (pausePanel) pausePanel->SetActive(true);
    PlayButtonFeedback();
    SetTimeScale(0);
}

void InGameUI::ResumeGame() {
    SetTimeScale(1);
    // Scaled clock: the panel stays up for the first frames of the running game.
    Ref<InGameUI> self = this;
    Invoke(
        *this,
        [self] {
            if (self) self->ClosePausePanel();
        },
        kClosePanelDelay);
    PlayButtonFeedback();
}

void InGameUI::ClosePausePanel() {
    if (pausePanel) pausePanel->SetActive(false);
}

void InGameUI::IncreaseTimeScale() {
    ++timescalePressCount;
    if (timescalePressCount < kSpeedUpPresses) return;
    SetTimeScale(kFastTimeScale);
    timescalePressCount = 0;
    if (pausePanel) pausePanel->SetActive(false);
}

void InGameUI::ToggleHaptic() {
    // The store, not hapticIsOn, is the setting being flipped.
    hapticIsOn = !SaveLoadManager::GetHapticState();
    SaveLoadManager::SetHapticState(hapticIsOn ? 1 : 0);
    Haptics::SetEnabled(hapticIsOn);
    SetSwitchLook(hapticHandleImage.get(), hapticFillImage.get(), hapticIsOn);
    // After the switch: felt only when haptics were just turned on.
    PlayButtonFeedback();
}

void InGameUI::ToggleNotification() {
    // No setting of its own: it mirrors the haptics setting and stores nothing.
    SetSwitchLook(notificationHandleImage.get(), notificationFillImage.get(), hapticIsOn);
    PlayButtonFeedback();
}

void InGameUI::HandleSoundandHapticStates() {
    hapticIsOn = SaveLoadManager::GetHapticState();
    // A changed value runs the slider's listener, HandleVolume, right here; its pulse follows
    // the global switch as the previous scene left it.
    if (volumeSlider) volumeSlider->SetValue(SaveLoadManager::GetSoundVolume());
    ShowSoundIcon();
    Haptics::SetEnabled(hapticIsOn);
    SetSwitchLook(hapticHandleImage.get(), hapticFillImage.get(), hapticIsOn);
}

void InGameUI::HandleVolume() {
    if (volumeSlider) SaveLoadManager::SetSoundVolume(volumeSlider->value());
    ShowSoundIcon();
    Haptics::Selection();
    if (audioManager) audioManager->ChangeVolume();
}

void InGameUI::ShowSoundIcon() {
    if (soundIcon && volumeSlider)
        soundIcon->sprite =
            volumeSlider->value() < kSoundIconThreshold ? soundOffSprite : soundOnSprite;
}

void InGameUI::SetSwitchLook(Image* handle, Image* fill, bool on) {
    if (fill) fill->sprite = on ? fillToggleOnSprite : fillToggleOffSprite;
    if (handle) {
        handle->sprite = on ? handleToggleOnSprite : handleToggleOffSprite;
        if (RectTransform* rt = handle->rectTransform())
            rt->SetAnchoredPosition(vec2(on ? kSwitchHandleX : -kSwitchHandleX, kSwitchHandleY));
    }
}
