// The guide line of the real level scene: shown only on the first level ever, drawn flat from
// the character to the plain box it aims at with chevrons scrolling on a material of its own,
// and gone when the loot phase ends.
#include "content/look.h"
#include "level_fixture.h"
#include "persistence/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/render/line_renderer.h"

using namespace platform;

namespace shell_tests {
namespace {

class Guide : public LevelFixture {
protected:
    TutorialBehaviour* guide() { return world.scene().FindObjectOfType<TutorialBehaviour>(); }
    LineRenderer& line() { return *guide()->lR; }
    CharController& hero() { return *CharController::charController; }

    SceneObject& BoxAt(const char* name, vec3 offsetFromHero) {
        SceneObject& box = world.Create(name);
        box.transform().SetPosition(hero().transform().position() + offsetFromHero);
        return box;
    }
    /// The character's only target, as its target volume would report it.
    void Aim(SceneObject& box) {
        hero().targets = {Ref<Transform>(&box.transform())};
        hero().target = &box.transform();
    }
    static vec3 OnGround(vec3 p) { return vec3(p.x, 0.1f, p.z); }
};

TEST_F(Guide, TheFirstLevelEverShowsAScrollingChevronLineOnAMaterialOfItsOwn) {
    Load();
    ASSERT_TRUE(guide());
    EXPECT_FALSE(line().enabled()) << "hidden until the tap";
    EXPECT_FALSE(guide()->activeLine);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::TutorialActive));

    StartLevel();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::TutorialActive), 1);
    ASSERT_TRUE(guide());
    EXPECT_TRUE(guide()->activeLine);
    EXPECT_TRUE(line().enabled());

    const std::shared_ptr<Material> shared = content::GameMaterials().guideLine;
    const std::shared_ptr<Material>& mine = guide()->linematerial;
    ASSERT_TRUE(mine);
    EXPECT_NE(mine, shared);
    EXPECT_TRUE(line().isMaterialInstance());
    EXPECT_EQ(mine->mainTexture, TexturePattern::Chevrons);

    // 5 units apart on the ground (3, 4); the height of either end does not count.
    SceneObject& box = BoxAt("Crate 1", vec3(3, 1.5f, 4));
    Aim(box);
    world.Step();
    EXPECT_EQ(line().GetPosition(0), OnGround(hero().transform().position()));
    EXPECT_EQ(line().GetPosition(1), OnGround(box.transform().position()));
    EXPECT_NEAR(mine->mainTextureScale.x, 4, 1e-5f) << "the length less one";
    EXPECT_FLOAT_EQ(mine->mainTextureScale.y, 1);

    const float offset = mine->mainTextureOffset.x;
    world.Step(30);
    EXPECT_NEAR(mine->mainTextureOffset.x, offset - 0.6f, 1e-4f) << "0.02 a frame";
    EXPECT_EQ(shared->mainTextureOffset, vec2(0)) << "the shared material never scrolls";
    EXPECT_EQ(shared->mainTextureScale, vec2(1));
}

TEST_F(Guide, EmeraldAndMetalBoxesAreSkippedAndTheLineKeepsThePreviousBox) {
    Load();
    StartLevel();
    SceneObject& crate = BoxAt("Crate 2", vec3(2, 0, 0));
    Aim(crate);
    world.Step();
    const vec3 end = OnGround(crate.transform().position());
    ASSERT_EQ(line().GetPosition(1), end);
    for (const char* name : {"Emerald Box 3", "MetalBox", "Old MetalBox 7", "Emerald"}) {
        Aim(BoxAt(name, vec3(-2, 0, 3)));
        world.Step();
        EXPECT_EQ(guide()->target.get(), &crate) << name;
        EXPECT_EQ(line().GetPosition(1), end) << name;
    }
}

TEST_F(Guide, EveryLaterLevelRemovesTheGuideAtTheTap) {
    Load();
    StartLevel();
    Load();  // a retry, or any later level
    ASSERT_TRUE(guide()) << "there until the tap";
    StartLevel();
    world.Step();
    EXPECT_FALSE(guide());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::TutorialActive), 1);
}

TEST_F(Guide, TheGuideIsGoneOnTheFrameAfterTheLootPhaseEnds) {
    Load();
    StartLevel();
    GameManager& game = *GameManager::instance;
    ASSERT_TRUE(world.StepUntil([&] { return game.lootPhaseDone; }, 60));
    world.Step();
    EXPECT_FALSE(guide());
}

}  // namespace
}  // namespace shell_tests
