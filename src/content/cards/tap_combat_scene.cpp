/*
 * Builds a small arena in a single pass: world, canvas, wallet, card screens, way back, then
 * player, popups and hand. Each stage passes on what later ones need: the wallet takes both
 * cameras and the canvas, the back key takes the screens' close buttons, and the hand takes the UI
 * camera. Flying icons, currency pieces and popups are prefabs, whose functions make a new object
 * when they are run. The code here just creates components and fills in their fields; the fight
 * itself runs in those components. The result holds references to the parts that callers reach.
 */
#include "content/cards/tap_combat_scene.h"

#include "content/cards/canvas_camera_fit.h"
#include "content/cards/card_animations.h"
#include "content/cards/card_screen_style.h"
#include "content/shell/back_key.h"
#include "content/tuning.h"
#include "economy/currency/currencies_handler.h"
#include "enemies/enemy_behaviour.h"
#include "enemies/player_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "player/hand_controller.h"
#include "player/movement_handler.h"
#include "ui/pop_up_manager.h"

#include <string>

namespace content::cards {

using namespace platform;

namespace {

/// The layer named "Enemy", naming the first free user layer when no content has yet.
int EnemyLayer() {
    // Looked up by name first, so once the layer has been named, later calls return the same index
    // and use up no further layer.
    int layer = LayerMask::NameToLayer("Enemy");
    if (layer >= 0) return layer;
    // The search starts at 8 because the layers below it are not user layers; the UI, for one, is
    // on 5.
    for (int l = 8; l < LayerMask::kCount; ++l) {
        if (LayerMask::LayerToName(l).empty()) {
            LayerMask::SetLayerName(l, "Enemy");
            return l;
        }
    }
    Log::Error("Tap combat: no free layer for \"Enemy\"");
    // With no layer free, the enemy lands on layer 0 and the scene is still built.
    return 0;
}

// Position and scale are local, so with a parent they are relative to it: the enemy's eyes are
// placed from the middle of its body, not from the ground.
SceneObject& Model(Scene& s, std::string name, Mesh mesh, Color color, vec3 pos, vec3 scale,
                   Transform* parent = nullptr) {
    SceneObject& o = s.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition(pos);
    o.transform().SetLocalScale(scale);
    // The name was moved into the object above, so the material has to take it from o.name. Each
    // model gets a material of its own, and recolouring one leaves the others alone.
    o.AddComponent<MeshRenderer>(mesh, Material::Create(o.name, color));
    return o;
}

Prefab PieceOf(std::string name, Mesh mesh, Color color) {
    // The function runs later, after PieceOf has returned, so it captures name, mesh and colour by
    // value.
    return Prefab(name, [name, mesh, color](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetLocalScale(vec3(0.3f));
        auto mat = Material::Create(name, color);
        // A dim glow in the piece's own colour: a channel at 1 emits 0.3.
        mat->emissionColor = Color(color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, 1);
        o.AddComponent<MeshRenderer>(mesh, mat);
        // Coins, gems and diamonds all get a sphere collider, whatever their mesh.
        o.AddComponent<SphereCollider>().radius = 0.5f;
        o.AddComponent<RigidBody>().SetMass(0.2f);
        return o;
    });
}

Prefab FlyingIcon() {
    return Prefab("FlyingIcon", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateUIObject("FlyingIcon");
        o.rectTransform()->SetSizeDelta(vec2(150));
        Image& img = o.AddComponent<Image>();
        // Icons in flight must not catch taps meant for the enemy or a button below them.
        img.raycastTarget = false;
        img.preserveAspect = true;
        return o;
    });
}

Prefab PopUpTemplate() {
    return Prefab("PopUp", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateUIObject("PopUp");
        Canvas& c = o.AddComponent<Canvas>();
        c.renderMode = RenderMode::WorldSpace;
        o.rectTransform()->SetSizeDelta(vec2(400, 150));
        // A world-space canvas counts its units as world units, so 400 x 150 at a scale of 0.01
        // comes out 4 wide and 1.5 high.
        o.transform().SetLocalScale(vec3(0.01f));
        o.AddComponent<Animator>(PopUpController());
        TextLabel& t = CreateUIText(s, "Text", o.transform(), vec2(400, 150), "", 110);
        t.color = Color::Hex(palette::kGold);
        return o;
    });
}

