// The engine's render data as draw data, without GL: materials, flashes, cameras, lines,
// particles and floating numbers map to what the renderer reads.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/scene_collector.h"

#include "platform/render/render.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Most tests here put objects into a TestWorld, step the engine once and let the SceneCollector
// turn what it finds into one DrawData per camera, so the expectations read plain values and need
// no window. The constructor supplies the tagged main camera without which there would be no view
// to collect. World, collector and view list are fresh for each test, but within a test a
// collector setting such as blob shadows stays on for later collections.
class Collector : public ::testing::Test {
protected:
    Collector() {
        SceneObject& cam = world.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition(vec3(0, 10, -10));
        cam.transform().LookAt(vec3(0));
        camera = &cam.AddComponent<Camera>();
    }
    // Steps first so that components added by the test have run a frame before they are collected.
    // The reference points into `views`, which the next call fills again, so read one result
    // before asking for another. A negative main view index falls back to view 0.
    const app::DrawData& Collect() {
        world.Step();
        size_t n = collector.Collect(world.engine(), 1920, views);
        EXPECT_GE(n, 1u);
        return views[collector.mainView() >= 0 ? collector.mainView() : 0];
    }
    // A null material is a valid argument: the renderer then shows the missing-material colour.
    MeshRenderer& Model(Mesh mesh, std::shared_ptr<Material> m, vec3 p = vec3(0)) {
        SceneObject& o = world.Create("Model");
        o.transform().SetPosition(p);
        return o.AddComponent<MeshRenderer>(mesh, std::move(m));
    }
    TestWorld world;
    Camera* camera = nullptr;
    app::SceneCollector collector;
    std::vector<app::DrawData> views;
};

