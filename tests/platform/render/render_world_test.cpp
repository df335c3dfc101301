// The render world's registries and what Collect hands the front end for a camera.
#include "render_test_util.h"

#include <algorithm>
#include <set>

using namespace platform;
using render_test::ExpectNear;
using testing_support::TestWorld;

namespace {

// Checks which components the render world lists and what it puts in a RenderList for one camera.
// The tests build objects in a TestWorld, change them, then either read the registries directly or
// call Collect and look at the draw items, lines, particles, numbers, gizmos and light it wrote.
// Registries follow enabling, activation, waking and destruction at once, except that Destroy
// waits for the end of the frame, so those checks need a Step first. Collect reads the state of
// the moment and refills the list it is given, which lets one list serve several calls in a test.
class RenderData : public ::testing::Test {
protected:
    RenderWorld& rw() { return world.engine().render(); }
    // Compares addresses, not contents, so two identical renderers are still told apart.
    template <class T>
    static bool Listed(const std::vector<T*>& list, const T* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    // Places a cube in the world and returns its renderer. A null material falls back to the
    // shared opaque one, so the cubes made here have a real material unless a test changes their
    // slots afterwards.
    MeshRenderer& Cube(vec3 pos, std::shared_ptr<Material> m = nullptr) {
        SceneObject& o = world.Create("cube");
        o.transform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(Mesh::Cube, m ? m : opaque);
    }
    TestWorld world;
    std::shared_ptr<Material> opaque = Material::Create("Opaque", Color::Hex(0xcc3333));
};

TEST_F(RenderData, RenderersAreListedExactlyWhileEnabledOnAnActiveObject) {
    SceneObject& parent = world.Create("enemy");
    SceneObject& child = world.Create("body", &parent.transform());
    auto& mr = child.AddComponent<MeshRenderer>();
    auto& sk = parent.AddComponent<SkinnedMeshRenderer>();
    auto& line = world.Create("guide").AddComponent<LineRenderer>();
    auto& fx = world.Create("hit fx").AddComponent<ParticleEffect>();
    // An effect on a UI object goes to a registry of its own and must stay out of the world list,
    // or it would be drawn twice.
    auto& uiFx = world.scene().CreateUIObject("coin burst").AddComponent<ParticleEffect>();
    auto& light = world.Create("sun").AddComponent<Light>();
    EXPECT_TRUE(Listed(rw().meshRenderers(), &mr));
    EXPECT_TRUE(Listed(rw().skinnedMeshRenderers(), &sk));
    EXPECT_TRUE(Listed(rw().lineRenderers(), &line));
    EXPECT_TRUE(Listed(rw().particleEffects(), &fx));
    EXPECT_TRUE(Listed(rw().uiParticleEffects(), &uiFx));
    EXPECT_FALSE(Listed(rw().particleEffects(), &uiFx));
    EXPECT_TRUE(Listed(rw().lights(), &light));
    EXPECT_EQ(rw().mainLight(), &light);

    mr.SetEnabled(false);
    EXPECT_FALSE(Listed(rw().meshRenderers(), &mr));
    mr.SetEnabled(true);
    // The child's renderer is still enabled itself; it drops out because its parent is inactive,
    // and it returns with the parent without being touched.
    parent.SetActive(false);
    EXPECT_FALSE(Listed(rw().meshRenderers(), &mr));
    EXPECT_FALSE(Listed(rw().skinnedMeshRenderers(), &sk));
    parent.SetActive(true);
    EXPECT_TRUE(Listed(rw().meshRenderers(), &mr));

    // Destroy only marks the component, so it stays listed until Step ends the frame. From then on
    // mr is dangling, which is why the next check asks for an empty registry instead of looking
    // for mr.
    Destroy(mr);
    EXPECT_TRUE(Listed(rw().meshRenderers(), &mr)) << "until the end of the frame";
    world.Step();
    EXPECT_TRUE(rw().meshRenderers().empty());
    // Unlike Destroy this acts inside the call, so no Step is needed before the check.
    DestroyImmediate(&parent);
    EXPECT_TRUE(rw().skinnedMeshRenderers().empty());
    // The sun is the only light in the scene, so switching its object off leaves no main light to
    // fall back to.
    light.sceneObject().SetActive(false);
    EXPECT_EQ(rw().mainLight(), nullptr);

    // a new scene starts with only its own components
    world.LoadScene(1, "Level",
                    [](Scene& s) { s.CreateObject("floor").AddComponent<MeshRenderer>(); });
    // Only the floor may remain. The guide line, both effects and the inactive sun belonged to the
    // old scene and must leave with it.
    EXPECT_EQ(rw().meshRenderers().size(), 1u);
    EXPECT_TRUE(rw().lineRenderers().empty());
    EXPECT_TRUE(rw().particleEffects().empty());
    EXPECT_TRUE(rw().uiParticleEffects().empty());
    EXPECT_TRUE(rw().lights().empty());
}

TEST_F(RenderData, AnUnwokenTemplateIsNotListedUntilItWakes) {
    Prefab crate("Crate", [](Scene& s) -> SceneObject& {
        SceneObject& root = s.CreateObject("Crate");
        root.AddComponent<MeshRenderer>(Mesh::BevelCube);
        s.CreateObject("lid", &root.transform()).AddComponent<MeshRenderer>(Mesh::Cube);
        return root;
    });
    // Build runs the recipe but leaves the objects asleep, and a sleeping component is not
    // registered. Waking the root registers the crate and its lid together.
    SceneObject& built = crate.Build(world.scene());
    EXPECT_TRUE(rw().meshRenderers().empty());
    world.scene().Wake(built);
    EXPECT_EQ(rw().meshRenderers().size(), 2u);
    // Instantiate builds and wakes in one call. The crate woken above is still in the scene, so
    // the count is 2 + 2 = 4.
    SceneObject* copy = Instantiate(crate, vec3(0, 0, 5), Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(rw().meshRenderers().size(), 4u);
}

// Overlapping strides put renderers through mixed histories. Number 36 is disabled, made inactive,
// then enabled again while inactive, so it must stay out; number 6 is disabled and enabled again,
// so it must be back exactly once.
TEST_F(RenderData, TheRegistryStaysExactThroughManyRemovals) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&world.Create("r").AddComponent<MeshRenderer>());
    for (int i = 0; i < 40; i += 3) all[i]->SetEnabled(false);
    for (int i = 1; i < 40; i += 7) all[i]->sceneObject().SetActive(false);
    for (int i = 0; i < 40; i += 6) all[i]->SetEnabled(true);
    // The slot is nulled right after the destroy because the pointer is dangling, and the loop
    // below skips null slots.
    for (int i = 2; i < 40; i += 5) DestroyImmediate(all[i]), all[i] = nullptr;

