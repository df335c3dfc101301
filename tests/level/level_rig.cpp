/*
 * Builds a small but complete level in code and loads it for the tests. LoadRig registers one
 * scene builder per build index; when the engine loads such a scene, the builder replaces the
 * caller's rig with a fresh one that keeps only the options and the build count, then runs Build
 * on it. Build creates the objects, hands the earlier ones to later components through their
 * public fields, and stores references to them in the rig. The order of its sections therefore
 * matters: a reference taken before its object exists would be empty. Tests then step frames,
 * directly or through StepGameSeconds, and read results from the rig.
 */
#include "level/level_rig.h"

#include "level/layers.h"
#include "platform/audio/audio_synth.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_builder.h"

using namespace platform;

namespace level_tests {

namespace {
// The layer's name, the character's layer and the bit the main camera leaves out all come from
// this one number, so they cannot drift apart.
constexpr int kPlayerLayer = layers::kPlayer;
}

// Declares each parameter under its type and name, then adds a state with nothing to play, so an
// animator using it mainly holds parameters that tests can set and read. Names are the lookup
// keys: the upgrade tests ask for "pop" exactly as it is declared for the buttons. Each call makes
// a new controller, so no two animators in the rig share one. A type without a case in the switch
// adds no parameter.
AnimatorControllerPtr Controller(
    std::vector<std::pair<std::string, AnimatorParameterType>> parameters) {
    auto c = std::make_shared<AnimatorController>("test");
    for (auto& [name, type] : parameters) {
        switch (type) {
            case AnimatorParameterType::Bool:
                c->AddBool(name);
                break;
            case AnimatorParameterType::Trigger:
                c->AddTrigger(name);
                break;
            case AnimatorParameterType::Float:
                c->AddFloat(name);
                break;
            case AnimatorParameterType::Int:
                c->AddInt(name);
                break;
        }
    }
    c->AddState("Idle", nullptr);
    return c;
}

// Expects a rig whose lists are empty: weapons, boxSets, boxIcons and buttons are appended to and
// never cleared here, so building twice into the same rig would leave stale entries in front. The
// scene builder in LoadRig meets this by passing a fresh rig each time.
void LevelRig::Build(Scene& scene) {
    // LoadRig carries this count over to each fresh rig, so a test can tell from it that a reload
    // has happened.
    ++builds;
    using P = AnimatorParameterType;
    LayerMask::SetLayerName(kPlayerLayer, "Player");

    // ---- cameras ----
    SceneObject& camObj = scene.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    // Every layer bit is set except the player's. For a layer number of 3, for example, the bit
    // worth 8 would be cleared. The main camera thus starts out not drawing the character.
    cam.cullingMask = LayerMask::kEverything & ~(1u << kPlayerLayer);
    camera = cam;
    brain = camObj.AddComponent<CameraBrain>();
    tapToStartRig = scene.CreateObject("TapToStartRig");
    // Both camera rigs start inactive, so a test that finds one of them active knows it was
    // switched on after the build.
    tapToStartRig->SetActive(false);
    combatRig = scene.CreateObject("CombatRig");
    combatRig->SetActive(false);
    tapToStartVcam = scene.CreateObject("CM TapToStart");
    tapToStartVcam->AddComponent<VirtualCamera>();
    SceneObject& followCam = scene.CreateObject("CM InGame");
    inGameCamera = followCam.AddComponent<VirtualCamera>();
    inGameCamera->followOffset = vec3(-8, 12, 0);
    // Switched off only after its component and offset are set. Of the two virtual cameras, just
    // the tap-to-start one is active when the scene loads.
    followCam.SetActive(false);

    // ---- persistence and wallet ----
    data = scene.CreateObject("Data").AddComponent<DataPersistanceManager>();

    // ---- character ----
    SceneObject& charObj = scene.CreateObject("Character");
    charObj.SetLayer(kPlayerLayer);
    CharController& cc = charObj.AddComponent<CharController>();
    cc.attackRate = 1;
    cc.meleeDamage = 1;
    characterAnim = charObj.AddComponent<Animator>(Controller({{"isWalking", P::Bool},
                                                               {"X", P::Float},
                                                               {"Y", P::Float},
                                                               {"isMelee", P::Bool},
                                                               {"isHandgun", P::Bool},
                                                               {"LevelUp", P::Bool},
                                                               {"LevelUpTrigger", P::Trigger},
                                                               {"Win", P::Trigger},
                                                               {"TakeDamage", P::Trigger},
                                                               {"DrawGun", P::Trigger},
                                                               {"Trow", P::Trigger}}));
    cc.animator = characterAnim;
    character = cc;

    // ---- UI registry and panels ----
    Canvas& canvas = CreateUICanvas(scene, "HUD");
    Transform& hud = canvas.transform();
    // Makes a rectangle under the HUD in the given starting state and returns a reference to it.
    // Callers chain the assignment, so the rig and the component under test hold the same object.
    auto panel = [&](const char* name, bool active) {
        SceneObject& o = CreateUIRect(scene, name, hud, {100, 100}).sceneObject();
        o.SetActive(active);
        return Ref<SceneObject>(o);
    };
    CustomUIManager& reg = scene.CreateObject("UIManager").AddComponent<CustomUIManager>();
    // Of the registry's five panels only the loot phase one starts active; the others have to be
    // switched on by the game.
    combatPanel = reg.combatPanel = panel("CombatPanel", false);
    lootPhasePanel = reg.lootPhasePanel = panel("LootPhasePanel", true);
    timeisUpPanel = reg.timeisUpPanel = panel("TimeIsUpPanel", false);
    ingameUIObjects = reg.ingameUIObjects = panel("InGameUI", false);
    unlockPanel = reg.unlockPanel = panel("UnlockPanel", false);
    unlockPanelIcon = reg.unlockPanelIcon = CreateUIImage(scene, "UnlockIcon", hud, {50, 50});
    reg.gunList = CreateUIRect(scene, "GunList", hud, {400, 100});
    // A prefab here is a function that builds the object in whichever scene it is given, so this
    // line puts no row into the scene. The function captures nothing and stays valid after Build
    // returns.
    reg.gunListObject =
        Prefab("GunRow", [](Scene& s) -> SceneObject& { return s.CreateUIObject("GunRow"); });
    ui = reg;

    // ---- weapon evolution ----
    SceneObject& evolveObj = scene.CreateObject("Evolve");
    EvolveManager& em = evolveObj.AddComponent<EvolveManager>();
    SceneObject& bar = CreateUIRect(scene, "EvolveBar", hud, {600, 60}).sceneObject();
    evolveSlider = em.evolveSlider =
        CreateUISlider(scene, "EvolveSlider", bar.transform(), {600, 60});
    // Weapons and thresholds are parallel lists: entry i of weaponsByLevel belongs to entry i of
    // requireExperiencedByLevel. The default options give three weapons for 3, 7 and 12. Only the
    // first starts active, matching the current weapon set below.
    for (size_t i = 0; i < options.thresholds.size(); ++i) {
        SceneObject& weapon =
            scene.CreateObject("Weapon" + std::to_string(i), &charObj.transform());
        weapon.AddComponent<Animator>(Controller({{"TakeBuff", P::Trigger}}));
        weapon.SetActive(i == 0);
        weapons.push_back(weapon);
        em.weaponsByLevel.push_back(weapon);
    }
    em.requireExperiencedByLevel = options.thresholds;
    // Calling front on an empty list is undefined, so options without thresholds give an empty
    // reference instead.
    em.currentWeapon = weapons.empty() ? Ref<SceneObject>() : weapons.front();
    em.lerpSpeed = 100;
    em.gunPlaceHolder = scene.CreateObject("GunPlaceHolder", &charObj.transform());
    em.tempGunParent = &scene.CreateObject("TempGuns", &charObj.transform()).transform();
    evolve = em;

    // ---- guide line ----
    SceneObject& guide = scene.CreateObject("Guide");
    TutorialBehaviour& tb = guide.AddComponent<TutorialBehaviour>();
    line = guide.AddComponent<LineRenderer>();
    // The line starts on a shared material. The guide tests later expect it to hold its own
    // instance, once the texture has been scaled and scrolled.
    line->SetSharedMaterial(Material::Create("Guide", Color::White()));
    // Starts hidden, so that an enabled line in a test proves that starting the level turned it
    // on.
    line->SetEnabled(false);
    tb.lR = line;
    tb.player = charObj;
    tutorial = tb;

    // ---- level controller ----
    SceneObject& gameObj = scene.CreateObject("GameManager");
    GameManager& gm = gameObj.AddComponent<GameManager>();
    timeSlider = gm.timeSlider = CreateUISlider(scene, "TimeSlider", hud, {600, 60});
    timeSliderAnim =
        timeSlider->sceneObject().AddComponent<Animator>(Controller({{"Start", P::Bool}}));
    timeSliderImage = gm.timeSliderImage = CreateUIImage(scene, "TimeFill", hud, {600, 60});
    enemySlider = gm.enmeySlider = CreateUISlider(scene, "EnemySlider", hud, {600, 60});
    timeText = gm.timeText = CreateUIText(scene, "TimeText", hud, {300, 100}, "");
    enemyText = gm.enemyText = CreateUIText(scene, "EnemyText", hud, {300, 100}, "");
    SceneObject& banner = CreateUIRect(scene, "Survive", hud, {300, 100}).sceneObject();
    surviveAnim = banner.AddComponent<Animator>(Controller({{"Trigger", P::Trigger}}));
    gm.surviveText = banner;
    // These references need the camera and guide sections above to have run already.
    gm.toptoStartCamera = tapToStartRig;
    gm.combatCam = combatRig;
    gm.cmTaptoStartCamera = tapToStartVcam;
    gm.inGameCamera = inGameCamera;
    gm.tutorialBehaviour = tutorial;
    gm.enemyCountByLevel = options.enemyCountByLevel;
    // The quarter turn about y gives the template a rotation of its own, which can be told apart
    // from no rotation at all.
    gm.enemyTemplate = Prefab("Enemy", [](Scene& s) -> SceneObject& {
        SceneObject& e = s.CreateObject("Enemy");
        e.SetTag("Enemy");
        e.transform().SetRotation(Euler(0, 90, 0));
        return e;
    });
    // The spawn objects have no parent, so the positions from the options are world positions as
    // they stand.
    for (size_t i = 0; i < options.spawnPoints.size(); ++i) {
        SceneObject& p = scene.CreateObject("Spawn" + std::to_string(i));
        p.transform().SetPosition(options.spawnPoints[i]);
        gm.enemySpawnPoints.push_back(&p.transform());
    }
    // Sets are laid out along x and the two boxes of a set along z, 3 units apart. Box 1 of set 1
    // is named "Box1_1" and stands at (3, 0.5, 3). All boxes start inactive, and index s means the
    // same set in the rig's boxSets and in the level controller's list.
    for (size_t s = 0; s < options.boxSetLevels.size(); ++s) {
        Boxes set;
        set.unlockedLevel = options.boxSetLevels[s];
        std::vector<Ref<SceneObject>> boxes;
        for (int b = 0; b < 2; ++b) {
            SceneObject& box =
                scene.CreateObject("Box" + std::to_string(s) + "_" + std::to_string(b));
            box.SetTag("Box");
            box.transform().SetPosition(vec3(float(s) * 3, 0.5f, float(b) * 3));
            box.SetActive(false);
            boxes.push_back(box);
            set.levelBoxObjects.push_back(box);
        }
        boxSets.push_back(boxes);
        gm.unlockableBoxes.push_back(set);
    }
    game = gm;

    // ---- level UI ----
    SceneObject& uiObj = CreateUIRect(scene, "LevelUI", hud, {100, 100}).sceneObject();
    scaler = uiObj.AddComponent<CanvasScaler>();
    InGameUI& igu = uiObj.AddComponent<InGameUI>();
    igu.levelCountOfGame = options.levelCountOfGame;
    igu.levelEndPrizeMoney = options.levelEndPrizeMoney;
    igu.maxLevelPrizeIconCount = options.maxLevelPrizeIconCount;
    levelIndicator = igu.levelIndicator = panel("LevelIndicator", true);
    levelText = igu.levelText = CreateUIText(scene, "LevelText", hud, {300, 100}, "");
    tapToStartPanel = igu.tapToStartPanel = panel("TapToStart", true);
    pauseButton = igu.pauseButton = panel("PauseButton", true);
    levelCompletePanel = igu.levelCompletePanel = panel("LevelComplete", false);
    confetti = igu.confettiRain = panel("Confetti", false);
    levelFailPanel = igu.levelFailPanel = panel("LevelFail", false);
    // Makes a holder with three small children, "Happy0" to "Happy2" for the first call. Only the
    // holder is handed out; the children are reached through it.
    auto emojis = [&](const char* name) {
        Transform& holder = CreateUIRect(scene, name, hud, {100, 100});
        for (int i = 0; i < 3; ++i)
            CreateUIRect(scene, std::string(name) + std::to_string(i), holder, {10, 10});
        return Ref<Transform>(holder);
    };
    happyEmojis = igu.happyEmojisHolder = emojis("Happy");
    sadEmojis = igu.sadEmojisHolder = emojis("Sad");
    SceneObject& prizeBox = CreateUIRect(scene, "Prize", hud, {300, 100}).sceneObject();
    // Both coordinates are nonzero and different, so a comparison with this position cannot pass
    // by accident on an untouched zero vector.
    prizeBox.transform().SetPosition(vec3(7, 8, 0));
    prizeText = igu.prizeMoneyText =
        CreateUIText(scene, "PrizeText", prizeBox.transform(), {300, 100}, "");
    SceneObject& transitionObj = CreateUIRect(scene, "Transition", hud, {100, 100}).sceneObject();
    transition = igu.transitionCircleAnim =
        transitionObj.AddComponent<Animator>(Controller({{"on", P::Bool}}));
    progress = igu.progressSlider = CreateUISlider(scene, "Progress", hud, {600, 60});
    volume = igu.volumeSlider = CreateUISlider(scene, "Volume", hud, {600, 60});
    igu.soundIcon = CreateUIImage(scene, "SoundIcon", hud, {50, 50});
    igu.hapticHandleImage = CreateUIImage(scene, "HapticHandle", hud, {50, 50});
    igu.hapticFillImage = CreateUIImage(scene, "HapticFill", hud, {100, 50});
    // The sprites of each on and off pair differ in name and in either shape or colour, so a check
    // can tell which one is showing.
    igu.soundOnSprite = Sprite::Create("test sound on", SpriteShape::Speaker, Color::White());
    igu.soundOffSprite = Sprite::Create("test sound off", SpriteShape::SpeakerOff, Color::White());
    igu.fillToggleOnSprite = Sprite::Create("test fill on", SpriteShape::Pill, Color::White());
    igu.fillToggleOffSprite = Sprite::Create("test fill off", SpriteShape::Pill, Color::Black());
    igu.handleToggleOnSprite =
        Sprite::Create("test handle on", SpriteShape::Circle, Color::White());
    igu.handleToggleOffSprite =
        Sprite::Create("test handle off", SpriteShape::Circle, Color::Black());
    // Uses the same type as the level controller's box sets but fills in an icon instead of box
    // objects. The two lists come from separate options and need not have the same length or
    // levels.
    for (size_t i = 0; i < options.uiUnlockLevels.size(); ++i) {
        Boxes set;
        set.unlockedLevel = options.uiUnlockLevels[i];
        set.icon =
            Sprite::Create("test box icon " + std::to_string(i), SpriteShape::Cube, Color::White());
        boxIcons.push_back(set.icon);
        igu.unlockableBoxes.push_back(set);
    }
    inGameUI = igu;
    // Set this late because the character is built long before the level UI exists.
    cc.inGameUI = inGameUI;

    // This order fixes the indices in the rig's buttons: 0 is fire rate, 1 is melee damage and 2
    // is income. The upgrade tests pick their buttons by these numbers, so reordering the list
    // would silently test the wrong ones.
    for (ButtonType type : {ButtonType::fireRate, ButtonType::meleeDamage, ButtonType::Income}) {
        Button& b =
            CreateUIButton(scene, "Upgrade" + std::to_string(int(type)), hud, {300, 300}, "");
        IncrementalButton& ib = b.sceneObject().AddComponent<IncrementalButton>();
        // Nothing here assigns the button's own anim field, yet the upgrade tests use it after
        // loading, so keep this animator on the button's object.
        b.sceneObject().AddComponent<Animator>(Controller({{"pop", P::Trigger}}));
        ib.buttonType = type;
        ib.costIncreaseRate = 20;
        ib.buttonImage = b.sceneObject().GetComponent<Image>();
        ib.levelText = CreateUIText(scene, "LevelLabel", b.transform(), {300, 100}, "");
        ib.costText = CreateUIText(scene, "CostLabel", b.transform(), {300, 100}, "");
        ib.coverImage = CreateUIRect(scene, "Cover", b.transform(), {300, 300}).sceneObject();
        ib.disable = Sprite::Create("test upgrade off", SpriteShape::RoundedRect, Color::Black());
        ib.avaliable = Sprite::Create("test upgrade on", SpriteShape::RoundedRect, Color::White());
        // The purchase test expects the effect at the character's position with this tilt of 45
        // degrees kept.
        ib.fx = Prefab("UpgradeFX", [](Scene& s) -> SceneObject& {
            SceneObject& fxObj = s.CreateObject("UpgradeFX");
            fxObj.transform().SetRotation(Euler(0, 0, 45));
            return fxObj;
        });
        buttons.push_back(ib);
    }

    // ---- wallet: woken last, as in a loaded level ----
    SceneObject& uiCamObj = scene.CreateObject("UI Camera");
    uiCamObj.transform().SetPosition(vec3(0, 0, -100));
    Camera& uiCam = uiCamObj.AddComponent<Camera>();
    uiCam.orthographic = true;
    // A mask of 0 selects no layer, so this camera draws nothing; it is there for the wallet to
    // use as its canvas camera.
    uiCam.cullingMask = 0;
    iconLayer = CreateUIRect(scene, "FloatingIcons", hud, vec2(0));
    iconLayer->StretchToParent();
    SceneObject& walletObj = scene.CreateObject("Wallet");
    CurrenciesHandler& w = walletObj.AddComponent<CurrenciesHandler>();
    w.floatingIcon = Prefab("FloatingIcon", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateUIObject("FloatingIcon");
        // Keeps a flying icon from catching presses meant for a button beneath it.
        o.AddComponent<Image>().raycastTarget = false;
        return o;
    });
    w.floatingIconLayer = iconLayer;
    w.cam = camera;
    w.canvasCam = uiCam;
    w.canvas = canvas;
    // Rises to 1.1 at 70 % of the time and settles at 1, so a value driven by it overshoots by a
    // tenth before coming to rest.
    w.outBack = AnimationCurve::FromPoints({{0, 0}, {0.7f, 1.1f}, {1, 1}});
    w.inSine = AnimationCurve::EaseInOut(0, 0, 1, 1);
    CurrenciesHandler::Currency coins;
    coins.type = CurrencyTypes::Coins;
    coins.name = "Coins";
    TextLabel& counter = CreateUIText(scene, "CoinsCounter", hud, vec2(300, 120), "");
    coins.amountText = counter;
    // Unlike the other animators in the rig, this one gets no controller and so has no parameters
    // from here.
    coins.anim = counter.sceneObject().AddComponent<Animator>();
    coins.iconTarget = counter.transform();
    coins.template3D = Prefab("Coin", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("Coin");
        o.AddComponent<SphereCollider>().radius = 0.2f;
        o.AddComponent<RigidBody>();
        return o;
    });
    // The currency is moved into the list, so every field has to be set on it before this line.
    w.currencies.push_back(std::move(coins));
    wallet = w;

    SceneObject& audioObj = scene.CreateObject("Audio");
    AudioManager& am = audioObj.AddComponent<AudioManager>();
    Sound click;
    click.name = "buttonClick";
    click.volume = 0.8f;
    // The clip is generated in code, so the rig needs no sound file.
    click.clip = Synth::Tone("click", 880, 0.05f);
    am.sounds.push_back(click);
    audio = am;
}

