#include "ui/in_game_ui.h"

#include "economy/currency/currencies_handler.h"
#include "level/custom_ui_manager.h"
#include "level/game_manager.h"
#include "persistence/data_persistance_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/animation/animator.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/char_controller.h"
#include "stats/stat_effects.h"
#include "ui/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

/// Hides every child of `holder`, then shows one picked at random.
void ShowOneChildAtRandom(Transform* holder) {
    if (!holder || holder->childCount() == 0) return;
    for (Transform* child : holder->children()) child->sceneObject().SetActive(false);
    holder->GetChild(Random::Range(0, holder->childCount()))->sceneObject().SetActive(true);
}
}  // namespace

void InGameUI::SetTimeScale(float scale) {
    // The physics step follows the time scale so that a fast or paused game keeps the same
    // number of physics steps per frame.
    Time::SetTimeScale(scale);
    Time::SetFixedDeltaTime(0.02f * scale);
}

void InGameUI::Start() {
    Application::SetTargetFrameRate(60);
    audioManager = sceneObject().scene().FindObjectOfType<AudioManager>();
    SetTimeScale(1);

    const int lastPlayed = SaveLoadManager::GetLastPlayedLevel();
    // A stored scene past the last level scene is none the game has: stay on this one.
    if (levelCountOfGame > 0 && lastPlayed > levelCountOfGame)
        Log::Warning(
            "InGameUI: the last played scene {} is past the last level scene {}; "
            "staying on this one",
            lastPlayed, levelCountOfGame);
    else if (lastPlayed != SceneManager::GetActiveScene().buildIndex())
        SceneManager::LoadScene(lastPlayed);

    if (levelText) levelText->text = std::to_string(SaveLoadManager::GetFakeLevel());
    RescaleCanvas();
    if (volumeSlider) {
        Ref<InGameUI> self = this;
        volumeSlider->onValueChanged.AddListener([self] {
            if (self) self->HandleVolume();
        });
    }
    HandleSoundandHapticStates();
    SendLevelEvents(0);
}

void InGameUI::Update() {
    if (Input::GetKeyDown(Key::C)) {
        SetActive(levelCompletePanel, false);
        StartSequence(*this, LevelComplete());
    }
    if (Input::GetKeyDown(Key::F)) {
        SetActive(levelFailPanel, false);
        StartSequence(*this, LevelFail());
    }
    if (Input::GetKeyDown(Key::Space))
        if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
            wallet->UpdateCurrency(100, CurrencyTypes::Coins, false, false);
    if (Input::GetKeyDown(Key::A))
        if (CurrenciesHandler* wallet = CurrenciesHandler::GetInstance())
            wallet->Spawn3DCurrency(100, CurrencyTypes::Coins, vec3(0), false);
}

void InGameUI::SendCustomEvent(const std::string& eventName, int parameter) {
    Analytics::CustomEvent(eventName, parameter);
}

void InGameUI::SendLevelEvents(int id) {
    const int shownLevel = SaveLoadManager::GetFakeLevel();
    switch (id) {
        case 0:
            Analytics::LevelStarted(shownLevel);
            break;
        case 1:
            Analytics::LevelCompleted(shownLevel);
            break;
        case 2:
            Analytics::LevelFailed(shownLevel);
            break;
        default:
            break;
    }
}

vec2 InGameUI::ReferenceResolutionFor(int width, int height) {
    const float w = static_cast<float>(width);
    const float aspect = w > 0 ? static_cast<float>(height) / w : 0.f;
    if (aspect < 1.6f) return vec2(4100, 1440);
    if (aspect < 1.95f) return vec2(3000, 1440);
    return vec2(2560, 1440);
}

void InGameUI::RescaleCanvas() {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler) return;
    scaler->SetReferenceResolution(ReferenceResolutionFor(Screen::width(), Screen::height()));
}

void InGameUI::DisableUIObjs() {
    SetActive(pauseButton, false);
    SetActive(levelIndicator, false);
    if (progressSlider) progressSlider->sceneObject().SetActive(false);
}

void InGameUI::StartLevel() {
    levelStarted = true;
    SetActive(tapToStartPanel, false);
    if (DataPersistanceManager* data = DataPersistanceManager::Instance())
        data->SaveGame();
    else
        Log::Error("InGameUI: no data persistance manager; the game data is not saved");
}

void InGameUI::CallLevelComplete() {
    // An attempt has one result: the first of completion and failure holds, the other is
    // dropped (a completion must not raise the level of an attempt already lost).
    if (levelFinished) {
        Log::Info("InGameUI: the level already has its result; the completion is dropped");
        return;
    }
    StartSequence(*this, LevelComplete());
}

Sequence InGameUI::LevelComplete() {
    SendLevelEvents(1);
    if (CharController* character = CharController::charController.get();
        character && character->animator)
        character->animator->SetTrigger("Win");
    RecordLevelEnd();
    SetActive(confettiRain, true);
    ShowOneChildAtRandom(happyEmojisHolder.get());
    levelFinished = true;

    co_await WaitSeconds(3);

    GameManager* game = GameManager::instance.get();
    const Boxes* unlocked = game ? UnlockedAt(game->level, true) : nullptr;
    CustomUIManager* ui = CustomUIManager::instance.get();
    if (unlocked && ui) {
        SetActive(ui->unlockPanel, true);
        if (ui->unlockPanelIcon) ui->unlockPanelIcon->sprite = unlocked->icon;
    }
    // An open unlock panel holds the reward back until its close control opens it.
    if (!(ui && ui->unlockPanel && ui->unlockPanel->activeSelf())) OpenRewardPanel();
}

