#include "level/game_manager.h"

#include "level/custom_ui_manager.h"
#include "level/instantiate_keeping_rotation.h"
#include "level/tutorial_behaviour.h"
#include "persistence/data_persistance_manager.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "persistence/stored_range.h"
#include "platform/animation/animator.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/char_controller.h"
#include "ui/in_game_ui.h"
#include "weapons/evolve_manager.h"
#include "weapons/gun.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace platform;

namespace {
// The cameras: the brain's default blend, and the wait before the tap-to-start view comes up.
constexpr float kCameraBlendSeconds = 1;
constexpr float kTapToStartCameraDelay = 1;
// The loot phase ends once less than this is left; the countdown warns below a share of it.
constexpr float kLootPhaseEndsBelow = 0.1f;
constexpr int kWarningPercent = 20;
constexpr Color kWarningColor(1, 0, 0, 1);
// At the end of the loot phase: the follow camera moves its offset's x toward the combat
// value, the boxes sink into the ground, and the combat panels come after a pause.
constexpr float kCombatCameraOffsetX = 1;
constexpr float kCombatCameraSpeed = 10;
constexpr float kBoxSinkDepth = 3;
constexpr float kBoxSinkSeconds = 1;
constexpr float kCombatPanelsDelay = 4;
// The in-run upgrade steps, each worth one experience point; the attack rate (seconds between
// swings) stops falling at its fastest.
constexpr float kDamageStep = 1;
constexpr float kAttackRateStep = 0.05f;
constexpr float kFastestAttackRate = 0.4f;
constexpr float kExperiencePerUpgrade = 1;
// The wave: at most this many enemies, scattered over a disc of this diameter around the
// spawn point, standing below the ground until they rise.
constexpr int kMaxWaveSize = 100;
constexpr float kWaveScatterDiameter = 20;
constexpr float kWaveDepth = -1.5f;

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void GameManager::Awake() {
    instance = this;
}

void GameManager::Start() {
    if (CameraBrain* brain = sceneObject().scene().FindObjectOfType<CameraBrain>())
        brain->defaultBlend.time = kCameraBlendSeconds;
    level = SaveLoadManager::GetGameLevel();
    StartSequence(*this, TapToStartCameraActivate());
    // The data manager runs its own first-frame set-up on demand, so this load is safe
    // whichever first frame comes first.
    if (DataPersistanceManager* data = DataPersistanceManager::Instance())
        data->LoadGame();
    else
        Log::Error("GameManager: no data persistance manager in the scene; game data not loaded");
}

Sequence GameManager::TapToStartCameraActivate() {
    co_await WaitSeconds(kTapToStartCameraDelay);
    SetActive(toptoStartCamera, true);
}

std::string GameManager::FormatCountdown(float seconds) {
    // A frame longer than the last tenth of a second can leave the countdown below zero;
    // it reads 0:00 rather than a negative time.
    if (!(seconds > 0)) seconds = 0;
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.f)));
    return fmt::format("{}:{:02}", minutes, secs);
}

void GameManager::DisplayTime(float timeToDisplay) {
    if (timeText) timeText->text = FormatCountdown(timeToDisplay);
    if (!lootPhaseStarted && timeSlider) {
        timeSlider->SetMaxValue(lootTime);
        timeSlider->SetValue(lootTime);
    }
}

