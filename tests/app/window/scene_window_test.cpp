// The window drawing a real engine scene: cameras, lights, mesh and line renderers, particle
// effects, floating numbers, a world-space life bar and a screen canvas with a button, a bar,
// labels and a joystick; mouse presses reach the widgets and the floating stick starts only
// away from them.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/front_end.h"
#include "gl_driver_pin.h"
#include "platform/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "window_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace window_test;

namespace {

// One torus is put on this layer and the camera's culling mask leaves the layer out, so the
// collected torus count shows whether culling works.
constexpr int kHiddenLayer = 5;

// `next` starts at 0, so the first update spawns a number at once and later ones follow about
// every 0.3 s of engine time. That keeps floating text on screen for the drawing test.
struct NumberPopper : Behaviour {
    DamageNumber style;
    float next = 0;
    void Update() override {
        if (Time::time() < next) return;
        next = Time::time() + 0.3f;
        style.Spawn(vec3(-2, 2.2f, 1.5f), 25);
    }
};

// Moves the pattern by 2 texture units a second, about 0.033 per frame at 60 frames a second. It
// writes to the line's own material instance, and the Ref is checked each frame in case the line
// is gone.
struct GuideScroll : Behaviour {
    Ref<LineRenderer> line;
    void Update() override {
        if (LineRenderer* l = line.get())
            l->material()->mainTextureOffset.x -= Time::deltaTime() * 2;
    }
};

MeshRenderer& Model(Scene& s, const char* name, Mesh mesh, vec3 p, vec3 scale,
                    std::shared_ptr<Material> m, int layer = 0) {
    SceneObject& o = s.CreateObject(name);
    o.transform().SetPosition(p);
    o.transform().SetLocalScale(scale);
    o.SetLayer(layer);
    return o.AddComponent<MeshRenderer>(mesh, std::move(m));
}

// Handles and counters through which the tests reach the scene. The UI listeners hold a reference
// to this struct, so it must stay alive and in place as long as they can fire.
struct Built {
    Ref<Button> button;
    Ref<EventTrigger> hold;
    int holdDowns = 0, holdUps = 0;
    Ref<Joystick> joystick;
    Ref<MeshRenderer> hero;
    int clicks = 0;
};

// Runs as the scene's build callback while the engine loads it, and fills `b` on the way. The
// drawing test counts toruses, capsule colours, flashes, blended runs and ribbons from this scene,
// so adding or removing objects here can change its numbers.
void BuildScene(Scene& s, Built& b) {
    SceneObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(vec3(14, 17, 0));
    cam.transform().LookAt(vec3(-3, 0, 0));
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 50;
    // Starts from all layers and clears bit 5, the value 32, so everything else stays visible.
    camera.cullingMask = LayerMask::kEverything & ~(1u << kHiddenLayer);
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetRotation(Euler(55, -30, 0));
    sun.AddComponent<Light>();

    auto ground = Material::Create("Ground", Color::Hex(0xE9C89B));
    ground->mainTexture = TexturePattern::Checker;
    ground->patternColor = Color::Hex(0xDDB985, 0.7f);
    ground->mainTextureScale = vec2(10, 15);
    Model(s, "Ground", Mesh::Plane, vec3(0), vec3(20, 1, 30), ground).castShadows = false;

    auto blue = Material::Create("Hero", Color::Hex(0x2D7FF9));
    blue->smoothness = 0.6f;
    b.hero = Ref<MeshRenderer>(&Model(s, "Hero", Mesh::Capsule, vec3(0, 1, 0), vec3(1), blue));
    auto red = Material::Create("Enemy", Color::Hex(0xE8414B));
    for (int i = 0; i < 6; ++i) {
        // 1.047 is about pi / 3, so the six enemies stand 60 degrees apart on a circle of radius
        // 5. The first is at x = 5, z = 0, which is where the life bar is placed later.
        float a = i * 1.047f;
        MeshRenderer& e =
            Model(s, "Enemy", Mesh::Capsule, vec3(std::cos(a) * 5, 0.9f, std::sin(a) * 5),
                  vec3(0.8f, 0.9f, 0.8f), red);
        if (i == 0) e.material()->color = Color::Hex(0x9B2BE8);  // its own instance: purple
        // A flash of 100 s is still going when the frame is captured after roughly half a second.
        if (i == 1) e.Flash(Color::White(), 100);
    }
    auto wood = Material::Create("Crate", Color::Hex(0xA8703D));
    wood->mainTexture = TexturePattern::Stripes;
    wood->patternColor = Color::Hex(0x8A5A2E);
    wood->mainTextureScale = vec2(3, 1);
    Model(s, "Crate", Mesh::BevelCube, vec3(-6, 0.6f, -3), vec3(1.2f), wood);
    Model(s, "Ramp", Mesh::Wedge, vec3(-7, 0.5f, 3), vec3(1.5f, 1, 1.5f),
          Material::Create("Steel", Color::Hex(0x8C96A3)));
    auto emerald = Material::Create("Emerald", Color::Hex(0x2BD873));
    emerald->emissionColor = Color(0.1f, 0.4f, 0.2f);
    // The alpha below only shows because of this mode; an opaque material would ignore it. It also
    // makes the emerald the scene's single blended mesh.
    emerald->blendMode = BlendMode::Transparent;
    emerald->color.a = 0.8f;
    Model(s, "Emerald", Mesh::BevelCube, vec3(-9, 0.6f, -7), vec3(1.2f), emerald);
    auto gold = Material::Create("Gold", Color::Hex(0xFFC21A));
    Model(s, "Coin", Mesh::Torus, vec3(-3, 0.4f, -2), vec3(1.5f), gold);
    Model(s, "Hidden", Mesh::Torus, vec3(-3, 0.4f, 2), vec3(1.5f), gold, kHiddenLayer);

    SceneObject& guide = s.CreateObject("Guide");
    LineRenderer& line = guide.AddComponent<LineRenderer>();
    auto chevrons = Material::Create("Guide", Color::White());
    chevrons->mainTexture = TexturePattern::Chevrons;
    chevrons->patternColor = Color::Hex(0x2D7FF9);
    chevrons->unlit = true;
    chevrons->blendMode = BlendMode::Transparent;
    line.SetSharedMaterial(chevrons);
    // The ribbon faces along its object's z axis instead of turning to the camera. The rotation
    // below stands that axis upright, so the guide lies flat, 0.05 above the ground.
    line.alignment = LineAlignment::TransformZ;
    guide.transform().SetRotation(Euler(90, 0, 0));
    line.textureMode = LineTextureMode::Tile;
    line.startWidth = line.endWidth = 0.6f;
    std::vector<vec3> pts;
    // Nine points from the hero to the crate, both ends included: i = 4 gives the middle, (-3,
    // 0.05, -1.5).
    for (int i = 0; i <= 8; ++i)
        pts.push_back(glm::mix(vec3(0, 0.05f, 0), vec3(-6, 0.05f, -3), i / 8.f));
    line.SetPositions(pts);
    guide.AddComponent<GuideScroll>().line = Ref<LineRenderer>(&line);

    SceneObject& sparks = s.CreateObject("Sparks");
    sparks.transform().SetPosition(vec3(-6, 1.2f, -3));
    ParticleEffect& fx = sparks.AddComponent<ParticleEffect>();
    // Looping keeps the effect emitting, so a frame captured after half a second still finds live
    // particles.
    fx.main.looping = true;
    fx.main.duration = 0.5f;
    fx.main.startColor = ParticleColor::Pick({Color::Hex(0xFFE08A), Color::Hex(0xC07A40)});
    fx.main.gravityModifier = 0.5f;
    fx.shape.shapeType = ParticleShapeType::Sphere;
    fx.emission.burstCount = 20;
    fx.renderer.blendMode = BlendMode::Additive;

    NumberPopper& popper = s.CreateObject("Numbers").AddComponent<NumberPopper>();
    popper.style.color = Color::Hex(0xFFD23F);

    // A world-space life bar over the first enemy.
    Canvas& bars = CreateUICanvas(s, "Bars");
    // In world space the sizes below are world units, so the bar is 1.6 wide, while the screen
    // canvas uses far larger numbers such as 1600.
    bars.renderMode = RenderMode::WorldSpace;
    RectTransform& bar = *bars.rectTransform();
    bar.SetSizeDelta({1.6f, 0.25f});
    bar.SetPosition(vec3(5, 2.3f, 0));
    Image& track =
        CreateUIImage(s, "Track", bar, {0, 0}, UIPillSprite(), Color(0.1f, 0.1f, 0.12f, 0.85f));
    // The image was created with size zero because stretching takes its size from the bar instead.
    track.rectTransform()->StretchToParent();
    Image& fill = CreateUIImage(s, "Fill", bar, {0, 0}, UIPillSprite(), Color::Hex(0xFF4D4D));
    fill.rectTransform()->StretchToParent();
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(0.6f);

    // The screen canvas.
    Canvas& hud = CreateUICanvas(s, "HUD");
    RectTransform& safe = CreateUISafeArea(s, *hud.rectTransform());
    TextLabel& level = CreateUIText(s, "Level", safe, {1600, 300}, "LEVEL 1", 200);
    // Anchored to the middle of the top edge. y points up, so the negative offset moves the label
    // down into the screen.
    level.rectTransform()->SetAnchors(vec2(0.5f, 1), vec2(0.5f, 1));
    level.rectTransform()->SetAnchoredPosition(vec2(0, -200));
    Image& coin = CreateUIImage(s, "Coin", safe, {260, 260},
                                Sprite::Create("coin", SpriteShape::Coin, Color::Hex(0xFFC21A)));
    coin.rectTransform()->SetAnchors(vec2(0, 1), vec2(0, 1));
    coin.rectTransform()->SetAnchoredPosition(vec2(260, -200));
    Slider& evo = CreateUISlider(s, "Evolution", safe, {2000, 140}, Color::Hex(0x35E4F2));
    evo.sceneObject().rectTransform()->SetAnchors(vec2(0.5f, 1), vec2(0.5f, 1));
    evo.sceneObject().rectTransform()->SetAnchoredPosition(vec2(0, -520));
    evo.SetValue(0.4f);
    Image& timer =
        CreateUIImage(s, "Timer", safe, {300, 300}, UICircleSprite(), Color::Hex(0xFFFFFF, 0.9f));
    timer.rectTransform()->SetAnchors(vec2(1, 1), vec2(1, 1));
    timer.rectTransform()->SetAnchoredPosition(vec2(-260, -200));
    timer.type = Image::Type::Filled;
    timer.fillMethod = Image::FillMethod::Radial360;
    timer.SetFillAmount(0.7f);
    Button& play = CreateUIButton(s, "Play", safe, {1400, 420}, "PLAY", Color::Hex(0x3FB950));
    play.sceneObject().rectTransform()->SetAnchors(vec2(0.5f, 0), vec2(0.5f, 0));
    play.sceneObject().rectTransform()->SetAnchoredPosition(vec2(0, 400));
    play.onClick.AddListener([&b] { ++b.clicks; });
    b.button = Ref<Button>(&play);
    b.joystick = Ref<Joystick>(&CreateUIJoystick(s, "Joystick", safe, 700));

    // A locked button (greyed) and a hold button driven by an event trigger.
    Button& locked = CreateUIButton(s, "Locked", safe, {700, 300}, "LOCKED", Color::Hex(0xF08A24));
    locked.sceneObject().rectTransform()->SetAnchors(vec2(0, 0), vec2(0, 0));
    locked.sceneObject().rectTransform()->SetAnchoredPosition(vec2(500, 1000));
    locked.SetInteractable(false);
    // This widget is an image with an event trigger and no Button, so it shows that a press on
    // such an object is also kept away from the floating stick.
    Image& holdImage =
        CreateUIImage(s, "Hold", safe, {700, 300}, UIRoundedSprite(), Color::Hex(0x3D8BFD));
    holdImage.rectTransform()->SetAnchors(vec2(1, 0), vec2(1, 0));
    holdImage.rectTransform()->SetAnchoredPosition(vec2(-500, 1000));
    EventTrigger& hold = holdImage.sceneObject().AddComponent<EventTrigger>();
    hold.AddListener(EventTriggerType::PointerDown, [&b] { ++b.holdDowns; });
    hold.AddListener(EventTriggerType::PointerUp, [&b] { ++b.holdUps; });
    b.hold = Ref<EventTrigger>(&hold);
}

// SDL gives finger positions as fractions of the window with y downwards, while engine pixels
// count upwards from the bottom. In a 540 by 960 window the point (270, 600) becomes (0.5, 0.375).
void PushFinger(Uint32 type, vec2 enginePixel, int width, int height) {
    Push(FingerEvent(type, 3, enginePixel.x / width, 1 - enginePixel.y / height));
}

// Mouse positions are whole pixels counted from the top. Rows run from 0 to height - 1, hence the
// extra 1: at height 960, engine row 600 becomes 359 and row 0 becomes 959.
void PushMouse(Uint32 type, vec2 enginePixel, int height) {
    Push(MouseEvent(type, static_cast<int>(enginePixel.x),
                    height - 1 - static_cast<int>(enginePixel.y)));
}

// Tests queue SDL events, then run frames: each frame lets the front end take the events, pass
// them on as engine input and draw the scene. What follows is read from the engine's widgets, the
// counters in `built`, the mapper or the collected draw data. Nothing queued takes effect before
// the next frame.
class SceneWindow : public ::testing::Test {
protected:
    // The scene has to be registered under index 0 before it is loaded by that index. The window
    // is opened first, so a failed open stops the test before any scene exists.
    void SetUp() override {
        engine.sceneList().Register(0, "Arena", [this](Scene& s) { BuildScene(s, built); });
        ASSERT_TRUE(front.Open(app::WindowOptions{}));
        ASSERT_TRUE(front.glRenderer().ready());
        testing_support::PinGlDrivers();
        engine.LoadSceneNow(0);
    }
    // The front end holds a reference to the engine, so it closes first. Shutting the engine down
    // here also ends the scene while `built` is still alive; as the last member it would otherwise
    // be destroyed before the engine. GoogleTest calls this even when an assertion in SetUp
    // failed.
    void TearDown() override {
        front.Close();
        engine.Shutdown();
    }
    // The step is fixed, so n frames are n / 60 s of engine time whatever the machine's speed. A
    // failed assertion only leaves this helper; the calling test goes on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(front.Frame(1.f / 60));
    }
    // Declared before the front end, which is built from a reference to it and must be destroyed
    // first.
    Engine engine{EngineConfig{
        .seed = 1, .dataPath = {}, .headless = false, .screenWidth = 540, .screenHeight = 960}};
    app::FrontEnd front{engine};
    Built built;
};