TEST_F(Collector, MaterialsBecomeSurfaceLooks) {
    auto m = Material::Create("Glow", Color(0.2f, 0.4f, 0.6f, 0.5f));
    m->mainTexture = TexturePattern::Dots;
    m->patternColor = Color(1, 0, 0, 0.5f);
    m->mainTextureScale = vec2(2, 3);
    m->mainTextureOffset = vec2(0.25f, 0);
    m->emissionColor = Color(0.1f, 0.2f, 0.3f);
    m->smoothness = 0.9f;
    m->unlit = true;
    app::SurfaceLook look = app::SceneCollector::LookOf(*m);
    EXPECT_EQ(look.pattern, app::SurfacePattern::Dots);
    EXPECT_EQ(look.color.a, 1) << "opaque ignores alpha";
    EXPECT_EQ(look.patternColor, vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(look.textureScale, vec2(2, 3));
    EXPECT_EQ(look.textureOffset, vec2(0.25f, 0));
    EXPECT_NEAR(look.emission.z, 0.3f, 1e-6);
    EXPECT_TRUE(look.unlit);
    // The alpha of 0.5 was there all along; only the blend mode decides whether it reaches the
    // look. LookOf reads the material on each call, so later edits show up at once.
    m->blendMode = BlendMode::Transparent;
    EXPECT_EQ(app::SceneCollector::LookOf(*m).color.a, 0.5f);
    EXPECT_EQ(app::SceneCollector::LookOf(*m).blend, app::SurfaceBlend::Transparent);
    m->blendMode = BlendMode::Additive;
    EXPECT_EQ(app::SceneCollector::LookOf(*m).blend, app::SurfaceBlend::Additive);
}

TEST_F(Collector, BlobShadowsTakeTheCrowdOutOfTheShadowPass) {
    auto red = Material::Create("Red", Color::Red());
    MeshRenderer& box = Model(Mesh::BevelCube, red, vec3(2, 0.5f, 0));
    SceneObject& body = world.Create("Body");
    body.transform().SetPosition(vec3(-1, 0, 0));
    SkinnedMeshRenderer& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMaterial(red);
    skin.AddPart(body.transform(), Mesh::BevelCube, vec3(0, 0.5f, 0), Identity(), vec3(0.5f));
    // The body shares the BevelCube mesh with the box, so one batch will later hold both a caster
    // and a non-caster.
    skin.AddPart(body.transform(), Mesh::Sphere, vec3(0, 1.2f, 0), Identity(), vec3(0.4f));
    (void)box;

    // Without blobs every part casts a shadow; the casters come first in each batch.
    const app::DrawData& cast = Collect();
    // Two bevel cubes cast, the box and the body's lower part, and one sphere, the body's upper
    // part.
    EXPECT_EQ(cast.castingCount(Mesh::BevelCube), 2u);
    EXPECT_EQ(cast.castingCount(Mesh::Sphere), 1u);
    EXPECT_TRUE(cast.blendedRuns().empty());

    // From here the skinned parts are still drawn but leave the shadow pass: casting bevel cubes
    // go from 2 to 1, casting spheres from 1 to 0, while the bevel cube batch keeps both
    // instances.
    collector.SetBlobShadows(true);
    const app::DrawData& blobs = Collect();
    ASSERT_EQ(blobs.instances(Mesh::BevelCube).size(), 2u);
    EXPECT_EQ(blobs.castingCount(Mesh::BevelCube), 1u) << "the box still casts";
    // The caster flag sits in params.z. Because casters lead the batch, castingCount is enough to
    // pick them out as a prefix; a non-caster at index 0 would break that.
    EXPECT_EQ(blobs.instances(Mesh::BevelCube)[0].params.z, 1) << "casters first";
    EXPECT_EQ(blobs.castingCount(Mesh::Sphere), 0u);
    // One soft blob on the floor under the body, casting nothing itself.
    ASSERT_EQ(blobs.blendedRuns().size(), 1u);
    EXPECT_EQ(blobs.blendedRuns()[0].mesh, Mesh::Plane);
    const app::InstanceData& blob = blobs.blendedInstances()[0];
    EXPECT_EQ(blob.params.x, static_cast<float>(app::SurfacePattern::Blob));
    EXPECT_EQ(blob.params.z, 0);
    // The fourth column of the model matrix is the translation: the blob follows the body's x of
    // -1 and lies 0.03 above its height of 0.
    EXPECT_NEAR(blob.model[3].x, -1, 1e-5);
    EXPECT_NEAR(blob.model[3].y, 0.03f, 1e-5);
    EXPECT_GT(blob.color.a, 0);
}

TEST_F(Collector, InstancesFlashesShadowsAndTheMissingMaterial) {
    auto red = Material::Create("Red", Color::Red());
    MeshRenderer& a = Model(Mesh::Sphere, red, vec3(-1, 0, 0));
    MeshRenderer& b = Model(Mesh::Sphere, red, vec3(1, 0, 0));
    // Asking for material() gives this renderer its own copy, so turning it blue leaves `red` and
    // the other sphere alone.
    b.material()->color = Color(0, 0, 1);  // b's own instance
    b.Flash(Color(1, 1, 0), 1);
    a.castShadows = false;
    Model(Mesh::Cube, nullptr, vec3(0, 0, 2));
    const app::DrawData& d = Collect();
    const auto& spheres = d.instances(Mesh::Sphere);
    ASSERT_EQ(spheres.size(), 2u);
    int blue = 0, flashing = 0, shadowless = 0;
    // The spheres are counted by property, not looked up by index: the first one casts no shadow,
    // so it does not keep its creation order in a batch that puts casters first.
    for (const auto& s : spheres) {
        blue += s.color.b > 0.5f;
        // The flash colour must match exactly, but its strength only has to be above one half, so
        // the check does not hang on the exact value after the step.
        flashing += s.flash.a > 0.5f && s.flash.r == 1 && s.flash.b == 0;
        shadowless += s.params.z == 0;
    }
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(flashing, 1);
    EXPECT_EQ(shadowless, 1);
    EXPECT_EQ(red->color, Color::Red()) << "the shared material is untouched";
    ASSERT_EQ(d.instances(Mesh::Cube).size(), 1u);
    const Color magenta = Material::Missing().color;
    EXPECT_EQ(d.instances(Mesh::Cube)[0].color, vec4(magenta.r, magenta.g, magenta.b, 1));
}

TEST_F(Collector, CamerasGiveViewportsClearsAndDepthOrder) {
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);
    SceneObject& o = world.Create("Overlay Camera");
    Camera& overlay = o.AddComponent<Camera>();
    // Cameras are collected in rising depth, so the overlay lands in views[1], after the main
    // camera.
    overlay.depth = 5;
    overlay.clearFlags = CameraClearFlags::Depth;
    overlay.rect = vec4(0.5f, 0, 0.5f, 0.5f);
    // Collects directly instead of through Collect(), because this test needs the number of views
    // and looks at both of them.
    world.Step();
    size_t n = collector.Collect(world.engine(), 1920, views);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(collector.mainView(), 0);
    EXPECT_TRUE(views[0].view.clearColorBuffer);
    EXPECT_EQ(views[0].view.clearColor, vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FALSE(views[1].view.clearColorBuffer);
    EXPECT_TRUE(views[1].view.clearDepth);
    // The rect is a fraction of a 1080 by 1920 screen: x is 0.5 * 1080 = 540, the width is also
    // 540 and the height is 0.5 * 1920 = 960. The screen height below stays the full 1920, not the
    // viewport's 960.
    EXPECT_EQ(views[1].view.viewport, vec4(540, 0, 540, 960));
    EXPECT_EQ(views[1].view.screenHeight, 1920);
}

TEST_F(Collector, LinesBecomeRibbonsWithTheirWidthsColoursAndTexture) {
    SceneObject& o = world.Create("Line");
    LineRenderer& line = o.AddComponent<LineRenderer>();
    auto m = Material::Create("Guide", Color(1, 1, 1, 0.5f));
    m->mainTexture = TexturePattern::Chevrons;
    m->blendMode = BlendMode::Additive;
    line.SetSharedMaterial(m);
    // The offset is written to the line's own instance, so the ribbon must take its look from
    // there and not from the shared `m`, whose offset is unchanged.
    line.material()->mainTextureOffset = vec2(-3, 0);  // a scrolling instance
    line.SetPositions(std::vector<vec3>{vec3(0), vec3(1, 0, 0), vec3(1, 0, 1)});
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    line.startColor = Color(1, 0, 0);
    line.endColor = Color(0, 0, 1);
    line.textureMode = LineTextureMode::Tile;
    line.loop = true;
    const app::DrawData& d = Collect();
    ASSERT_EQ(d.ribbonCount(), 1u);
    const app::Ribbon& r = d.ribbon(0);
    ASSERT_EQ(r.points.size(), 4u) << "a loop returns to the first point";
    EXPECT_EQ(r.points.back().position, vec3(0));
    // Width runs from start to end over the whole loop, so the closing point has the end width of
    // 0.6 although it lies where the first point has 0.2.
    EXPECT_FLOAT_EQ(r.points.front().width, 0.2f);
    EXPECT_FLOAT_EQ(r.points.back().width, 0.6f);
    // Red with alpha 1 times white with alpha 0.5 gives (1, 0, 0, 0.5).
    EXPECT_EQ(r.points.front().color, vec4(1, 0, 0, 0.5f)) << "line colour times material";
    EXPECT_TRUE(r.tile);
    EXPECT_TRUE(r.additive);
    EXPECT_EQ(r.pattern, app::SurfacePattern::Chevrons);
    EXPECT_EQ(r.textureOffset, vec2(-3, 0));
}

TEST_F(Collector, ParticlesAndFloatingNumbers) {
    SceneObject& o = world.Create("Burst");
    ParticleEffect& dots = o.AddComponent<ParticleEffect>();
    dots.Stop(true);  // it played on awake; only the emitted ones stay
    dots.main.startSpeed = 0.f;
    dots.renderer.blendMode = BlendMode::Additive;
    dots.Emit(5);
    SceneObject& o2 = world.Create("Chips");
    ParticleEffect& chips = o2.AddComponent<ParticleEffect>();
    chips.Stop(true);
    chips.main.startSpeed = 0.f;
    chips.renderer.renderMode = ParticleRenderMode::Mesh;
    chips.renderer.mesh = Mesh::Wedge;
    chips.Emit(3);
    DamageNumber style;
    style.spread = 0;
    // The style is a plain local value, not a component; spawning is enough for the number to
    // reach the draw data as text.
    style.Spawn(vec3(0, 1, 0), 42);
    const app::DrawData& d = Collect();
    // Only the five dots count here; particles drawn as meshes go to the instance lists instead.
    ASSERT_EQ(d.particles.size(), 5u);
    EXPECT_TRUE(d.particles[0].additive);
    // Mesh particles fade over their life, so they draw blended.
    size_t wedges = d.instances(Mesh::Wedge).size();
    // Adds the opaque instances and every blended run of the mesh, so the total is 3 however the
    // wedges are split into runs.
    for (const app::BlendedRun& run : d.blendedRuns())
        wedges += run.mesh == Mesh::Wedge ? run.count : 0;
    EXPECT_EQ(wedges, 3u);
    ASSERT_EQ(d.textCount(), 1u);
    EXPECT_EQ(d.text(0).text, "42");
    EXPECT_GT(d.text(0).worldSize, 0);
}

}  // namespace

#endif
