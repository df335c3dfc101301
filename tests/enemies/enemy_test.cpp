// The enemy: its life by level, the rise, its attack and damage radii, hits, death with its
// payout and removal, and the side states (a dead character, the G key).
#include "enemies/foe_scene.h"
#include "support/log_guard.h"

namespace actors_test {
namespace {

// The character stands at the enemies' risen height, so distances are horizontal.
constexpr float kRisen = 0.8f;

class Foe : public FoeScene {
protected:
    Foe() { BuildCharacter(vec3(0, kRisen, 0)); }

    // The path is relative to the enemy and must exist, since the result of Find is used without a
    // check.
    SceneObject& Part(Enemy& e, const char* path) {
        return e.transform().Find(path)->sceneObject();
    }
};

class FoeLife : public Foe, public ::testing::WithParamInterface<int> {};

TEST_P(FoeLife, GainsThreeLifePerLevel) {
    // The level is set before the enemy is spawned, because its life is worked out when it starts.
    // With the base life of 10 this gives 13, 22 and 40 for levels 1, 4 and 10, and both bars
    // begin full.
    level->level = GetParam();
    Enemy& e = SpawnEnemy({20, kRisen, 0});
    world.Step();
    const float life = kBaseLife + 3.f * static_cast<float>(GetParam());
    EXPECT_FLOAT_EQ(e.life, life);
    EXPECT_FLOAT_EQ(e.lifeSlider->maxValue(), life);
    EXPECT_FLOAT_EQ(e.lifeSlider->value(), life);
    EXPECT_FLOAT_EQ(e.lifeSliderSecond->value(), life);
    EXPECT_EQ(e.target.get(), &character->transform());
}

INSTANTIATE_TEST_SUITE_P(Enemy, FoeLife, ::testing::Values(1, 4, 10));

TEST_F(Foe, RisesForThreeSecondsWithItsRagdollOffThenChases) {
    // the foe scene has no navmesh: the chase is the agent switched on
    testing_support::ExpectWarning(
        "NavAgent 'Enemy': the scene has no navmesh; the agent stays put");
    // Starts below ground, so the rise covers 2.3 units, from -1.5 to 0.8. Halfway through, the
    // height must lie strictly between the two, which rules out a jump at the start or at the end.
    Enemy& e = SpawnEnemy({20, -1.5f, 0});
    NavAgent& agent = *e.GetComponent<NavAgent>();
    RigidBody& body = *e.GetComponent<RigidBody>();
    SceneObject& hips = Part(e, "Model/Hips");
    SceneObject& hitbox = Part(e, "Model/Collider");
    world.Step();
    EXPECT_FALSE(hips.GetComponent<Collider>()->enabled());
    EXPECT_TRUE(hips.GetComponent<RigidBody>()->isKinematic());
    // The ragdoll switch-off goes through the model's parts but spares the child with this name,
    // so the enemy can be hit while it rises. Renaming that child would make it part of the
    // ragdoll.
    EXPECT_TRUE(hitbox.GetComponent<Collider>()->enabled()) << "named \"Collider\": untouched";
    EXPECT_FALSE(hitbox.GetComponent<RigidBody>()->isKinematic());
    EXPECT_TRUE(e.GetComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(body.isKinematic());

    world.StepSeconds(1.5f);
    const float y = e.transform().position().y;
    EXPECT_GT(y, -1.5f);
    EXPECT_LT(y, kRisen);
    EXPECT_FALSE(agent.enabled()) << "no chase while rising";
    EXPECT_TRUE(body.isKinematic());

    // The agent being switched on marks the end of the rise. The final height is then compared
    // exactly, and the enemy's own body stops being kinematic at the same point.
    ASSERT_TRUE(world.StepUntil([&] { return agent.enabled(); }, 2));
    EXPECT_NEAR(Time::time(), 3 + kFrame, 2 * kFrame);
    EXPECT_FLOAT_EQ(e.transform().position().y, kRisen);
    EXPECT_FALSE(body.isKinematic());
}

// The swing starts inside 2 units and its blow lands inside 3: a character that backs off to
// less than 3 during the swing is still hit, one life point per blow.
TEST_F(Foe, SwingsInsideTwoAndLandsInsideThree) {
    // Exactly 2 units away does not start a swing, so the comparison is strict; 1.99 does.
    Enemy& e = SpawnEnemy({2.f, kRisen, 0});
    world.Step(10);
    EXPECT_FALSE(e.animator->IsInState("Swing")) << "at 2: no swing";
    e.transform().SetPosition({2.9f, kRisen, 0});
    world.Step(10);
    EXPECT_FALSE(e.animator->IsInState("Swing")) << "between 2 and 3: no swing";
    EXPECT_FLOAT_EQ(character->life, 10);

    e.transform().SetPosition({1.99f, kRisen, 0});
    world.Step();
    EXPECT_TRUE(e.animator->IsInState("Swing"));
    // Moves the character after the swing has begun: 1.99 + 0.9 = 2.89, outside the starting range
    // but inside the landing range. The distance is therefore measured again when the blow lands.
    character->transform().SetPosition({-0.9f, kRisen, 0});  // 2.89 away when the blow lands
    ASSERT_TRUE(world.StepUntil([&] { return character->life < 10; }, 1));
    EXPECT_FLOAT_EQ(character->life, 9);
}

TEST_F(Foe, TheBlowFromTheRelayReachesOnlyInsideThree) {
    struct Case {
        float distance;
        bool hits;
    };
    Enemy& e = SpawnEnemy({30, kRisen, 0});
    SceneObject& model = Part(e, "Model");
    world.Step();
    // Sends the attack message straight to the model, without a swing, so the landing range is the
    // one thing tested. 2.99 hits and exactly 3 misses.
    for (Case k : {Case{2.99f, true}, Case{3.f, false}, Case{0.5f, true}, Case{8.f, false}}) {
        SCOPED_TRACE(k.distance);
        e.transform().SetPosition({k.distance, kRisen, 0});
        // Taken anew for each row, because two of the four blows hit and the loss carries over.
        const float before = character->life;
        EXPECT_TRUE(model.SendMessage("Attack"));
        EXPECT_FLOAT_EQ(character->life, k.hits ? before - 1 : before);
    }
}

TEST_F(Foe, EachHitShowsTheBarsForOneSecondAndTheyCloseAtTwentyAndSix) {
    Enemy& e = SpawnEnemy({30, kRisen, 0});
    world.Step();
    Slider& fast = *e.lifeSlider;
    Slider& slow = *e.lifeSliderSecond;  // life 13 at level 1
    EXPECT_FALSE(fast.sceneObject().activeSelf());

    e.TakeDamage(3);
    EXPECT_TRUE(fast.sceneObject().activeSelf());
    EXPECT_TRUE(slow.sceneObject().activeSelf());
    EXPECT_EQ(ActiveCount("EnemyHit"), 1);
    ASSERT_FALSE(world.engine().render().floatingNumbers().empty());
    EXPECT_EQ(world.engine().render().floatingNumbers().back().text(), "3");
    // Six frames are a tenth of a second. At 20 per second the front bar drops from 13 to 11, and
    // at 6 per second the trailing bar drops to 12.4. Three more frames would take the front bar
    // to 10, which is also where it must stop.
    world.Step(6);
    EXPECT_NEAR(fast.value(), 11, 1e-4f);
    EXPECT_NEAR(slow.value(), 12.4f, 1e-4f);
    world.Step(3);
    EXPECT_FLOAT_EQ(fast.value(), 10);

    world.Step(21);  // half a second after the first hit
    e.TakeDamage(1);
    // This is 88 frames after the first hit, when a timer that was not restarted would have hidden
    // the bars long ago, but 58 after the second. Four more frames pass the full second.
    world.Step(58);
    EXPECT_TRUE(fast.sceneObject().activeSelf()) << "the second hit restarted the second";
    world.Step(4);
    EXPECT_FALSE(fast.sceneObject().activeSelf());
    EXPECT_FALSE(slow.sceneObject().activeSelf());
    // The trailing bar also finishes its way while the bars are on show: 13 - 3 - 1 = 9.
    EXPECT_NEAR(slow.value(), 9, 1e-4f);
}

TEST_F(Foe, DamageEqualToTheRemainingLifeKills) {
    testing_support::ExpectWarning("Enemy 'Enemy' died with no wallet in the scene: nothing paid");
    Enemy& e = SpawnEnemy({30, kRisen, 0});
    world.Step();
    // 12.5 leaves 0.5 of the 13 life points, so the enemy keeps its tag; the second hit takes
    // exactly the rest. Both values are exact in binary, so the life can be compared with 0.
    e.TakeDamage(12.5f);
    EXPECT_TRUE(e.CompareTag("Enemy"));
    e.TakeDamage(0.5f);
    EXPECT_FLOAT_EQ(e.life, 0);
    EXPECT_FALSE(e.CompareTag("Enemy"));
}

// Level 4 with incomeCount 3 credits 7 coins at once; the five flying coins credit nothing.
TEST_F(Foe, DeathPaysLeavesTheListsRagdollsAndIsGoneTwoSecondsLater) {
    CurrenciesHandler& wallet = BuildWallet();
    level->level = 4;
    level->incomeCount = 3;
    // 2.5 units away is too far to start a swing, yet near enough for the character's target
    // volume to list the enemy by itself. Together with the entry added by hand there are two, so
    // removing just the first match would not be enough.
    Enemy& e = SpawnEnemy({2.5f, kRisen, 0});
    Ref<SceneObject> body(&e.sceneObject());
    level->enemyList.emplace_back(body.get());
    character->targets.emplace_back(&e.transform());
    world.Step(2);  // the target volume lists it once more
    ASSERT_EQ(std::count(character->targets.begin(), character->targets.end(),
                         Ref<Transform>(&e.transform())),
              2);
    const int64_t coins = wallet.GetAmount(CurrencyTypes::Coins);
    // Bars and hips are fetched before the death, while the enemy's links to them are known to be
    // valid.
    Ref<SceneObject> bars(&e.lifeSlider->transform().parent()->sceneObject());
    RigidBody& hips = *e.hips;

    // The killing hit is dealt inside a frame, so the delayed removals have been carried out when
    // this returns and the missing components can be checked without another step. The payout is
    // checked in the callback, since it must not wait for the flying coins.
    DuringNextFrame([&] {
        // 22 is the full life at level 4, 10 + 3 × 4, so one hit kills.
        e.TakeDamage(22);
        EXPECT_EQ(wallet.GetAmount(CurrencyTypes::Coins), coins + 7);
    });
    EXPECT_EQ(ActiveCount(kCoinName), 5);
    EXPECT_TRUE(level->enemyList.empty());
    EXPECT_TRUE(character->targets.empty()) << "both entries removed";
    EXPECT_TRUE(e.CompareTag("Untagged"));
    EXPECT_EQ(e.sceneObject().layer(), 20);
    EXPECT_EQ(ActiveCount("EnemyDeath"), 1);
    EXPECT_FALSE(e.enabled());
    EXPECT_EQ(e.meshRenderer->sharedMaterial(), deadMaterial);
    EXPECT_FALSE(hips.isKinematic());
    EXPECT_TRUE(hips.sceneObject().GetComponent<Collider>()->enabled());

    EXPECT_FALSE(e.GetComponent<CapsuleCollider>());
    EXPECT_FALSE(e.GetComponent<RigidBody>());
    EXPECT_FALSE(e.GetComponent<NavAgent>());
    EXPECT_FALSE(e.animator);
    EXPECT_FALSE(bars) << "the bars' canvas is destroyed";
    // The push shows in the velocity after a physics step, not at the moment of death.
    world.Step();
    EXPECT_GT(hips.velocity().z, 1.f) << "pushed forward";

    e.TakeDamage(50);  // a dead body pays nothing more
    EXPECT_EQ(wallet.GetAmount(CurrencyTypes::Coins), coins + 7);

    // With the step above this is just under 1.9 s after the death, and the next 0.15 s passes two
    // seconds. The enemy reference must not be used after that.
    world.StepSeconds(1.85f);
    EXPECT_TRUE(body);
    world.StepSeconds(0.15f);
    EXPECT_FALSE(body);
    // Gives the five coins time to land, so a late credit would show up in the balance.
    world.StepSeconds(2);
    EXPECT_EQ(wallet.GetAmount(CurrencyTypes::Coins), coins + 7) << "the flying coins were fake";
}

TEST_F(Foe, ADeadCharacterLeavesTheEnemyIdleWithoutItsPathAndBody) {
    Enemy& e = SpawnEnemy({5, kRisen, 0});
    world.Step();
    auto* anim = e.animator.get();
    // Far more than the character's 10 life points, so it dies at once. The enemy notices during
    // the following steps, drops its path components and body, and goes idle, but its own script
    // stays enabled.
    character->TakeDamage(100);
    world.Step(2);
    EXPECT_FALSE(e.GetComponent<DestinationSetter>());
    EXPECT_FALSE(e.GetComponent<PathFollower>());
    EXPECT_FALSE(e.GetComponent<RigidBody>());
    EXPECT_TRUE(e.GetComponent<NavAgent>()) << "the agent keeps its last destination";
    EXPECT_TRUE(anim->GetBool("Idle"));
    EXPECT_TRUE(e.enabled());
}

TEST_F(Foe, TheGKeyRagdollsWithoutTheDeathSteps) {
    // the foe scene has no navmesh
    testing_support::ExpectWarning(
        "NavAgent 'Enemy': the scene has no navmesh; the agent stays put");
    CurrenciesHandler& wallet = BuildWallet();
    Enemy& e = SpawnEnemy({30, kRisen, 0});
    level->enemyList.emplace_back(&e.sceneObject());
    world.Step();
    const int64_t coins = wallet.GetAmount(CurrencyTypes::Coins);
    TapKey(Key::G);
    EXPECT_FALSE(e.enabled());
    EXPECT_FALSE(e.hips->isKinematic());
    // The animator is removed with a delay and so is checked after a step. The list entry, the tag
    // and the balance are unchanged because the key bypasses the death routine.
    world.Step();
    EXPECT_FALSE(e.animator);
    EXPECT_EQ(level->enemyList.size(), 1u);
    EXPECT_TRUE(e.CompareTag("Enemy"));
    EXPECT_EQ(wallet.GetAmount(CurrencyTypes::Coins), coins);
    // Longer than the two seconds after which a killed enemy disappears, so finding the body here
    // proves that no removal was started.
    world.StepSeconds(3);
    EXPECT_TRUE(e.sceneObject().activeInHierarchy()) << "not scheduled for removal";
}

}  // namespace
}  // namespace actors_test
