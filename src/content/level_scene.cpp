/*
 * Builds a whole level in one pass: the world objects come first, then the HUD, then the
 * controllers, and last the button bindings. The parts structs that the builders return carry
 * references from one step to the next, and most of the wiring is copying those references into
 * public fields of the controllers. The order therefore matters: the cameras need the hero, the
 * card screens are built inside the HUD's callback, and a handler can be bound only once its
 * controller exists. The prefabs are lambdas that build their object in whichever scene they are
 * given.
 */
#include "content/level_scene.h"

#include "content/anim_kit.h"
#include "content/arena.h"
#include "content/arena_layout.h"
#include "content/aspect_layout.h"
#include "content/bind.h"
#include "content/cameras.h"
#include "content/cards/card_animations.h"
#include "content/cards/card_screens.h"
#include "content/character.h"
#include "content/effects.h"
#include "content/enemy_prefab.h"
#include "content/game.h"
#include "content/hud.h"
#include "content/layers.h"
#include "content/level_progress_bar.h"
#include "content/look.h"
#include "content/loot_boxes.h"
#include "content/pickups.h"
#include "content/shell/back_key.h"
#include "content/shell/guide_line.h"
#include "content/shell/save_notice_view.h"
#include "content/shell/settings_panel.h"
#include "content/shell/sound_list.h"
#include "content/tuning.h"
#include "content/ui_camera_fitter.h"
#include "economy/currency/currencies_handler.h"
#include "level/custom_ui_manager.h"
#include "level/game_manager.h"
#include "level/incremental_button.h"
#include "level/tutorial_behaviour.h"
#include "persistence/data_persistance_manager.h"
#include "platform/animation/animation_curve.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"
#include "player/always_face_camera.h"
#include "player/char_controller.h"
#include "ui/audio_manager.h"
#include "ui/in_game_ui.h"
#include "ui/pop_up_manager.h"
#include "weapons/evolve_manager.h"
#include "weapons/gun_list_object.h"

using namespace platform;

namespace content {

namespace {

/// One roster entry: the gun's icon on a tile that shows whether the gun is in the hand.
Prefab GunRowPrefab() {
    // All references the row keeps point at objects made in the same run of the lambda, so rows
    // built from this prefab never share an icon or a count label.
    return Prefab("GunListObject", [](Scene& s) -> SceneObject& {
        const Sprites& sp = GameSprites();
        SceneObject& o = s.CreateUIObject("GunListObject");
        o.rectTransform()->SetSizeDelta(vec2(330));
        Image& tile = o.AddComponent<Image>();
        tile.sprite = sp.rosterPassive;
        // The tile and the icon take no part in raycasts, so they let touches through to whatever
        // lies beneath the roster.
        tile.raycastTarget = false;
        GunListObject& row = o.AddComponent<GunListObject>();
        Image& icon = CreateUIImage(s, "Icon", o.transform(), vec2(240), Sprite(), Color::White());
        icon.raycastTarget = false;
        icon.preserveAspect = true;
        icon.rectTransform()->SetAnchoredPosition(vec2(0, 30));
        TextLabel& count = CreateUIText(s, "BulletCount", o.transform(), vec2(300, 120), "0", 100);
        count.rectTransform()->SetAnchoredPosition(vec2(0, -115));
        row.icon = &icon;
        // The field is called button but receives the tile's Image. The row also gets both tile
        // sprites, and the tile starts on the passive one.
        row.button = &tile;
        row.bulletCountText = &count;
        row.active = sp.rosterActive;
        row.passive = sp.rosterPassive;
        return o;
    });
}

/// The floating text of the pop-up manager: a label facing the camera that shrinks away on
/// "PopUpClose".
Prefab PopUpPrefab() {
    return Prefab("PopUp", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateUIObject("PopUp");
        o.rectTransform()->SetSizeDelta(vec2(400, 140));
        // The label is laid out in canvas units and then shrunk: 400 by 140 at a scale of 0.01 is
        // 4 by 1.4 world units, as long as no parent scales it.
        o.rectTransform()->SetLocalScale(vec3(0.01f));
        o.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
        o.AddComponent<AlwaysFaceCamera>();
        o.AddComponent<Animator>(cards::PopUpController());
        TextLabel& text = CreateUIText(s, "Text", o.transform(), vec2(400, 140), "", 100);
        text.outlineColor = palette::kUiDark;
        return o;
    });
}

// Sets up the wallet with one Currency entry for each counter on the HUD. It stores pointers to
// the canvas, the labels and both cameras, so the HUD and the cameras have to be built before it
// runs.
void BuildWallet(Scene& s, const Hud& hud, const CameraParts& cams) {
    const Sprites& sp = GameSprites();
    SceneObject& o = s.CreateObject("CurrenciesHandler");
    CurrenciesHandler& wallet = o.AddComponent<CurrenciesHandler>();
    wallet.floatingIcon = pickups::FloatingIcon();
    wallet.floatingIconLayer = hud.flyingIcons;
    wallet.cam = cams.main;
    wallet.canvasCam = cams.ui;
    wallet.canvas = hud.canvas;
    // Out-back: past the target and back; in-sine: slow start, full speed at the end.
    wallet.outBack = AnimationCurve(
        {Keyframe(0, 0, 0, 2.7f), Keyframe(0.7f, 1.12f, 0, 0), Keyframe(1, 1, -0.4f, 0)});
    // 1.5708 is π/2, the slope of 1 - cos(πt/2) at t = 1. With a flat start and this steep end,
    // two keys are enough to follow the sine ease.
    wallet.inSine = AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 1.5708f, 0)});
    // This table and the names below are indexed by the integer value of CurrencyTypes, not by the
    // counter's position. Their order has to match the enum, and a new currency needs an entry in
    // both.
    const Sprite icons[4] = {sp.coin, sp.gem, sp.diamond, sp.cube};
    const char* names[4] = {"Coins", "Gems", "Diamonds", "Cubes"};
    for (size_t i = 0; i < hud.counters.size(); ++i) {
        const CounterWidgets& w = hud.counters[i];
        CurrenciesHandler::Currency c;
        c.type = w.type;
        c.name = names[static_cast<int>(w.type)];
        c.iconScale = vec3(w.type == CurrencyTypes::Coins ? 1.f : 0.8f);
        c.amountText = w.label;
        c.anim = w.pop;
        c.icon = icons[static_cast<int>(w.type)];
        c.template3D = pickups::Coin3D(w.type);
        c.iconTarget = w.icon;
        wallet.currencies.push_back(std::move(c));
    }

    UICameraFitter& fitter = o.AddComponent<UICameraFitter>();
    fitter.uiCamera = cams.ui;
    fitter.canvas = hud.canvas;
    // Fit is called by hand once the camera and the canvas are set, so the fitting is already done
    // during the build.
    fitter.Fit();
}