TEST_F(SceneWindow, DrawsTheSceneThroughItsMainCamera) {
    Frames(30);
    // The request is served by the next frame, so one more has to run before the image can be
    // read.
    front.RequestCapture();
    Frames(1);
    ASSERT_TRUE(front.lastCapture());
    const app::Image& img = *front.lastCapture();
    SaveIfRequested(img, "scene_window.png");
    // A cleared or flat picture would have only a few colours, so this shows that shaded content
    // reached the window.
    EXPECT_GT(DistinctColours(img), 200);

    const app::DrawData* view = front.mainView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->instances(Mesh::Torus).size(), 1u) << "the culling mask hides layer 5";
    // Six enemies share a material; one has its own instance and shows it.
    std::set<uint32_t> capsuleColours;
    int flashing = 0;
    for (const app::InstanceData& d : view->instances(Mesh::Capsule)) {
        // Packs red and blue into one key and leaves green out, as the three materials already
        // differ in those two channels. Seven capsules then give three keys: the hero, five
        // enemies sharing one material, and the enemy with its own instance.
        capsuleColours.insert(static_cast<uint32_t>(d.color.r * 255) << 16 |
                              static_cast<uint32_t>(d.color.b * 255));
        flashing += d.flash.a > 0.5f;
    }
    EXPECT_EQ(capsuleColours.size(), 3u);  // hero blue, enemy red, the purple instance
    EXPECT_EQ(flashing, 1);
    // The guide line is transparent too, but it is counted as a ribbon below and not as a blended
    // run.
    EXPECT_EQ(view->blendedRuns().size(), 1u);  // the emerald
    EXPECT_EQ(view->ribbonCount(), 1u);
    EXPECT_GT(view->particles.size(), 0u);
    EXPECT_GT(view->textCount(), 0u);
}