    std::set<const MeshRenderer*> want;
    for (MeshRenderer* r : all)
        if (r && r->isActiveAndEnabled()) want.insert(r);
    const auto& list = rw().meshRenderers();
    EXPECT_EQ(std::set<const MeshRenderer*>(list.begin(), list.end()), want);
    // A set swallows duplicates, so the comparison above would pass with a renderer listed twice;
    // comparing the sizes catches that.
    EXPECT_EQ(list.size(), want.size()) << "no renderer is listed twice";
    for (const MeshRenderer* r : want) EXPECT_TRUE(r->isRegistered());
}

TEST_F(RenderData, CollectKeepsTheMaskedLayersAndTheMeshesInsideTheView) {
    int player = render_test::PlayerLayer();
    Camera& cam = render_test::MakeMainCamera(world);  // at the origin, looking along +z
    // Clears just the player's bit, so the other layers stay visible: with layer 8 the cleared bit
    // is 1u << 8 = 256.
    cam.cullingMask = LayerMask::kEverything & ~(1u << player);

    MeshRenderer& ahead = Cube({0, 0, 5});
    MeshRenderer& hero = Cube({1, 0, 6});
    hero.sceneObject().SetLayer(player);
    Cube({0, 0, -5});                      // behind
    Cube({200, 0, 5});                     // far to the side
    MeshRenderer& big = Cube({0, 0, -2});  // behind, but large enough to reach into the view
    big.transform().SetLocalScale(vec3(10));
    // Shares its place with the cube ahead, so the matrix lookup can't tell them apart. Only the
    // size check below shows that a renderer without a mesh adds no item.
    Cube({0, 0, 5}).mesh = Mesh::None;

    RenderList list;
    rw().Collect(cam, list);
    // Finds a renderer by its matrix. The list is captured by reference, so the same lambda looks
    // at the new contents after the second Collect.
    auto drawn = [&](const MeshRenderer& r) {
        for (const DrawItem& d : list.opaque)
            if (d.localToWorld == r.transform().localToWorldMatrix()) return true;
        return false;
    };
    EXPECT_TRUE(drawn(ahead));
    EXPECT_TRUE(drawn(big));
    EXPECT_FALSE(drawn(hero)) << "the Player layer is not drawn before the tap";
    EXPECT_EQ(list.opaque.size(), 2u);
    // Counts the small cube behind and the one far to the side. The masked hero and the cube
    // without a mesh are left out before the view test and don't count as culled.
    EXPECT_EQ(list.culled, 2);

    cam.cullingMask |= LayerMask::GetMask({"Player"});
    rw().Collect(cam, list);
    EXPECT_TRUE(drawn(hero));
    EXPECT_EQ(list.opaque.size(), 3u) << "the list is refilled, not appended to";
    EXPECT_EQ(list.camera, &cam);
    EXPECT_EQ(list.viewProjection, cam.viewProjectionMatrix());
}

TEST_F(RenderData, TransparentMeshesComeFarToNearAndEverySlotIsAPass) {
    Camera& cam = render_test::MakeMainCamera(world);
    auto glass = Material::Create("Glass", Color(1, 1, 1, 0.5f));
    glass->blendMode = BlendMode::Transparent;
    auto glow = Material::Create("Glow", Color::Hex(0x33dd77));
    glow->blendMode = BlendMode::Additive;
    Cube({0, 0, 3}, glass);
    Cube({0, 0, 9}, glass);
    Cube({0, 0, 6}, glow);
    MeshRenderer& emerald = Cube({0, 0, 4});
    // One mesh with three slots gives three draw items: an opaque one, an additive one that joins
    // the transparent list, and an empty slot.
    emerald.SetSharedMaterials({opaque, glow, nullptr});
    world.Create("bare").AddComponent<MeshRenderer>().transform().SetPosition({0, 0, 7});

    RenderList list;
    rw().Collect(cam, list);
    std::vector<float> depths;
    for (const DrawItem& d : list.transparent) depths.push_back(d.viewDepth);
    // The camera sits at the origin looking along +z, so view depth equals z. Additive items sort
    // in the same list as blended ones: 3, 9, 6 and emerald's 4 come out as 9, 6, 4, 3.
    EXPECT_EQ(depths, (std::vector<float>{9, 6, 4, 3}));
    ASSERT_EQ(list.opaque.size(), 3u);  // emerald's opaque slot and missing slot, the bare cube
    int missing = 0;
    for (const DrawItem& d : list.opaque) {
        // The front end may use the material without a null check, because an empty slot gets the
        // Missing material. That happens twice: emerald's third slot and the bare cube.
        ASSERT_NE(d.material, nullptr);
        missing += d.material == &Material::Missing();
    }
    EXPECT_EQ(missing, 2);
}

TEST_F(RenderData, SkinnedPartsFollowTheirLimbsAndCarryTheBodyFlash) {
    Camera& cam = render_test::MakeMainCamera(world);
    SceneObject& body = world.Create("character");
    body.transform().SetPosition({0, 0, 5});
    SceneObject& arm = world.Create("arm", &body.transform());
    arm.transform().SetLocalPosition({0.5f, 1, 0});
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMaterial(opaque);
    skin.AddPart(body.transform(), Mesh::Capsule);
    skin.AddPart(arm.transform(), Mesh::Capsule, {0, -0.25f, 0}, Identity(), vec3(0.3f));
    skin.Flash(Color::White(), 0.1f);

    RenderList list;
    rw().Collect(cam, list);
    ASSERT_EQ(list.opaque.size(), 2u);
    // Column 3 of the matrix is the translation. Body (0, 0, 5) plus arm (0.5, 1, 0) plus part
    // offset (0, -0.25, 0) gives (0.5, 0.75, 5); the part's 0.3 scale does not shrink its offset.
    ExpectNear(vec3(list.opaque[1].localToWorld[3]), {0.5f, 0.75f, 5});
    for (const DrawItem& d : list.opaque) {
        EXPECT_EQ(d.flash, 1.f);
        EXPECT_EQ(d.material, opaque.get());
    }

    // No Step comes between the move and Collect, so part matrices must be computed from the
    // limb's current transform and not from one cached per frame.
    arm.transform().SetPosition({2, 0, 8});  // the ragdoll flings the arm
    rw().Collect(cam, list);
    ExpectNear(vec3(list.opaque[1].localToWorld[3]), {2, -0.25f, 8});

    DestroyImmediate(&arm);
    // Ten frames outlast the 0.1 second flash, so the surviving body part is back to zero.
    world.Step(10);
    rw().Collect(cam, list);
    ASSERT_EQ(list.opaque.size(), 1u) << "a part whose limb is gone is skipped";
    EXPECT_EQ(list.opaque[0].flash, 0.f);
}

// Draws from Update, so its lines exist only after a Step: one for DrawLine and twelve for the
// cube's edges, 13 in all.
struct LineDrawer : Behaviour {
    bool draw = false;
    void Update() override {
        if (!draw) return;
        Gizmos::SetColor(Color::Red());
        Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
        Gizmos::DrawWireCube({0, 0, 0}, {1, 1, 1});
    }
};

TEST_F(RenderData, NumbersAndDebugLinesGoToTheMainCameraOnly) {
    Camera& main = render_test::MakeMainCamera(world);
    Camera& minimap = world.Create("minimap").AddComponent<Camera>();
    auto& drawer = world.Create("debug").AddComponent<LineDrawer>();
    DamageNumber number;
    number.Spawn({0, 0, 5}, 3);
    drawer.draw = true;
    world.Step();
    RenderList list;
    rw().Collect(main, list);
    EXPECT_EQ(list.numbers.size(), 1u);
    ASSERT_EQ(list.gizmos.size(), 13u);
    EXPECT_EQ(list.gizmos[0].color, Color::Red());
    // The list still holds the main camera's number and lines, so the empty checks also prove that
    // Collect clears them for a camera without the MainCamera tag.
    rw().Collect(minimap, list);
    EXPECT_TRUE(list.numbers.empty());
    EXPECT_TRUE(list.gizmos.empty());

    drawer.draw = false;
    world.Step();
    EXPECT_TRUE(rw().gizmoLines().empty()) << "debug lines last one frame";
    // The drawer left the colour red in the frame before, so it must be reset between frames, or
    // one script's colour would leak into the next one's lines.
    EXPECT_EQ(Gizmos::color(), Color::White());
    Gizmos::SetEnabled(false);
    drawer.draw = true;
    world.Step();
    EXPECT_TRUE(rw().gizmoLines().empty());
}

TEST_F(RenderData, LinesAndEffectsAreListedOnTheMaskAndTheLightComesFromTheScene) {
    Camera& cam = render_test::MakeMainCamera(world);
    RenderList list;
    rw().Collect(cam, list);
    LightingInfo defaults;
    // With no light in the scene, Collect hands over the values of a default LightingInfo.
    EXPECT_EQ(list.light.ambientColor, defaults.ambientColor);

    SceneObject& sun = world.Create("sun");
    sun.transform().SetRotation(Euler(50, -30, 0));
    Light& light = sun.AddComponent<Light>();
    light.intensity = 1.3f;
    auto& line = world.Create("guide").AddComponent<LineRenderer>();
    auto& single = world.Create("dot").AddComponent<LineRenderer>();
    // One point makes no segment, so this line is left out although its layer is visible.
    single.SetPositionCount(1);
    auto& fx = world.Create("fx").AddComponent<ParticleEffect>();
    // Between BeginBuild and EndBuild the new object stays asleep, so playOnAwake can be cleared
    // before the effect wakes. It then never starts playing and is not collected.
    world.scene().BeginBuild();
    SceneObject& idle = world.Create("idle fx");
    idle.AddComponent<ParticleEffect>().main.playOnAwake = false;
    world.scene().EndBuild();
    world.scene().Wake(idle);
    world.Step();
    rw().Collect(cam, list);
    EXPECT_EQ(list.lines, (std::vector<const LineRenderer*>{&line}));
    EXPECT_EQ(list.particles, (std::vector<const ParticleEffect*>{&fx}));
    EXPECT_FLOAT_EQ(list.light.intensity, 1.3f);
    ExpectNear(list.light.direction, sun.transform().forward());

    // An empty mask hides each layer, which shows that lines and particles obey it as meshes do.
    cam.cullingMask = 0;
    rw().Collect(cam, list);
    EXPECT_TRUE(list.lines.empty());
    EXPECT_TRUE(list.particles.empty());
}

}  // namespace