void GameManager::LevelStart() {
    SetActive(toptoStartCamera, false);
    if (CustomUIManager* ui = CustomUIManager::instance.get()) SetActive(ui->ingameUIObjects, true);
    SetActive(cmTaptoStartCamera, false);
    if (inGameCamera) inGameCamera->sceneObject().SetActive(true);

    if (tutorialBehaviour) tutorialBehaviour->Check();

    if (Camera* cam = Camera::main()) {
        const int playerLayer = LayerMask::NameToLayer("Player");
        if (playerLayer >= 0)
            cam->cullingMask |= 1u << playerLayer;
        else
            Log::Warning("GameManager: no layer named Player to show");
    }

    lootPhaseStarted = true;
    lootTimeCurrent = lootTime;
    if (timeSlider) timeSlider->SetMaxValue(lootTime);

    if (EvolveManager* evolve = EvolveManager::instance.get()) {
        defMeleeWeapon = evolve->currentWeapon;
        defExp = evolve->currentExperience;
        defLevel = evolve->level;
        if (evolve->evolveSlider) {
            minSliderValue = evolve->evolveSlider->minValue();
            maxSliderValue = evolve->evolveSlider->maxValue();
            currentSliderValue = evolve->evolveSlider->value();
        }
    } else {
        Log::Error("GameManager: no evolve manager; the evolution snapshot is not taken");
    }

    for (const Boxes& set : unlockableBoxes) {
        if (set.unlockedLevel > level) continue;
        for (const Ref<SceneObject>& box : set.levelBoxObjects) {
            if (!box) continue;
            box->SetActive(true);
            boxList.push_back(box);
        }
    }
}

void GameManager::Update() {
    DisplayTime(lootTime);

    // The win check comes before the countdown: the earliest win is the frame after the spawn.
    // Only a living character wins: a wave emptied after its death (a bullet still in flight)
    // leaves the attempt lost.
    CharController* character = CharController::charController.get();
    const bool characterAlive = character && !character->isDead;
    if (levelStarted && enemyList.empty() && !levelCompleted && characterAlive && waveFormed_) {
        levelCompleted = true;
        if (character->inGameUI)
            character->inGameUI->CallLevelComplete();
        else
            Log::Error("GameManager: level won but there is no level UI to hand it to");
    }

    if (lootTimeCurrent > kLootPhaseEndsBelow && lootPhaseStarted) {
        lootTimeCurrent -= Time::deltaTime();
        if (timeSlider) timeSlider->SetValue(lootTimeCurrent);
        DisplayTime(lootTimeCurrent);
        Animator* warning = timeSlider ? timeSlider->GetComponent<Animator>() : nullptr;
        if (lootTimeCurrent < lootTime * kWarningPercent / 100) {
            if (warning) warning->SetBool("Start", true);
            if (timeSliderImage) timeSliderImage->color = kWarningColor;
        } else if (warning) {
            warning->SetBool("Start", false);
        }
    } else if (!levelStarted && lootPhaseStarted) {
        // The sequence's first part clears the character's targets before the wave refills them.
        StartSequence(*this, LootPhaseDone());
        SpawnEnemys();
        levelStarted = true;
    }

    if (enmeySlider) {
        enmeySlider->SetValue(static_cast<float>(enemyList.size()));
        enmeySlider->SetMaxValue(static_cast<float>(enemyCount));
    }
    if (enemyText) enemyText->text = fmt::format("{}/{}", enemyList.size(), enemyCount);

    if (Input::GetKeyDown(Key::Z)) ResetIncrementals();
}