/// The screens on every canvas shape: the reference resolution follows the window's shape, and
/// the screens laid out 3000 units wide shrink to fit a narrower canvas.
void FitScreensToShape(Canvas& canvas) {
    SceneObject& o = canvas.sceneObject();
    // The scaler is looked up, not created, so the canvas object has to carry its CanvasScaler
    // before this point.
    o.AddComponent<ReferenceByAspect>().scaler = o.GetComponent<CanvasScaler>();
    // The paths are relative to the canvas and must match the object names given by the screen
    // builders; renaming a panel there means changing its path here.
    for (const char* path :
         {"Safe Area", "TapToStartPanel/Safe Area", "UnlockPanel", "LevelCompletePanel",
          "LevelFailPanel", "CardsAndStats/Safe Area", "CardOverlays", "PausePanel"}) {
        Transform* panel = canvas.transform().Find(path);
        // A panel that is not found and a panel without a RectTransform both end as null here.
        // Either is logged and skipped, and the remaining screens are still fitted.
        RectTransform* rt = panel ? panel->sceneObject().rectTransform() : nullptr;
        if (rt)
            FitToDesignWidth(*rt);
        else
            Log::Error("level scene: no screen '{}' to fit to the canvas", path);
    }
}

// Attaches an IncrementalButton to each upgrade widget. The arrays below run parallel to
// hud.upgrades, so the HUD must list its widgets as fire rate, melee damage, income, and no more
// than these three.
void WireUpgrades(const Hud& hud) {
    // Static, so one controller is made on the first call and shared by the three buttons and by
    // later level scenes.
    static const AnimatorControllerPtr pop = anim::Pop("UpgradePop", "pop", "", 1.12f, 0.2f);
    const ButtonType types[3] = {ButtonType::fireRate, ButtonType::meleeDamage, ButtonType::Income};
    const float growth[3] = {tuning::upgrades::kFireRateCostIncrease,
                             tuning::upgrades::kMeleeDamageCostIncrease,
                             tuning::upgrades::kIncomeCostIncrease};
    const Sprites& sp = GameSprites();
    for (size_t i = 0; i < hud.upgrades.size(); ++i) {
        const UpgradeWidgets& w = hud.upgrades[i];
        SceneObject& o = w.button->sceneObject();
        IncrementalButton& b = o.AddComponent<IncrementalButton>();
        b.buttonType = types[i];
        b.costIncreaseRate = growth[i];
        b.levelText = w.levelText;
        b.costText = w.costText;
        b.buttonImage = w.image;
        b.disable = sp.upgradeDisabled;
        b.avaliable = sp.upgradeAvailable;
        b.fx = effects::UpgradeSparkle();
        b.coverImage = w.cover;
        o.AddComponent<Animator>(pop);
        // The purchase is bound ahead of the label refresh, since labels filled first would still
        // show the old level and cost.
        Bind(w.button->onClick, b, &IncrementalButton::IncreaseAll);
        // The labels follow each purchase.
        Bind(w.button->onClick, b, &IncrementalButton::FillData);
    }
}

}  // namespace