// The registered builders hold the rig by reference, so it must stay alive, at the same address,
// for as long as the world may load one of these scenes. The new-game error is expected only while
// the data file is absent; a test that writes its own file first is not held to a message that
// would never come.
void LoadRig(testing_support::TestWorld& world, LevelRig& rig, int buildIndex) {
    // With no game-data file yet, the first frame's load starts a new game and says so.
    if (!std::filesystem::exists(world.dataDir() / DataPersistanceManager::kDefaultFileName))
        testing_support::ExpectError(testing_support::kNewGameError);
    // Going up to the larger of the two numbers makes sure the requested index is registered: with
    // three levels and a build index of 5, scenes 1 to 5 exist.
    for (int i = 1; i <= std::max(rig.options.levelCountOfGame, buildIndex); ++i) {
        world.engine().sceneList().Register(i, "Level" + std::to_string(i), [&rig](Scene& s) {
            // Starting from an empty rig drops the references and lists of the previous scene.
            // Options and count must be copied before the assignment overwrites the old rig.
            // Changes a test makes to the options therefore take effect at the next load.
            LevelRig fresh;
            fresh.options = rig.options;
            fresh.builds = rig.builds;
            rig = std::move(fresh);
            rig.Build(s);
        });
    }
    world.engine().LoadSceneNow(buildIndex);
    // The wallet reference exists only once the load has run the builder. Because the payment sits
    // outside the builder, a reload started by the game adds no coins, while another LoadRig call
    // pays again.
    if (rig.wallet && rig.options.startCoins)
        rig.wallet->UpdateCurrency(rig.options.startCoins, CurrencyTypes::Coins, false, false);
}

// The loop ends only when game time advances, so the time scale must be above zero.
void StepGameSeconds(testing_support::TestWorld& world, float seconds) {
    // The small allowance keeps rounding from costing an extra frame. With frames of 0.02 s, for
    // example, ten of them reach about 0.2, while the float 0.2f is slightly more than that and
    // would otherwise ask for an eleventh.
    const double end = Time::timeAsDouble() + seconds - 1e-6;
    while (Time::timeAsDouble() < end) world.Step();
}

}  // namespace level_tests