TEST_F(SceneWindow, ButtonsTakeMousePressesAndTheStickStartsElsewhere) {
    Frames(2);
    std::optional<vec2> centre = engine.ui().ScreenCenter(*built.button);
    ASSERT_TRUE(centre);
    const int h = front.window().height();
    PushMouse(SDL_MOUSEBUTTONDOWN, *centre, h);
    // Press and release go into separate frames so that the pressed state can be seen in between.
    Frames(1);
    EXPECT_TRUE(built.button->isPressed());
    EXPECT_FALSE(front.mapper().joystick().active()) << "no stick over a widget";
    PushMouse(SDL_MOUSEBUTTONUP, *centre, h);
    Frames(1);
    EXPECT_EQ(built.clicks, 1);

    // Near the middle of the screen and away from the widgets. The assertion guards that: if the
    // layout ever covered this point, the press would go to a widget and the stick would never
    // start.
    vec2 open(270, 600);
    ASSERT_FALSE(engine.ui().IsPointerOverUI(open));
    PushMouse(SDL_MOUSEBUTTONDOWN, open, h);
    Frames(1);
    // Upwards in engine pixels, which the conversion turns into a smaller window y, from 359 to
    // 159. The drag is long enough for full deflection, so the stick reads 1.
    PushMouse(SDL_MOUSEMOTION, open + vec2(0, 200), h);
    Frames(2);
    EXPECT_TRUE(front.mapper().joystick().active());
    EXPECT_TRUE(built.joystick->thumbShown());
    EXPECT_NEAR(Input::stick().y, 1, 1e-3);
    EXPECT_NEAR(built.joystick->Direction().y, 1, 1e-3);
    PushMouse(SDL_MOUSEBUTTONUP, open + vec2(0, 200), h);
    Frames(2);
    EXPECT_FALSE(built.joystick->thumbShown());
    EXPECT_EQ(Input::stick(), vec2(0));
    // Still the one click from before: neither the drag nor its release counted as a press on the
    // button.
    EXPECT_EQ(built.clicks, 1);
}

