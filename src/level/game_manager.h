#pragma once
// The level controller: one per level scene. Runs the waiting, loot and combat phases, spawns
// the wave and hands the outcome to the level UI.
#include "level/boxes.h"
#include "persistence/i_data_persistance.h"
#include "platform/core.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Slider;
class TextLabel;
class Image;
class Material;
class VirtualCamera;
}  // namespace platform

class TutorialBehaviour;

class GameManager : public platform::Behaviour, public IDataPersistance {
public:
    /// The one level controller, set when it is created.
    static inline platform::Ref<GameManager> instance;

    platform::Ref<platform::Slider> timeSlider;
    platform::Ref<platform::Slider> enmeySlider;
    platform::Ref<platform::TextLabel> timeText;
    platform::Ref<platform::Image> timeSliderImage;
    platform::Ref<platform::TextLabel> enemyText;
    float lootTime = 0;
    float lootTimeCurrent = 0;
    platform::Ref<platform::SceneObject> enemyGroup;
    std::vector<platform::Ref<platform::SceneObject>> enemyList;
    std::vector<platform::Ref<platform::SceneObject>> boxList;
    std::shared_ptr<platform::Material> lockedBox;
    platform::Ref<platform::SceneObject> defMeleeWeapon;
    float defExp = 0;
    int defLevel = 0;
    int tempFireRateIncremental = 0;
    int tempFirePowerIncremental = 0;
    bool levelStarted = false;
    bool levelCompleted = false;
    float minSliderValue = 0;
    float maxSliderValue = 0;
    float currentSliderValue = 0;
    bool lootPhaseStarted = false;
    int64_t incomeCount = 0;
    int level = 0;
    platform::Prefab enemyTemplate;
    platform::Ref<platform::Transform> enemySpawnArea;
    platform::Ref<platform::TextLabel> lootTimerText;
    platform::Ref<platform::Slider> lootTimerSlider;
    platform::Ref<platform::SceneObject> surviveText;
    std::vector<Boxes> unlockableBoxes;
    std::vector<int> enemyCountByLevel;
    std::vector<platform::Ref<platform::Transform>> enemySpawnPoints;
    bool firstSpawn = false;
    int enemyCount = 25;
    int defCount = 0;
    platform::Ref<platform::SceneObject> toptoStartCamera;
    platform::Ref<platform::SceneObject> combatCam;
    platform::Ref<platform::SceneObject> cmTaptoStartCamera;
    platform::Ref<platform::VirtualCamera> inGameCamera;
    platform::Ref<TutorialBehaviour> tutorialBehaviour;
    bool lootPhaseDone = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Tap to start: starts the loot phase (bound to the tap-to-start control).
    void LevelStart();
    /// Writes the evolution snapshot back and undoes the level's temporary upgrades, once per
    /// level: later calls do nothing.
    void LevelDone();

    // The in-run upgrade steps.
    void FireRateIncremental(bool temp);
    void DamageIncremental(bool temp);
    void IncomeIncremental();
    /// Deletes the game-data file; values in memory stay.
    void ResetIncrementals();

    void LoadData(const gameData& data) override;
    void SaveData(gameData& data) override;

    // The wave spawner (public for tests; the level calls them itself).
    void SpawnEnemys();
    platform::Transform* GetClosestEnemySpawnpoint(
        const std::vector<platform::Ref<platform::Transform>>& enemies);
    platform::vec3 RandomPointOnCircleEdge(float radius);

private:
    /// "{minutes}:{seconds:00}" of a countdown time.
    static std::string FormatCountdown(float seconds);
    void DisplayTime(float timeToDisplay);
    platform::Sequence TapToStartCameraActivate();
    platform::Sequence LootPhaseDone();

    bool levelDoneRun_ = false;
    /// False once a wave could not be formed at all: such a level is never won.
    bool waveFormed_ = true;
};