const Boxes* InGameUI::UnlockedAt(int level, bool logEntries) const {
    for (size_t i = 0; i < unlockableBoxes.size(); ++i) {
        if (logEntries) Log::Info("{} : {}", i, unlockableBoxes[i].unlockedLevel);
        if (unlockableBoxes[i].unlockedLevel == level) return &unlockableBoxes[i];
    }
    return nullptr;
}

void InGameUI::RecordLevelEnd() {
    GameManager* game = GameManager::instance.get();
    if (!game) {
        Log::Error("InGameUI: no level controller; the level number is not raised");
        return;
    }
    // Everything a won level changes in storage lands in one commit: the level number, the
    // level shown, the unlock note and the next level's game-data file. A crash or a full
    // disk at any moment leaves all of them as before or all as after, never the two level
    // numbers apart.
    PrefsTransaction levelEnd;
    game->level = SaveLoadManager::NextLevel(game->level);
    SaveLoadManager::SetGameLevel(game->level);
    SaveLoadManager::IncreaseFakeLevel();
    if (UnlockedAt(game->level, false))
        Prefs::SetInt(fmt::format("{}{}", PrefKeys::BoxUnlockPanel, game->level), 1);
    if (DataPersistanceManager* data = DataPersistanceManager::Instance())
        data->EndLevel();
    else
        Log::Error("InGameUI: no data persistance manager; the game-data file keeps this level");
}

void InGameUI::OpenRewardPanel() {
    DisableUIObjs();
    SetActive(levelCompletePanel, true);
    StartSequence(*this, GeneratePrizeMoney());
}

Sequence InGameUI::GeneratePrizeMoney() {
    // The Income stat scales the prize shown (the prize is shown, not paid).
    const int prize = static_cast<int>(std::lround(static_cast<float>(levelEndPrizeMoney) *
                                                   Vardo::Stats::StatEffects::IncomeFactor()));
    if (prizeMoneyText) prizeMoneyText->text = '0';
    co_await WaitSeconds(0.7f);

    float t = 0;
    bool iconsStarted = false;
    while (t < 1) {
        if (prizeMoneyText)
            prizeMoneyText->text =
                fmt::format("+{}", static_cast<int>(static_cast<float>(prize) * t));
        t += 5 * Time::deltaTime();
        co_await NextFrame();
        if (!iconsStarted && t > 0.5f) {
            iconsStarted = true;
            StartSequence(*this, CreateMoney());
        }
    }
    if (prizeMoneyText) prizeMoneyText->text = fmt::format("+{}", prize);
    co_await WaitSeconds(0.25f);
}

Sequence InGameUI::CreateMoney() {
    const int icons = std::min(levelEndPrizeMoney, maxLevelPrizeIconCount);
    for (int i = 0; i < icons; ++i) {
        CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
        if (!wallet) {
            Log::Error("InGameUI: no wallet to fly the prize coins to");
            co_return;
        }
        vec3 from(0);
        if (prizeMoneyText)
            if (Transform* parent = prizeMoneyText->transform().parent()) from = parent->position();
        // The icons carry no amount: the prize is shown, not paid. The prize label is a UI
        // element, so its position is a canvas point, seen through the UI camera.
        wallet->Spawn2DCurrency(0, CurrencyTypes::Coins, from, true, false, prizeIconLayer.get());
        if (i % 5 == 0) {
            const float pause = Random::Range(0.f, 0.025f);
            co_await WaitSeconds(pause);
        }
    }
}

void InGameUI::CallLevelFail() {
    if (levelFinished) {
        Log::Info("InGameUI: the level already has its result; the failure is dropped");
        return;
    }
    StartSequence(*this, LevelFail());
}

void InGameUI::CallLevelNotPlayed() {
    if (levelFinished) return;
    StartSequence(*this, LevelFail(false));
}

Sequence InGameUI::LevelFail(bool reportFailure) {
    if (reportFailure) SendLevelEvents(2);
    ShowOneChildAtRandom(sadEmojisHolder.get());
    levelFinished = true;

    co_await WaitSeconds(0.2f);

    DisableUIObjs();
    SetActive(levelFailPanel, true);
}

void InGameUI::LoadNextLevel() {
    // The win already gave the game-data file the next level's start (RecordLevelEnd), so
    // there is nothing to delete here.
    if (!isLoading) StartSequence(*this, Load());
}

void InGameUI::RestartLevel() {
    if (!isLoading) StartSequence(*this, Restart());
}

void InGameUI::PlayTransition() {
    isLoading = true;
    SetTimeScale(1);
    Haptics::Selection();
    if (audioManager) audioManager->Play("buttonClick");
    if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
}

Sequence InGameUI::Load() {
    // The level shown was raised with the level itself, at the win.
    PlayTransition();

    co_await WaitRealtime(0.5f);

    const int current = SceneManager::GetActiveScene().buildIndex();
    if (current == levelCountOfGame) {
        SaveLoadManager::SetLastPlayedLevel(1);
        SceneManager::LoadScene(1);
    } else {
        SceneManager::LoadScene(current);
        SaveLoadManager::SetLastPlayedLevel(current);
    }
}

Sequence InGameUI::Restart() {
    PlayTransition();

    co_await WaitSeconds(1);

    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