Sequence GameManager::LootPhaseDone() {
    if (levelStarted) co_return;

    SetActive(toptoStartCamera, false);
    SetActive(combatCam, true);
    lootPhaseDone = true;

    if (EvolveManager* evolve = EvolveManager::instance.get())
        if (evolve->evolveSlider)
            if (Transform* bar = evolve->evolveSlider->transform().parent())
                bar->sceneObject().SetActive(false);

    if (CharController* character = CharController::charController.get())
        character->targets.clear();

    if (timeSlider) timeSlider->sceneObject().SetActive(false);

    if (inGameCamera) {
        vec3 offset = inGameCamera->followOffset;
        offset.x =
            MoveTowards(offset.x, kCombatCameraOffsetX, kCombatCameraSpeed * Time::deltaTime());
        inGameCamera->followOffset = offset;
    }

    if (CustomUIManager* ui = CustomUIManager::instance.get()) SetActive(ui->timeisUpPanel, true);

    for (const Ref<SceneObject>& box : boxList) {
        if (!box) continue;
        Transform& t = box->transform();
        Ref<SceneObject> sinking = box;
        Tween::MoveY(t, t.position().y - kBoxSinkDepth, kBoxSinkSeconds).OnComplete([sinking] {
            Destroy(sinking);
        });
    }

    co_await WaitSeconds(kCombatPanelsDelay);

    if (surviveText)
        if (Animator* banner = surviveText->GetComponent<Animator>()) banner->SetTrigger("Trigger");
    if (CustomUIManager* ui = CustomUIManager::instance.get()) {
        SetActive(ui->timeisUpPanel, false);
        SetActive(ui->combatPanel, true);
        SetActive(ui->lootPhasePanel, false);
    }

    if (EvolveManager* evolve = EvolveManager::instance.get()) {
        std::vector<Ref<Gun>> sorted = evolve->tempGuns;
        auto power = [](const Ref<Gun>& g) {
            return g ? g->power : -std::numeric_limits<float>::infinity();
        };
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const Ref<Gun>& a, const Ref<Gun>& b) { return power(a) < power(b); });
        evolve->tempGuns = std::move(sorted);
        evolve->ChangeTempGun();
    }
}

void GameManager::LevelDone() {
    // The steps are undone once per level: a second press of the control that runs this
    // (retry pressed again during the reload) would lower the damage below what was bought.
    if (levelDoneRun_) {
        Log::Info("GameManager: the level's temporary steps are already undone");
        return;
    }
    EvolveManager* evolve = EvolveManager::instance.get();
    CharController* character = CharController::charController.get();
    if (!evolve || !character) {
        Log::Error("GameManager: LevelDone needs the evolve manager and the character");
        return;
    }
    levelDoneRun_ = true;
    if (evolve->evolveSlider) {
        evolve->evolveSlider->SetMaxValue(maxSliderValue);
        evolve->evolveSlider->SetMinValue(minSliderValue);
    }
    evolve->evolveSliderTargetValue = currentSliderValue;
    if (evolve->evolveSlider) evolve->evolveSlider->SetValue(currentSliderValue);
    evolve->level = defLevel;

    for (int i = 0; i < tempFirePowerIncremental; ++i) character->meleeDamage -= kDamageStep;
    for (int i = 0; i < tempFireRateIncremental; ++i) character->attackRate += kAttackRateStep;

    evolve->currentExperience =
        defExp - kExperiencePerUpgrade *
                     static_cast<float>(tempFirePowerIncremental + tempFireRateIncremental);
    evolve->ChangeMelee(defMeleeWeapon.get());
}

void GameManager::LoadData(const gameData& data) {
    lootTime = static_cast<float>(data.lootTime);
}

void GameManager::SaveData(gameData& data) {
    // Within the range the file can hold, so the conversion to int stays defined.
    data.lootTime =
        static_cast<int>(std::clamp(lootTime, 0.f, static_cast<float>(StoredRanges::kMaxLootTime)));
}

// ---- in-run upgrade steps ----

void GameManager::FireRateIncremental(bool temp) {
    CharController* character = CharController::charController.get();
    if (!character) {
        Log::Error("GameManager: no character for the fire-rate step");
        return;
    }
    if (character->attackRate <= kFastestAttackRate) return;
    if (temp) tempFireRateIncremental += 1;
    character->attackRate -= kAttackRateStep;
    if (EvolveManager* evolve = EvolveManager::instance.get())
        evolve->GetExp(kExperiencePerUpgrade, true);
}

void GameManager::DamageIncremental(bool temp) {
    CharController* character = CharController::charController.get();
    if (!character) {
        Log::Error("GameManager: no character for the damage step");
        return;
    }
    if (temp) tempFirePowerIncremental += 1;
    character->meleeDamage += kDamageStep;
    if (EvolveManager* evolve = EvolveManager::instance.get())
        evolve->GetExp(kExperiencePerUpgrade, true);
}

