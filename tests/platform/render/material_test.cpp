// Shared and instanced materials, and the hit flash.
#include "render_test_util.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Checks when a renderer draws a shared material, when it gets a copy of its own, and how a hit
// flash runs. Asking for material() or materials() puts copies in the renderer's slots, while
// sharedMaterial() just reports what is there. The order of calls therefore matters: a check on
// the shared state has to come before the first request for an instance.
class Materials : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(Materials, AnInstanceIsClonedOnceAndNeverTouchesTheSharedMaterial) {
    auto wood = Material::Create("Wood", Color::Hex(0x9c6b3c));
    auto& a = world.Create("crate a").AddComponent<MeshRenderer>(Mesh::BevelCube, wood);
    auto& b = world.Create("crate b").AddComponent<MeshRenderer>(Mesh::BevelCube, wood);
    EXPECT_EQ(a.sharedMaterial(), wood);
    EXPECT_FALSE(a.isMaterialInstance());

    std::shared_ptr<Material> mine = a.material();
    EXPECT_NE(mine, wood);
    EXPECT_EQ(mine->name, "Wood (Instance)");
    EXPECT_EQ(mine->color, wood->color) << "the instance starts as a copy";
    // Changes a plain value and a nested one; neither may reach wood, which crate b still draws.
    mine->color = Color::Red();
    mine->mainTextureOffset.x -= 0.02f;
    EXPECT_EQ(wood->color, Color::Hex(0x9c6b3c));
    EXPECT_EQ(wood->mainTextureOffset, vec2(0, 0));
    EXPECT_EQ(b.sharedMaterial(), wood);
    EXPECT_EQ(a.material(), mine) << "later calls return the same instance";
    EXPECT_EQ(a.sharedMaterial(), mine) << "the instance is what the renderer draws";
    EXPECT_TRUE(a.isMaterialInstance());

    // putting a shared material (a dead body's material) drops the instance
    auto dead = Material::Create("Dead", Color::Hex(0x555555));
    a.SetSharedMaterial(dead);
    EXPECT_EQ(a.sharedMaterial(), dead);
    EXPECT_FALSE(a.isMaterialInstance());
    EXPECT_EQ(mine->color, Color::Red()) << "whoever kept the old instance still has it";
}

TEST_F(Materials, EverySlotCanBeInstancedAndAMissingOneStartsWhite) {
    auto& bare = world.Create("bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(bare.sharedMaterial(), nullptr);
    // The empty slot is read first, because this call fills it: a renderer without materials then
    // has one slot.
    EXPECT_EQ(bare.material()->color, Color::White());
    EXPECT_EQ(bare.materialCount(), 1);

    auto body = Material::Create("Body", Color::Hex(0x2f7bff));
    auto glow = Material::Create("Glow", Color::Hex(0x33dd77));
    auto& r = world.Create("emerald").AddComponent<MeshRenderer>();
    // The middle slot is left empty on purpose: it must get an instance as well, without shifting
    // glow from index 2.
    r.SetSharedMaterials({body, nullptr, glow});
    const auto& mats = r.materials();
    ASSERT_EQ(mats.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.isMaterialInstance(i));
    EXPECT_NE(mats[0], body);
    EXPECT_EQ(mats[2]->color, glow->color);
    // An index past the last slot answers false.
    EXPECT_FALSE(r.isMaterialInstance(3));
}

TEST_F(Materials, AFlashLastsItsScaledSeconds) {
    auto& r = world.Create("enemy").AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(r.flashAmount(), 0.f);
    r.Flash(Color::White(), 0.1f);
    EXPECT_EQ(r.flashAmount(), 1.f);
    world.Step(5);  // 0.083 s
    EXPECT_EQ(r.flashAmount(), 1.f);
    Time::SetTimeScale(0);
    world.Step(30);
    EXPECT_EQ(r.flashAmount(), 1.f) << "a paused game keeps its flash";
    Time::SetTimeScale(1);
    // Seven unpaused frames in all, about 0.117 s, which is past the 0.1 s flash; the 30 paused
    // ones do not count.
    world.Step(2);
    EXPECT_EQ(r.flashAmount(), 0.f);
    r.Flash(Color::Red(), 1.f);
    r.Flash(Color::White(), 0.05f);  // a new flash replaces the running one
    // Four frames outlast the 0.05 s of the white flash but not the second of the red one, so the
    // old end time must be gone too.
    world.Step(4);
    EXPECT_EQ(r.flashAmount(), 0.f);
    EXPECT_EQ(r.flashColor(), Color::White());

    // a whole model flashes at once
    SceneObject& box = world.Create("box");
    auto& shell = box.AddComponent<MeshRenderer>();
    auto& piece = world.Create("piece", &box.transform()).AddComponent<MeshRenderer>();
    // The object passed in flashes along with its children: shell sits on box itself and piece on
    // a child.
    FlashInChildren(box, Color::White(), 0.1f);
    EXPECT_EQ(shell.flashAmount(), 1.f);
    EXPECT_EQ(piece.flashAmount(), 1.f);
}

}  // namespace