void BuildLevelScene(Scene& s) {
    // The layers and the collision matrix are set before any object is created, so the colliders
    // built below start out under the right rules.
    DefineLayersAndTags();
    ConfigureCollisionMatrix();

    ArenaParts arena = BuildArena(s);
    CharacterParts character = BuildCharacter(s, layout::kCharacterStart);
    CharController& hero = *character.controller;
    // The cameras take the hero's transform, which is why the character is built before them.
    CameraParts cams = BuildCameras(s, hero.transform());
    SceneObject& boxRoot = s.CreateObject("LootBoxes");
    // The sets for all unlock levels are built here, whatever level is being played; the boxes
    // themselves start inactive.
    std::vector<Boxes> sets = BuildBoxSets(s, boxRoot.transform());
    // Declared outside the callback because the back key needs these buttons after BuildHud has
    // returned.
    cards::CardScreens cardScreens;
    // The callback runs while BuildHud is still working, when hud is not yet initialised. It must
    // therefore read the parameter h and not hud, and BuildHud has to fill the card button slot
    // and the shop header before calling it.
    Hud hud = BuildHud(s, [&](Transform& canvas, Hud& h) {
        cards::CardScreensConfig config;
        config.openButtonParent = h.cardsButtonSlot;
        config.header = h.shopHeader;
        config.cardCurrency = CurrencyTypes::Coins;
        config.packAmount1 = tuning::cards::kSmallPackCards;
        config.packPrice1 = tuning::cards::kSmallPackPrice;
        config.packAmount2 = tuning::cards::kBigPackCards;
        config.packPrice2 = tuning::cards::kBigPackPrice;
        config.arenaScene = kTapCombatSceneIndex;
        cardScreens = cards::BuildCardScreens(s, canvas, config);
    });

    // ---- the level controller ----
    SceneObject& controllerObject = s.CreateObject("GameManager");
    controllerObject.transform().SetPosition(layout::kLevelController);
    // Fields are filled after AddComponent returns, so the component cannot rely on them while it
    // is being added. The same goes for the other controllers here.
    GameManager& game = controllerObject.AddComponent<GameManager>();
    game.timeSlider = hud.countdown;
    game.enmeySlider = hud.wave;
    game.timeText = hud.countdownText;
    game.timeSliderImage = hud.countdownFill;
    game.enemyText = hud.waveText;
    game.lockedBox = GameMaterials().lockedBox;
    game.incomeCount = tuning::level::kIncomeCount;
    game.enemyTemplate = EnemyPrefab();
    // front() requires at least one spawn point in the arena. The same point also comes first in
    // enemySpawnPoints below.
    game.enemySpawnArea = arena.spawnPoints.front();
    game.surviveText = hud.surviveBanner;
    // The manager and, further down, the UI each receive a copy of this list, but the entries
    // refer to the same box objects, so a box switched on through one is on for both.
    game.unlockableBoxes = sets;
    game.enemyCountByLevel.assign(tuning::level::kEnemyCountByLevel.begin(),
                                  tuning::level::kEnemyCountByLevel.end());
    for (Transform* p : arena.spawnPoints) game.enemySpawnPoints.emplace_back(p);
    game.toptoStartCamera = cams.tapToStartRig;
    game.combatCam = cams.combatRig;
    game.cmTaptoStartCamera = cams.intro;
    game.inGameCamera = cams.play;

    // ---- the guide line of the first level ----
    game.tutorialBehaviour = &shell::BuildGuideLine(s, hero.sceneObject());

    // ---- the screen ----
    InGameUI& ui = hud.canvas->sceneObject().AddComponent<InGameUI>();
    ui.levelCountOfGame = kLastLevelSceneIndex;
    ui.levelEndPrizeMoney = tuning::level::kLevelEndPrizeMoney;
    ui.maxLevelPrizeIconCount = tuning::level::kMaxLevelPrizeIconCount;
    ui.levelIndicator = hud.levelIndicator;
    ui.levelText = hud.levelText;
    ui.tapToStartPanel = hud.tapToStartPanel;
    ui.pauseButton = hud.pauseButton;
    ui.levelCompletePanel = hud.completePanel;
    ui.confettiRain = hud.confetti;
    ui.happyEmojisHolder = hud.happyEmojis;
    ui.prizeMoneyText = hud.prizeText;
    ui.prizeIconLayer = hud.prizeIcons;
    ui.levelFailPanel = hud.failPanel;
    ui.sadEmojisHolder = hud.sadEmojis;
    ui.transitionCircleAnim = hud.transition;
    ui.progressSlider = hud.progress;
    ui.unlockableBoxes = sets;
    const shell::SettingsPanel settings = shell::BuildSettingsPanel(s, hud.canvas->transform());
    // The result of GetComponent is dereferenced, so the pause button object must carry a Button.
    // The back key receives the same component below.
    shell::WireSettings(ui, settings, *hud.pauseButton->GetComponent<Button>());
    // The back key collects buttons from the card screens, the settings panel and the HUD, so it
    // can be wired only after all three are built.
    shell::BackKey& back = s.CreateObject("BackKey").AddComponent<shell::BackKey>();
    back.cardPanelClose = cardScreens.cardPanelClose;
    back.cardScreensClose = cardScreens.closeButton;
    back.resume = settings.resume;
    back.pause = hud.pauseButton->GetComponent<Button>();
    // InGameUI holds this slider too. While a GameManager exists, LevelProgressBar sets its value
    // on each Update, so a value written from elsewhere does not last.
    hud.canvas->sceneObject().AddComponent<LevelProgressBar>().bar = hud.progress;
    shell::BuildSaveNotice(s, hud.canvas->transform());

    SceneObject& uiManagerObject = s.CreateObject("CustomUIManager");
    CustomUIManager& panels = uiManagerObject.AddComponent<CustomUIManager>();
    panels.evolveSlider = hud.evolution;
    panels.combatPanel = hud.combatPanel;
    panels.lootPhasePanel = hud.lootPanel;
    panels.timeisUpPanel = hud.timeIsUp;
    panels.ingameUIObjects = hud.ingame;
    panels.unlockPanel = hud.unlockPanel;
    panels.unlockPanelIcon = hud.unlockIcon;
    panels.gunListObject = GunRowPrefab();
    panels.gunList = hud.gunList;

    // The character was built before the HUD existed, so its links to the joystick and the UI are
    // filled in afterwards.
    hero.joyStick = hud.joystick;
    hero.inGameUI = &ui;
    // The same evolution slider is also held by CustomUIManager, so both can change it.
    character.evolve->evolveSlider = hud.evolution;

    // ---- services of the level ----
    BuildWallet(s, hud, cams);
    s.CreateObject("DataPersistanceManager").AddComponent<DataPersistanceManager>().fileName =
        kGameDataFileName;
    shell::BuildAudioManager(s);
    SceneObject& popUps = s.CreateObject("PopUpManager");
    popUps.AddComponent<PopUpManager>().damagePopup = PopUpPrefab();

    // ---- bindings ----
    Bind(hud.tapToStart->onClick, ui, &InGameUI::StartLevel);
    // One tap on the start panel runs two handlers, bound with the UI's first and the level
    // controller's second.
    Bind(hud.tapToStart->onClick, game, &GameManager::LevelStart);
    WireUpgrades(hud);
    {
        // ClosePanel needs the panel as an argument, so this handler is a lambda and not a Bind
        // call. The lambda outlives this function, so it captures Refs by value, and it tests the
        // manager before using it.
        Ref<CustomUIManager> manager(&panels);
        Ref<SceneObject> unlockPanel(hud.unlockPanel);
        hud.unlockClose->onClick.AddListener([manager, unlockPanel] {
            if (manager) manager->ClosePanel(unlockPanel.get());
        });
    }
    // Closing the unlock panel leads on to the reward panel; this is bound after the close so the
    // two follow in that order.
    Bind(hud.unlockClose->onClick, ui, &InGameUI::OpenRewardPanel);
    Bind(hud.continueButton->onClick, ui, &InGameUI::LoadNextLevel);
    // Undoing the level's temporary steps first keeps a quit during the reload from saving them.
    Bind(hud.retryButton->onClick, game, &GameManager::LevelDone);
    Bind(hud.retryButton->onClick, ui, &InGameUI::RestartLevel);

    // This stays last because the HUD, card and settings builders all add to the canvas. A screen
    // still absent at this point would be logged and left unfitted.
    FitScreensToShape(*hud.canvas);
}

}  // namespace content