struct WalletRig {
    CurrenciesHandler* wallet;
};

CurrenciesHandler& BuildWallet(Scene& s, Canvas& canvas, Camera& cam, Camera& canvasCam,
                               Transform& safe) {
    // The layer hangs from the canvas and not from the safe area, so it covers the full canvas.
    // Its size of 0 is a placeholder until the stretch on the next line.
    RectTransform& layer = CreateUIRect(s, "FlyingIcons", canvas.transform(), vec2(0));
    layer.StretchToParent();
    SceneObject& o = s.CreateObject("Wallet");
    CurrenciesHandler& wallet = o.AddComponent<CurrenciesHandler>();
    wallet.floatingIcon = FlyingIcon();
    wallet.floatingIconLayer = &layer;
    // The wallet works between two spaces: cam views the 3D world where pieces lie, canvasCam goes
    // with the canvas the counters are on.
    wallet.cam = &cam;
    wallet.canvasCam = &canvasCam;
    wallet.canvas = &canvas;
    // Passes its target by a tenth at 70% of the time, then settles back to 1.
    wallet.outBack = AnimationCurve::FromPoints({{0, 0}, {0.7f, 1.1f}, {1, 1}});
    wallet.inSine = AnimationCurve::EaseInOut(0, 0, 1, 1);

    struct Kind {
        CurrencyTypes type;
        Sprite icon;
        Prefab piece;
    };
    const Sprite diamond =
        Sprite::Create("wallet/diamond", SpriteShape::Diamond, Color::Hex(0x52E5FF));
    const Kind kinds[] = {
        {CurrencyTypes::Coins, CoinIcon(),
         PieceOf("Coin", Mesh::Cylinder, Color::Hex(palette::kGold))},
        {CurrencyTypes::Gem, GemIcon(), PieceOf("Gem", Mesh::Sphere, Color::Hex(0xFF4FA3))},
        {CurrencyTypes::Diamond, diamond, PieceOf("Diamond", Mesh::Cube, Color::Hex(0x52E5FF))},
    };
    // The three counters sit at x = -900, 0 and 900. At 820 wide they leave gaps of 80; a fourth
    // kind would need a new start and step.
    float x = -900;
    for (const Kind& k : kinds) {
        CurrenciesHandler::Currency c;
        c.type = k.type;
        c.name = std::string(CurrencyTypesName(k.type));
        c.icon = k.icon;
        c.template3D = k.piece;
        Image& pill = CreateUIImage(s, c.name + "Counter", safe, vec2(820, 220), UIPillSprite(),
                                    Color::Hex(palette::kWindowEdge, 0.85f));
        Place(*pill.rectTransform(), vec2(0.5f, 1), vec2(x, -20), vec2(820, 220));
        pill.raycastTarget = false;
        Image& icon = CreateUIImage(s, "Icon", pill.transform(), vec2(200), k.icon);
        Place(*icon.rectTransform(), vec2(0, 0.5f), vec2(10, 0), vec2(200));
        icon.raycastTarget = false;
        TextLabel& amount =
            Label(s, pill.transform(), "Amount", vec2(560, 180), vec2(90, 0), "0", 120);
        c.amountText = &amount;
        // The target is the icon's transform and not the pill's, so flying icons head for the
        // picture at its left end.
        c.iconTarget = &icon.transform();
        wallet.currencies.push_back(std::move(c));
        x += 900;
    }
    return wallet;
}

