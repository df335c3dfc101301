// Loot boxes: the hit steps, the break and what it releases, and the box with nothing to release.
#include "enemies/foe_scene.h"
#include "support/log_guard.h"

#include <set>

namespace actors_test {
namespace {

// Loot-box scenes with the character ten units away from the origin and a stand-alone hitter. The
// hitter has a different value on each axis, so an effect placed at the origin or with swapped
// axes would show.
class LootBox : public FoeScene {
protected:
    LootBox() {
        BuildCharacter(vec3(0, 0, -10));
        hitter = &world.Create("Bullet");
        hitter->transform().SetPosition({0.3f, 0.7f, -0.4f});
    }
    /// A pickup template whose copies carry `name`.
    static Prefab Pickup(std::string name) {
        // The name is captured by value because the factory runs when the prefab is copied, after
        // this function has returned. A reference to the parameter would dangle by then.
        return Prefab(name, [name](Scene& s) -> SceneObject& {
            SceneObject& o = s.CreateObject(name);
            // A quarter-right-angle turn of the pickup's own, which lets the break test tell the
            // template's rotation from that of the unrotated box.
            o.transform().SetRotation(Euler(0, 45, 0));
            return o;
        });
    }
    SceneObject* hitter = nullptr;
};

TEST_F(LootBox, TheFirstHitShowsTheBarsThatThenFollowTheLife) {
    Box& box = BuildBox({0, 0, 0}, 10);
    world.Step();
    EXPECT_FLOAT_EQ(box.lifeSlider->maxValue(), 10);
    EXPECT_FALSE(box.lifeSlider->sceneObject().activeSelf());

    box.TakeDamage(4, &hitter->transform());
    EXPECT_TRUE(box.lifeSlider->sceneObject().activeSelf());
    EXPECT_TRUE(box.lifeSliderSecond->sceneObject().activeSelf());
    EXPECT_EQ(world.engine().render().floatingNumbers().back().text(), "4");
    // Thirty frames are half a second, so at speed 2 the trailing bar goes from 10 to 9, while the
    // front bar has already reached 10 - 4 = 6.
    world.Step(30);  // lerpSpeed 2: the trailing bar has come one unit down
    EXPECT_FLOAT_EQ(box.lifeSlider->value(), 6);
    EXPECT_NEAR(box.lifeSliderSecond->value(), 9, 1e-4f);
    EXPECT_TRUE(box.lifeSlider->sceneObject().activeSelf()) << "no timer: shown until the break";
}

TEST_F(LootBox, TheHitEffectAppearsWhereTheHitterWasWithTheBoxRotation) {
    // Box and hitter stand apart and the box is turned by 30 degrees, so the position can come
    // from the hitter alone and the rotation from the box alone.
    Box& box = BuildBox({4, 0, 2}, 10);
    box.transform().SetRotation(Euler(0, 30, 0));
    box.hitFX = Effect("BoxHit");
    world.Step();
    box.TakeDamage(1, &hitter->transform());
    SceneObject* fx = world.scene().Find("BoxHit");
    ASSERT_NE(fx, nullptr);
    ExpectNear(fx->transform().position(), hitter->transform().position());
    EXPECT_LT(Angle(fx->transform().rotation(), box.transform().rotation()), 1e-3f);
}

// A hit of exactly the remaining life breaks the box; the breaking hit still plays the hit
// animation and effect.
TEST_F(LootBox, BreaksInOrderAndReleasesExactlyOnePickup) {
    Box& box = BuildBox({0, 0, 0}, 3, {Pickup("Gem")});
    box.hitFX = Effect("BoxHit");
    // These Refs report destruction, which comes at different times: the bars are gone after the
    // next step, while the box itself lives on for two seconds, so the box reference below stays
    // usable until then.
    Ref<SceneObject> root(&box.sceneObject());
    Ref<SceneObject> bars(&box.lifeSlider->sceneObject());
    // Listed by hand so that the break has an entry to take out of the character's targets.
    character->targets.emplace_back(&box.transform());
    world.Step();

    box.TakeDamage(1, &hitter->transform());
    EXPECT_EQ(ActiveCount("Gem"), 0);
    // 1 + 2 uses up the life of 3 exactly. Tag, target list, pickup and shatter bodies are checked
    // before any step, so the break must do all of that within the damage call.
    box.TakeDamage(2, &hitter->transform());
    EXPECT_TRUE(box.CompareTag("Untagged"));
    EXPECT_TRUE(character->targets.empty());
    EXPECT_EQ(ActiveCount("Gem"), 1);
    EXPECT_EQ(ActiveCount("BoxHit"), 2) << "the breaking hit has its effect too";
    SceneObject* gem = world.scene().Find("Gem");
    ASSERT_NE(gem, nullptr);
    ExpectNear(gem->transform().position(), vec3(0, 1.5f, 0));
    EXPECT_LT(Angle(gem->transform().rotation(), Euler(0, 45, 0)), 1e-3f) << "its own rotation";
    for (const Ref<SceneObject>& piece : box.shatters)
        EXPECT_NE(piece->GetComponent<RigidBody>(), nullptr);

    // The collider and the bars are removed with a delay, so they are checked one step after the
    // break and not directly after the hit.
    world.Step();
    EXPECT_FALSE(bars);
    EXPECT_FALSE(box.collider);
    EXPECT_FALSE(box.GetComponent<BoxCollider>());

    box.TakeDamage(5, &hitter->transform());
    EXPECT_EQ(ActiveCount("Gem"), 1) << "a broken box ignores damage";
    EXPECT_EQ(ActiveCount("BoxHit"), 2);

    // The pieces fly apart and shrink, but go with the box after 2 s.
    world.StepSeconds(1);
    for (const Ref<SceneObject>& piece : box.shatters) {
        EXPECT_LT(piece->transform().localScale().x, 1.f);
        EXPECT_GT(piece->transform().localScale().x, 0.f);
        EXPECT_GT(Distance(piece->transform().position(), vec3(0)), 0.5f);
    }
    // One frame, 1 s and 0.95 s put this about 1.97 s after the break, just short of the two
    // seconds. The 0.1 s that follows crosses the limit.
    world.StepSeconds(0.95f);
    EXPECT_TRUE(root);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(root);
    EXPECT_EQ(ActiveCount("Gem"), 1) << "the pickup stays";
}

TEST_F(LootBox, BoxesWithTheSameListMayReleaseDifferentPickups) {
    const std::vector<Prefab> loot{Pickup("Gem"), Pickup("Pistol"), Pickup("Ruby")};
    std::set<std::string> seen;
    for (int i = 0; i < 24; ++i) {
        Box& box = BuildBox({static_cast<float>(i) * 3, 0, 20}, 1, loot);
        // The hitter may be null. The box is hit before any step has run, so a freshly built box
        // must already be able to break.
        box.TakeDamage(1, nullptr);
    }
    int released = 0;
    for (const char* name : {"Gem", "Pistol", "Ruby"}) {
        const int n = ActiveCount(name);
        released += n;
        if (n > 0) seen.insert(name);
    }
    EXPECT_EQ(released, 24) << "one each";
    // Two different pickups are enough, since the choice varies. Were the three equally likely, 24
    // boxes giving one and the same kind would happen about once in 94 billion runs.
    EXPECT_GE(seen.size(), 2u);
}

// The box with an empty list breaks like any other and releases nothing.
TEST_F(LootBox, AnEmptySpawnableListBreaksAndReleasesNothing) {
    testing_support::ExpectWarning(
        "Box 'Crate' broke with nothing to release (empty spawnable list)");
    Box& box = BuildBox({0, 0, 0}, 2);
    Ref<SceneObject> root(&box.sceneObject());
    world.Step();
    // Compared right after the break and before the next step, while delayed removals are still
    // pending and cannot hide a new object. The box has no hit effect here, which would otherwise
    // add one.
    const size_t before = world.scene().objectCount();
    world.log().Clear();
    box.TakeDamage(2, nullptr);
    EXPECT_TRUE(box.CompareTag("Untagged"));
    EXPECT_EQ(world.scene().objectCount(), before);
    // A second hit on the broken box must not repeat the message about the empty list, which is
    // why at most one warning is accepted at the end.
    box.TakeDamage(2, nullptr);
    world.StepSeconds(2.1f);
    EXPECT_FALSE(root);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0);
    EXPECT_LE(world.log().Count(LogLevel::Warning), 1);
}

TEST_F(LootBox, LockPaintsThePiecesAndHidesTheBars) {
    // The material has to be set on the level before Lock is called, because Lock takes it from
    // there. The pieces are compared with the very same material object, not with its colour.
    level->lockedBox = std::make_shared<Material>("Locked", Color::Hex(0x555555));
    Box& box = BuildBox({0, 0, 0}, 2);
    box.Lock();
    for (const Ref<SceneObject>& piece : box.shatters)
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->sharedMaterial(), level->lockedBox);
    // The bars' parent is what gets hidden, so both bars disappear whatever their own active flags
    // say.
    EXPECT_FALSE(box.lifeSlider->transform().parent()->sceneObject().activeSelf());
}

}  // namespace
}  // namespace actors_test