TEST_F(SceneWindow, TouchesPressHoldButtonsAndClickButtons) {
    Frames(2);
    const int w = front.window().width(), h = front.window().height();
    std::optional<vec2> hold = engine.ui().ScreenCenter(*built.hold);
    ASSERT_TRUE(hold);
    PushFinger(SDL_FINGERDOWN, *hold, w, h);
    // Ten frames with the finger held still give one PointerDown, so the event fires on the press
    // and is not repeated while holding.
    Frames(10);
    EXPECT_EQ(built.holdDowns, 1);
    EXPECT_EQ(built.holdUps, 0);
    EXPECT_FALSE(front.mapper().joystick().active());
    PushFinger(SDL_FINGERUP, *hold, w, h);
    Frames(1);
    EXPECT_EQ(built.holdUps, 1);

    std::optional<vec2> play = engine.ui().ScreenCenter(*built.button);
    ASSERT_TRUE(play);
    PushFinger(SDL_FINGERDOWN, *play, w, h);
    Frames(1);
    PushFinger(SDL_FINGERUP, *play, w, h);
    Frames(1);
    EXPECT_EQ(built.clicks, 1);
}

TEST_F(SceneWindow, EverySpriteShapeDraws) {
    // A gallery of every procedural sprite on its own canvas above the HUD.
    Scene& s = engine.scene();
    Canvas& gallery = CreateUICanvas(s, "Gallery", 10);
    // Opaque and dark, because the HUD's coin has the same gold as the gallery sprites and could
    // otherwise be taken for one of them.
    Image& backdrop = CreateUIImage(s, "Backdrop", *gallery.rectTransform(), {0, 0}, {},
                                    Color(0.12f, 0.14f, 0.2f, 1));
    backdrop.rectTransform()->StretchToParent();
    // Relies on the shapes being numbered from 0 without gaps and on Count coming last, so a new
    // shape joins the gallery by itself.
    const int n = static_cast<int>(SpriteShape::Count);
    for (int i = 0; i < n; ++i) {
        SpriteDesc d;
        d.name = "gallery ";
        d.name += ShapeName(static_cast<SpriteShape>(i));
        d.shape = static_cast<SpriteShape>(i);
        d.color = Color::Hex(0xFFC21A);
        d.detailColor = Color::Hex(0x8A5A00);
        d.angle = 45;
        if (i == 0) d.glyph.push_back('7');  // a glyph on the plain rectangle
        Image& img =
            CreateUIImage(s, d.name, *gallery.rectTransform(), {560, 560}, Sprite::Create(d));
        // Fills rows of five from the top left: i = 7 is column 2, row 1, at x = -1050 + 2 * 525 =
        // 0 and y = 2100 - 640 = 1460.
        img.rectTransform()->SetAnchoredPosition(
            vec2(-1050 + (i % 5) * 525.f, 2100 - (i / 5) * 640.f));
    }
    Frames(2);
    front.RequestCapture();
    Frames(1);
    ASSERT_TRUE(front.lastCapture());
    const app::Image& img = *front.lastCapture();
    SaveIfRequested(img, "sprite_gallery.png");
    // Each cell shows some of the sprite's gold.
    const UIDrawList& ui = engine.ui().BuildDrawList();
    int cells = 0, drawn = 0;
    for (const UIDrawItem& item : ui.items) {
        // Searching backwards from position 0 matches only at the start of the name, so this keeps
        // the sprites named by the loop above and skips the HUD and the backdrop.
        if (!item.image || !item.sprite || item.sprite.name().rfind("gallery ", 0) != 0) continue;
        ++cells;
        bool gold = false;
        // Looks at every second pixel in both directions and stops at the first gold one, so a
        // sprite passes as soon as any sampled part of it shows.
        for (float y = item.bounds.y; y < item.bounds.y + item.bounds.height && !gold; y += 2)
            for (float x = item.bounds.x; x < item.bounds.x + item.bounds.width && !gold; x += 2) {
                // The image's rows count from the top and the item's bounds from the bottom, so y
                // is flipped just as for mouse events.
                uint32_t p = img.At(static_cast<int>(x), img.height - 1 - static_cast<int>(y));
                // Red is in the top byte, then green, then blue. The gold (255, 194, 26) passes,
                // while the detail colour fails with a red of 138 and the backdrop with about 31.
                gold = (p >> 24) > 200 && ((p >> 16) & 255) > 150 && ((p >> 8) & 255) < 80;
            }
        drawn += gold;
    }
    // Checked apart from `drawn`, so a sprite that never reached the draw list can be told from
    // one that was listed but left no gold.
    EXPECT_EQ(cells, n);
    EXPECT_EQ(drawn, n);
}

}  // namespace

#endif