void GameManager::IncomeIncremental() {
    // The loot phase stops growing at its longest; a step beyond is paid and changes nothing.
    lootTime = std::min(lootTime + 1, static_cast<float>(StoredRanges::kMaxLootTime));
    if (timeText) timeText->text = FormatCountdown(lootTime);
}

void GameManager::ResetIncrementals() {
    if (DataPersistanceManager* data = DataPersistanceManager::Instance())
        data->DeleteGame();
    else
        Log::Error("GameManager: no data persistance manager; nothing to delete");
}

// ---- the wave ----

Transform* GameManager::GetClosestEnemySpawnpoint(const std::vector<Ref<Transform>>& enemies) {
    // Despite its name this picks the candidate farthest from the level controller.
    const vec3 reference = transform().position();
    float best = 0;
    Transform* chosen = nullptr;
    for (const Ref<Transform>& candidate : enemies) {
        if (!candidate) continue;
        const float d = Distance(candidate->position(), reference);
        if (d > best) {
            best = d;
            chosen = candidate.get();
            Log::Info("{} {}", d, candidate->name());
        }
    }
    return chosen;
}

void GameManager::SpawnEnemys() {
    Transform* spawnPoint = GetClosestEnemySpawnpoint(enemySpawnPoints);

    const size_t levelIndex = level > 0 ? static_cast<size_t>(level) : 0;
    if (enemyCountByLevel.size() < levelIndex || level < 1) {
        enemyCount = kMaxWaveSize;
    } else {
        const int v = enemyCountByLevel[levelIndex - 1];
        enemyCount = v > kMaxWaveSize ? kMaxWaveSize : v;
    }
    if (enemyCount < 1) return;

    vec3 centre = transform().position();
    if (spawnPoint) {
        centre = spawnPoint->position();
    } else {
        // A wave with nowhere to stand would leave the level unwinnable: use the first
        // candidate, or the controller itself, and say so.
        auto first = std::find_if(enemySpawnPoints.begin(), enemySpawnPoints.end(),
                                  [](const Ref<Transform>& t) { return static_cast<bool>(t); });
        if (first != enemySpawnPoints.end()) centre = (*first)->position();
        Log::Error(
            "GameManager: no spawn point stands away from the level controller; the wave "
            "spawns around {}",
            first != enemySpawnPoints.end() ? (*first)->name() : sceneObject().name);
    }

    CharController* character = CharController::charController.get();
    if (!character) Log::Error("GameManager: no character to give the wave as targets");

    for (int i = 0; i < enemyCount; ++i) {
        const vec2 offset = Random::insideUnitCircle();
        const vec3 position(centre.x + offset.x * kWaveScatterDiameter * 0.5f, kWaveDepth,
                            centre.z + offset.y * kWaveScatterDiameter * 0.5f);
        SceneObject* enemy = InstantiateKeepingRotation(enemyTemplate, position);
        if (!enemy) {
            if (enemyList.empty()) {
                // An authoring error: the empty list would read as a win on the next frame.
                waveFormed_ = false;
                Log::Error(
                    "GameManager: the enemy template made no enemy; the wave of {} cannot be "
                    "formed and the attempt ends unplayed",
                    enemyCount);
                if (character && character->inGameUI) character->inGameUI->CallLevelNotPlayed();
            } else {
                Log::Error("GameManager: the enemy template failed after {} of {} enemies",
                           enemyList.size(), enemyCount);
            }
            return;
        }
        if (i == 0) {
            if (character) character->target = &enemy->transform();
            Log::Info("first enemy: {}", enemy->name);
        }
        if (character) character->targets.push_back(&enemy->transform());
        enemyList.push_back(enemy);
    }
}

vec3 GameManager::RandomPointOnCircleEdge(float radius) {
    vec2 p = Random::insideUnitCircle();
    const float length = glm::length(p);
    p = length > 0.00001f ? p / length : vec2(0);
    return vec3(p.x * radius, 0, p.y * radius);
}
