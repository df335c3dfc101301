#pragma once
// A small level scene for the level-flow tests: the level controller with its bars and labels,
// the UI registry with its panels, a character, the weapon evolution with three weapons, the
// data manager, the cameras, the guide line, the wallet and the level UI. Built by a scene
// builder, so a reload rebuilds it and refills the rig's references.
#include "economy/currency/currencies_handler.h"
#include "level/custom_ui_manager.h"
#include "level/game_manager.h"
#include "level/incremental_button.h"
#include "level/tutorial_behaviour.h"
#include "persistence/data_persistance_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/line_renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/char_controller.h"
#include "support/test_world.h"
#include "ui/audio_manager.h"
#include "ui/in_game_ui.h"
#include "weapons/evolve_manager.h"

#include <string>
#include <utility>
#include <vector>

namespace level_tests {

struct RigOptions {
    /// Spawn point candidates, world positions (the level controller stands at the origin).
    std::vector<platform::vec3> spawnPoints{{30, 0, 0}};
    std::vector<int> enemyCountByLevel{4};
    /// One box set of two boxes per entry, unlocked at that level.
    std::vector<int> boxSetLevels;
    /// The level UI's box sets, by unlock level (an unlock panel entry each).
    std::vector<int> uiUnlockLevels;
    int levelCountOfGame = 3;
    int levelEndPrizeMoney = 10;
    int maxLevelPrizeIconCount = 5;
    int64_t startCoins = 0;
    /// Thresholds and weapons of the evolution (one weapon per threshold).
    std::vector<float> thresholds{3, 7, 12};
};

struct LevelRig {
    RigOptions options;
    int builds = 0;

    platform::Ref<GameManager> game;
    platform::Ref<CustomUIManager> ui;
    platform::Ref<EvolveManager> evolve;
    platform::Ref<CharController> character;
    platform::Ref<InGameUI> inGameUI;
    platform::Ref<DataPersistanceManager> data;
    platform::Ref<TutorialBehaviour> tutorial;
    platform::Ref<CurrenciesHandler> wallet;
    platform::Ref<AudioManager> audio;

    platform::Ref<platform::Camera> camera;
    platform::Ref<platform::CameraBrain> brain;
    platform::Ref<platform::VirtualCamera> inGameCamera;
    platform::Ref<platform::SceneObject> tapToStartRig, combatRig, tapToStartVcam;

    platform::Ref<platform::Slider> timeSlider, enemySlider, evolveSlider;
    platform::Ref<platform::TextLabel> timeText, enemyText;
    platform::Ref<platform::Image> timeSliderImage;
    platform::Ref<platform::Animator> timeSliderAnim, surviveAnim, characterAnim;

    platform::Ref<platform::SceneObject> combatPanel, lootPhasePanel, timeisUpPanel,
        ingameUIObjects, unlockPanel;
    platform::Ref<platform::Image> unlockPanelIcon;

    std::vector<platform::Ref<platform::SceneObject>> weapons;
    std::vector<std::vector<platform::Ref<platform::SceneObject>>> boxSets;
    std::vector<platform::Sprite> boxIcons;
    platform::Ref<platform::LineRenderer> line;
    /// The three upgrade buttons: fire rate, melee damage, income (20 % price growth).
    std::vector<platform::Ref<IncrementalButton>> buttons;

    platform::Ref<platform::SceneObject> tapToStartPanel, levelCompletePanel, levelFailPanel,
        confetti, pauseButton, levelIndicator;
    platform::Ref<platform::Transform> happyEmojis, sadEmojis;
    platform::Ref<platform::TextLabel> levelText, prizeText;
    platform::Ref<platform::Animator> transition;
    platform::Ref<platform::Slider> progress, volume;
    platform::Ref<platform::CanvasScaler> scaler;
    /// Where the wallet's flying icons fly (each active child is one icon in flight).
    platform::Ref<platform::RectTransform> iconLayer;

    /// Fills the scene (dormant objects; the engine wakes them).
    void Build(platform::Scene& scene);
};

/// An animator controller with one empty state and the given parameters.
platform::AnimatorControllerPtr Controller(
    std::vector<std::pair<std::string, platform::AnimatorParameterType>> parameters);

/// Registers the rig's scene under build indices 1..levelCountOfGame and loads `buildIndex`;
/// the test is declared to log the new game's error (the folder holds no game data).
void LoadRig(testing_support::TestWorld& world, LevelRig& rig, int buildIndex = 1);

/// Runs frames until `seconds` of game time have passed at the current time scale.
void StepGameSeconds(testing_support::TestWorld& world, float seconds);

}  // namespace level_tests
