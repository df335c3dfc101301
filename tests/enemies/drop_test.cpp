// Pickups: collected 1.7 s after release wherever they are, landing where the character stood,
// with their effects and bookkeeping; the timed self-removal and the currency button.
#include "enemies/currency_adder.h"
#include "enemies/destroy_after_delay.h"
#include "enemies/drop_object.h"
#include "enemies/foe_scene.h"
#include "weapons/temp_gun_drop.h"

namespace actors_test {
namespace {

// Pickup scenes around a character at its default place. The template carries the Drop tag and
// three effects; the tag is what makes a collected pickup count, as the untagged test shows.
class Pickups : public FoeScene {
protected:
    Pickups() {
        BuildCharacter();
        evolve->requiredExperience = 100;  // no level-up in these scenes
        experience = Prefab("Experience", [](Scene& s) -> SceneObject& {
            SceneObject& o = s.CreateObject("Experience");
            o.SetTag("Drop");
            DropObject& d = o.AddComponent<DropObject>();
            d.powerUpFX = Effect("PowerUp");
            d.powerUpVFX = Effect("PowerUpBurst");
            d.popup = Effect("Popup");
            return o;
        });
    }
    /// A pickup released at `position` now, as a broken box releases it.
    Ref<SceneObject> Release(vec3 position, const Prefab& p) {
        // The Ref turns false when the pickup is destroyed, and the tests take that as the sign
        // that it has been collected.
        return Ref<SceneObject>(Instantiate(p, position, Identity()));
    }
    /// Seconds of game time until `pickup` is gone.
    float SecondsUntilCollected(const Ref<SceneObject>& pickup) {
        const float start = Time::time();
        EXPECT_TRUE(world.StepUntil([&] { return !pickup; }, 3));
        return Time::time() - start;
    }
    Prefab experience;
};

class PickupDistance : public Pickups, public ::testing::WithParamInterface<float> {};

TEST_P(PickupDistance, IsCollectedAboutOnePointSevenSecondsAfterRelease) {
    const float meleeBefore = character->meleeDamage;
    Ref<SceneObject> pickup = Release({GetParam(), 0.5f, 0}, experience);
    // The pickup enters the character's list of active drops during its first step. That frame
    // passes before the timing begins, which is why one kFrame is added to the measured seconds
    // below.
    world.Step(1);
    ASSERT_EQ(character->activeDrop.size(), 1u);
    EXPECT_EQ(character->activeDrop.front().get(), pickup.get());

    const float seconds = SecondsUntilCollected(pickup) + kFrame;
    EXPECT_GE(seconds, 1.7f);
    EXPECT_LE(seconds, 1.7f + 4 * kFrame) << "plus up to a frame per step";
    EXPECT_FLOAT_EQ(character->meleeDamage, meleeBefore + 1);
    EXPECT_FLOAT_EQ(evolve->currentExperience, 1);
    // The finished pickup leaves the list one step later, so a reader of activeDrop must expect an
    // entry whose object is already gone.
    world.Step();
    EXPECT_TRUE(character->activeDrop.empty());
}

// On the character and thirty units away. The time limits are the same for both, so the flight has
// a fixed duration and not a fixed speed.
INSTANTIATE_TEST_SUITE_P(Pickups, PickupDistance, ::testing::Values(0.f, 30.f));

TEST_F(Pickups, LandsWhereTheCharacterStoodWhenTheFlightBegan) {
    Ref<SceneObject> pickup = Release({6, 0.5f, 6}, experience);
    // Waits for the first visible movement, which marks the start of the flight. The character's
    // position is read after that and then changed, so a pickup that tracked the character would
    // end at (-5, 1, -5) instead.
    ASSERT_TRUE(world.StepUntil(
        [&] { return Distance(pickup->transform().position(), vec3(6, 0.5f, 6)) > 1e-3f; }, 2));
    const vec3 stood = character->transform().position();
    character->transform().SetPosition({-5, 0, -5});  // walks off during the 0.2 s flight

    SecondsUntilCollected(pickup);
    SceneObject* burst = world.scene().Find("PowerUpBurst");
    ASSERT_NE(burst, nullptr);
    ExpectNear(burst->transform().position(), stood + vec3(0, 1, 0));
    EXPECT_EQ(burst->transform().parent(), nullptr);

    // The effect is a child of the character's spawn point, yet it is placed where the pickup
    // landed. Since the character has already walked off, it keeps that offset from it, whereas
    // the burst has no parent at all.
    SceneObject* aura = world.scene().Find("Character/SpawnPoint/PowerUp");
    ASSERT_NE(aura, nullptr) << "the power-up effect rides on the character";
    ExpectNear(aura->transform().position(), stood + vec3(0, 1, 0));
    EXPECT_NE(world.scene().Find("Weapons/Popup"), nullptr) << "the weapon manager's popup";
}

TEST_F(Pickups, ThreeExperiencePickupsGiveThreeStepsEachWithItsEffects) {
    std::vector<Ref<SceneObject>> drops;
    for (int i = 0; i < 3; ++i) drops.push_back(Release({2.f * i, 0.5f, 4}, experience));
    ASSERT_TRUE(world.StepUntil([&] { return !drops[0] && !drops[1] && !drops[2]; }, 3));
    // Melee damage starts at 1 and gains one for each pickup. The three are collected together, so
    // a shared or reused effect would leave fewer than three bursts or three children under the
    // spawn point.
    EXPECT_FLOAT_EQ(character->meleeDamage, 1 + 3);
    EXPECT_FLOAT_EQ(evolve->currentExperience, 3);
    EXPECT_EQ(ActiveCount("PowerUpBurst"), 3);
    EXPECT_EQ(world.scene().Find("Character/SpawnPoint")->transform().childCount(), 3);
}

TEST_F(Pickups, ACollectedPickupThatIsTheTargetClearsIt) {
    Ref<SceneObject> pickup = Release({3, 0.5f, 0}, experience);
    // The target is set by hand to the pickup, so collecting it has to clear the link and not
    // leave it pointing at a destroyed object.
    character->target = &pickup->transform();
    world.Step();
    SecondsUntilCollected(pickup);
    EXPECT_FALSE(character->target);

    SceneObject& crate = world.Create("FarCrate");
    crate.transform().SetPosition({0, 0, 40});
    // This fills the list and not the target; the character picks the crate during the next step.
    // Collecting a pickup that is not the target must then leave that choice alone.
    character->targets = {&crate.transform()};
    world.Step();
    Ref<SceneObject> other = Release({-3, 0.5f, 0}, experience);
    SecondsUntilCollected(other);
    EXPECT_EQ(character->target.get(), &crate.transform()) << "another target stays";
}

TEST_F(Pickups, AnUntaggedPickupIsFlownInAndDestroyedWithoutEffect) {
    Prefab plain("Plain", [](Scene& s) -> SceneObject& {
        SceneObject& o = s.CreateObject("Plain");
        Drop& d = o.AddComponent<Drop>();
        // A burst is assigned on purpose: its absence afterwards proves that the missing tag
        // skipped the effects, not that there was nothing to show.
        d.powerUpVFX = Effect("PowerUpBurst");
        return o;
    });
    Ref<SceneObject> pickup = Release({3, 0.5f, 3}, plain);
    SecondsUntilCollected(pickup);
    EXPECT_FLOAT_EQ(character->meleeDamage, 1);
    EXPECT_EQ(ActiveCount("PowerUpBurst"), 0);
}

TEST_F(Pickups, APickupWaitsThroughAPause) {
    Ref<SceneObject> pickup = Release({3, 0.5f, 3}, experience);
    // Half a second of the 1.7 s passes here, and the five paused seconds must not count. About
    // 1.2 s remain, so the limit of 1.3 s after the pause fails if the wait starts over.
    world.Step(30);
    Time::SetTimeScale(0);
    world.StepSeconds(5);
    EXPECT_TRUE(pickup);
    Time::SetTimeScale(1);
    EXPECT_TRUE(world.StepUntil([&] { return !pickup; }, 1.3f));
}

TEST(SmallUtilities, DestroyAfterDelayRemovesItsObjectAfterTheDelay) {
    TestWorld world;
    SceneObject& o = world.Create("Spark");
    // The delay is set after the component has been added but before the first step, so it has to
    // be read no earlier than that. The checks fall at 0.45 s and 0.55 s, on either side of it.
    o.AddComponent<DestroyAfterDelay>().delay = 0.5f;
    Ref<SceneObject> spark(&o);
    world.StepSeconds(0.45f);
    EXPECT_TRUE(spark);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(spark);
}

class Adder : public FoeScene {};

TEST_F(Adder, AddsAThousandOfItsCurrency) {
    CurrenciesHandler& wallet = BuildWallet();
    SceneObject& button = world.Create("CheatButton");
    CurrencyAdder& adder = button.AddComponent<CurrencyAdder>();
    // The adder is given neither a wallet nor a currency, so the test covers its defaults: the
    // scene's wallet and Coins. Measuring from the starting balance keeps a stored amount from
    // mattering, and two calls must add up to 2000.
    const int64_t before = wallet.GetAmount(CurrencyTypes::Coins);
    adder.AddCurrency();
    adder.AddCurrency();
    EXPECT_EQ(wallet.GetAmount(CurrencyTypes::Coins), before + 2000);
}

}  // namespace
}  // namespace actors_test