/// "isHolding" presses the hand in.
AnimatorControllerPtr HandAnimator() {
    // Built on the first call and shared by later ones, so a change to the controller would show
    // on every hand that uses it.
    static const AnimatorControllerPtr c = [] {
        auto ctl = std::make_shared<AnimatorController>("Hand");
        ctl->AddBool("isHolding");
        auto open = std::make_shared<AnimationClip>("Open", 0.1f);
        open->Scale("", 0, vec3(1));
        auto press = std::make_shared<AnimationClip>("Press", 0.1f);
        press->Scale("", 0, vec3(0.85f, 0.85f, 1));
        ctl->AddState("Open", open);
        ctl->AddState("Press", press);
        // One bool drives both directions: true presses the hand to 85% of its width and height,
        // false opens it again. No other parameter needs resetting.
        ctl->AddTransition("Open", "Press").If("isHolding");
        ctl->AddTransition("Press", "Open").IfNot("isHolding");
        return AnimatorControllerPtr(ctl);
    }();
    return c;
}

}  // namespace

TapCombatScene BuildTapCombat(Scene& s, const TapCombatOptions& options) {
    TapCombatScene out;
    const int enemyLayer = EnemyLayer();

    // world
    SceneObject& camObj = s.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition(vec3(0, 5, -9));
    // LookAt aims from the current position, so the position has to be set first.
    camObj.transform().LookAt(vec3(0, 1.2f, 0));
    Camera& cam = camObj.AddComponent<Camera>();
    cam.cullingMask = LayerMask::kEverything & ~(1u << 5);  // the UI layer is the canvas's
    out.camera = &cam;
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetEulerAngles(vec3(50, -30, 0));
    sun.AddComponent<Light>();
    // Centred at -0.5 with a height of 1, the ground has its top at y = 0, the level the enemy
    // stands on.
    SceneObject& ground = Model(s, "Ground", Mesh::BevelCube, Color::Hex(0xE8C99A),
                                vec3(0, -0.5f, 0), vec3(20, 1, 20));
    ground.AddComponent<BoxCollider>();

    SceneObject& enemyObj = s.CreateObject("TapEnemy");
    enemyObj.SetTag("Enemy");
    enemyObj.SetLayer(enemyLayer);
    // The origin is the middle of the body: a capsule 2 high centred at y = 1 reaches from 0 to 2.
    enemyObj.transform().SetPosition(vec3(0, 1, 0));
    CapsuleCollider& body = enemyObj.AddComponent<CapsuleCollider>();
    body.radius = 0.6f;
    body.height = 2;
    EnemyBehaviour& enemy = enemyObj.AddComponent<EnemyBehaviour>();
    enemy.maxHp = tuning::arena::kEnemyLife;
    out.enemy = &enemy;
    // The width scale of 1.2 is twice the collider's radius of 0.6. Change the two together, or
    // taps will miss the visible body.
    Model(s, "Body", Mesh::Capsule, Color::Hex(0xE8413A), vec3(0), vec3(1.2f, 1, 1.2f),
          &enemyObj.transform());
    // Negative z is the side facing the camera, which stands at z = -9.
    Model(s, "Eyes", Mesh::BevelCube, Color::Hex(0x1B2233), vec3(0, 0.45f, -0.52f),
          vec3(0.7f, 0.16f, 0.1f), &enemyObj.transform());

    // canvas
    Canvas& canvas = CreateUICanvas(s, "Canvas");
    out.canvas = &canvas;
    SceneObject& uiCamObj = s.CreateObject("UI Camera");
    uiCamObj.transform().SetPosition(vec3(0, 0, -100));
    Camera& uiCam = uiCamObj.AddComponent<Camera>();
    uiCam.orthographic = true;
    // This camera draws no layer and clears nothing, so the main camera's picture stays as it is.
    // It exists for the wallet and the hand, which are given it as the canvas's camera.
    uiCam.cullingMask = 0;
    uiCam.clearFlags = CameraClearFlags::Nothing;
    uiCam.depth = 1;
    CanvasCameraFit& fit = uiCamObj.AddComponent<CanvasCameraFit>();
    fit.cam = &uiCam;
    fit.canvas = &canvas;
    RectTransform& safe = CreateUISafeArea(s, canvas.transform());
    CurrenciesHandler& wallet = BuildWallet(s, canvas, cam, uiCam, safe);
    out.wallet = &wallet;
    Label(s, safe, "Hint", vec2(2400, 200), vec2(0, 1420), "Tap the enemy!", 150);

    CardScreensConfig config;
    config.openButtonParent = &safe;
    config.cardCurrency = CurrencyTypes::Diamond;
    config.packPrice1 = tuning::arena::kSmallPackPrice;
    config.packPrice2 = tuning::arena::kBigPackPrice;
    out.screens = BuildCardScreens(s, canvas.transform(), config);
    // The open button may be absent, in which case there is nothing to place.
    if (out.screens.openButton)
        Place(*out.screens.openButton->sceneObject().rectTransform(), vec2(0.5f, 0), vec2(0, 60),
              vec2(900, 380));

    // the way back: a button under the counters, and Escape once nothing lies on top
    shell::BackKey& back = s.CreateObject("BackKey").AddComponent<shell::BackKey>();
    // Both close buttons come from the screens built above, so the back key has to be set up after
    // them.
    back.cardPanelClose = out.screens.cardPanelClose;
    back.cardScreensClose = out.screens.closeButton;
    // Scene 0 is a valid target. With a negative index, out.backButton and back.leave both stay
    // unset.
    if (options.backScene >= 0) {
        Button& leave = BigButton(s, safe, "BackButton", vec2(700, 300), vec2(0),
                                  Color::Hex(palette::kRed), "BACK", CloseIcon());
        Place(*leave.sceneObject().rectTransform(), vec2(0, 1), vec2(60, -280), vec2(700, 300));
        // The index is copied because the options may be a temporary, as the default argument is,
        // and would be gone by the time the button is clicked.
        const int scene = options.backScene;
        leave.onClick.AddListener([scene] { SceneManager::LoadScene(scene); });
        out.backButton = &leave;
        back.leave = &leave;
    }

    // after the screens: the collection has loaded the equipped cards by its first frame
    SceneObject& playerObj = s.CreateObject("TapPlayer");
    PlayerBehaviour& player = playerObj.AddComponent<PlayerBehaviour>();
    player.baseDamage = tuning::arena::kTapDamage;
    player.cam = &cam;
    out.player = &player;
    // the prototype stands still (no level runs here); drags swerve it from side to side
    MovementHandler& runner = playerObj.AddComponent<MovementHandler>();
    runner.player = &playerObj.transform();
    runner.speed = 0;
    runner.swerveRange = 2;
    runner.swerveSpeed = 1;
    runner.rotationSpeed = 0.2f;

    SceneObject& popUps = s.CreateObject("PopUps");
    popUps.AddComponent<PopUpManager>().damagePopup = PopUpTemplate();

    // the hand follows the pointer above everything
    Canvas& top = CreateUICanvas(s, "HandCanvas", 10);
    Image& hand =
        CreateUIImage(s, "Hand", top.transform(), vec2(360),
                      Sprite::Create("tap/hand", SpriteShape::Hand, Color::Hex(0xFFE0BD)));
    // The hand lies right under the pointer, so it would swallow the taps if it took part in ray
    // casts.
    hand.raycastTarget = false;
    hand.preserveAspect = true;
    HandController& hc = hand.sceneObject().AddComponent<HandController>();
    hc._animator = &UIAnimator(hand.sceneObject(), HandAnimator());
    hc.UICamera = &uiCam;
    hc._swayActive = true;
    hc.intensity = 2;
    hc.smooth = 8;
    out.hand = &hc;
    return out;
}

}  // namespace content::cards
