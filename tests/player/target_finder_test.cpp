// The target volume: what enters and leaves the character's list, through real trigger contacts
// and through the handlers' duplicate rules.
#include "support/actor_scene.h"
#include "support/log_guard.h"

namespace actors_test {
namespace {

// Adds tagged solid objects to the actor scene and counts how often a transform stands in the
// character's list. A count is needed rather than a yes or no, because an enemy can be listed more
// than once.
class TargetVolume : public ActorScene {
protected:
    SceneObject& Solid(const std::string& name, const std::string& tag, vec3 position) {
        SceneObject& o = world.Create(name);
        o.SetTag(tag);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().center = {0, 0.5f, 0};
        return o;
    }
    int Count(const Transform& t) const {
        // The const_cast only serves to build a Ref to compare with; nothing is written through
        // it.
        return static_cast<int>(std::count(character->targets.begin(), character->targets.end(),
                                           Ref<Transform>(const_cast<Transform*>(&t))));
    }
};

TEST_F(TargetVolume, BoxesAndEnemiesComeAndGoWithTheirContacts) {
    CharController& c = BuildCharacter();
    SceneObject& crate = Solid("Crate", "Box", {0, 0, 10});
    SceneObject& foe = Solid("Foe", "Enemy", {10, 0, 0});
    SceneObject& rock = Solid("Rock", "Env", {0, 0, 1.5f});
    world.Step(2);
    EXPECT_TRUE(c.targets.empty()) << "only the rock is inside, and rocks are not targets";

    // Both come from 10 units away to 2, which is inside the volume; the steps let physics report
    // the contacts.
    crate.transform().SetPosition({0, 0, 2});
    foe.transform().SetPosition({2, 0, 0});
    world.Step(2);
    EXPECT_EQ(Count(crate.transform()), 1);
    EXPECT_EQ(Count(foe.transform()), 1);
    EXPECT_EQ(Count(rock.transform()), 0);

    // The volume travels with the character: walking away leaves both behind.
    c.transform().SetPosition({-20, 0, 0});
    world.Step(2);
    EXPECT_TRUE(c.targets.empty());
}

// Calls the handlers directly and never steps the world, so physics adds no contacts of its own
// and the counts are exact.
TEST_F(TargetVolume, EnemiesAreListedPerEntryAndBoxesOnce) {
    BuildCharacter();
    SceneObject& crate = Solid("Crate", "Box", {0, 0, 10});
    SceneObject& foe = Solid("Foe", "Enemy", {10, 0, 0});
    Collider& crateCollider = *crate.GetComponent<Collider>();
    Collider& foeCollider = *foe.GetComponent<Collider>();

    finder->OnTriggerEnter(foeCollider);
    finder->OnTriggerEnter(foeCollider);
    finder->OnTriggerEnter(crateCollider);
    finder->OnTriggerEnter(crateCollider);
    EXPECT_EQ(Count(foe.transform()), 2);
    EXPECT_EQ(Count(crate.transform()), 1);

    finder->OnTriggerExit(foeCollider);
    EXPECT_EQ(Count(foe.transform()), 1) << "one exit removes one entry";
    finder->OnTriggerExit(crateCollider);
    finder->OnTriggerExit(crateCollider);
    EXPECT_EQ(Count(crate.transform()), 0) << "a second exit finds nothing to remove";
    // The first of these exits takes out the enemy's remaining entry; the second must cope with an
    // empty list.
    finder->OnTriggerExit(foeCollider);
    finder->OnTriggerExit(foeCollider);
    EXPECT_TRUE(character->targets.empty());
}

TEST_F(TargetVolume, ABrokenBoxIsNoLongerATarget) {
    testing_support::ExpectWarning("Box 'Crate' broke with nothing to release");  // a bare box
    CharController& c = BuildCharacter();
    Box& box = BuildBox({0, 0, 2}, 1);
    world.Step(2);
    ASSERT_EQ(Count(box.transform()), 1);
    box.TakeDamage(1, nullptr);
    // Checked before any frame runs: breaking the box must itself drop the entry, without waiting
    // for a trigger exit.
    EXPECT_EQ(Count(box.transform()), 0);
    // The character has not moved, so its volume still covers the spot and a box that kept making
    // contact would be listed again.
    world.Step(3);
    EXPECT_EQ(Count(box.transform()), 0) << "untagged and without its collider, it stays out";
    EXPECT_TRUE(c.targets.empty());
}

}  // namespace
}  // namespace actors_test
