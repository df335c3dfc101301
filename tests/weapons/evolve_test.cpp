// Weapon evolution: experience, level-ups along the authored lists, the evolution bar, the
// saved state, and the roster of temporary guns.
#include "enemies/drop_object.h"
#include "support/log_guard.h"
#include "weapons/weapon_rig.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace weapon_tests;

namespace {

// The rig's default thresholds are 3, 7 and 12. GetExp compares the experience held before the
// gain with the threshold, so the gain that reaches 3 changes no level and the following one does.
TEST(Evolution, TheFourthGainLevelsUpBecauseTheTestSeesTheExperienceBeforeIt) {
    WeaponRig rig;
    rig.world.Step();
    std::vector<float> exps;
    for (int i = 0; i < 3; ++i) {
        rig.evolve->GetExp(1, true);
        exps.push_back(rig.evolve->currentExperience);
    }
    EXPECT_EQ(exps, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(rig.evolve->level, 0) << "reaching the threshold does not level up yet";
    // The slider target is also taken before the gain is added: after the third gain the
    // experience is 3 and the target 2.
    EXPECT_FLOAT_EQ(rig.evolve->evolveSliderTargetValue, 2) << "the bar trails one gain";

    rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->level, 1);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, 4);
    EXPECT_FLOAT_EQ(rig.evolve->requiredExperience, 7);
    // The bar now spans the new level: the old threshold of 3 becomes its minimum and the new one
    // of 7 its maximum.
    EXPECT_FLOAT_EQ(rig.bar->minValue(), 3);
    EXPECT_FLOAT_EQ(rig.bar->maxValue(), 7);
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[1]);
    EXPECT_TRUE(rig.weapons[1]->activeSelf());
    EXPECT_FALSE(rig.weapons[0]->activeSelf());
    // Two animator parameters are set by one level-up; the checks below follow only LevelUp, which
    // is cleared after about a second.
    EXPECT_TRUE(rig.characterAnim->GetBool("LevelUp"));
    EXPECT_TRUE(rig.characterAnim->GetBool("LevelUpTrigger"));
    ASSERT_EQ(rig.world.engine().render().floatingNumbers().size(), 1u);
    EXPECT_EQ(rig.world.engine().render().floatingNumbers()[0].text(), "LEVEL UP!");

    // Checked at 0.9 s and again at 1.05 s, on either side of the one-second mark.
    rig.world.StepSeconds(0.9f);
    EXPECT_TRUE(rig.characterAnim->GetBool("LevelUp"));
    rig.world.StepSeconds(0.15f);
    EXPECT_FALSE(rig.characterAnim->GetBool("LevelUp"));
    // The fourth gain saw an experience of 3, so that is where the bar comes to rest, although the
    // experience is already 4.
    EXPECT_FLOAT_EQ(rig.bar->value(), 3) << "the bar glided to its target";
}

TEST(Evolution, GainsWithoutTheBarOnlyAddExperience) {
    WeaponRig rig;
    rig.world.Step();
    // With false as the second argument the level test is skipped too, so five points do not
    // trigger the threshold of 3.
    for (int i = 0; i < 5; ++i) rig.evolve->GetExp(1, false);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, 5);
    EXPECT_EQ(rig.evolve->level, 0);
    EXPECT_FLOAT_EQ(rig.evolve->evolveSliderTargetValue, 0);
    rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->level, 1) << "the next gain with the bar sees 5 >= 3";
    // The experience is now 6, but the target holds the 5 seen before this gain.
    EXPECT_FLOAT_EQ(rig.evolve->evolveSliderTargetValue, 5);
}

// Each call raises the level by one at most. The first gain sees 0, the second sees 20 against 3,
// and the third sees 21 against 7, so two levels need two further calls even though 20 exceeds all
// three thresholds.
TEST(Evolution, ABigGainLevelsUpOncePerGain) {
    WeaponRig rig;
    rig.world.Step();
    rig.evolve->GetExp(20, true);
    EXPECT_EQ(rig.evolve->level, 0);
    rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->level, 1);
    rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->level, 2);
}

TEST(Evolution, PastTheLastAuthoredLevelTheLastWeaponAndThresholdStay) {
    testing_support::ExpectWarning(
        "EvolveManager: level 1 is the last authored one (2 weapons, 2 thresholds)");
    WeaponRig rig({3, 7}, 3);
    rig.world.Step();
    // The fourth gain sees 3 and reaches level 1. From the eighth on, each gain sees at least 7,
    // but there is no level 2 to move to; experience still adds up to 30.
    for (int i = 0; i < 30; ++i) rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->level, 1);
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[1]);
    EXPECT_TRUE(rig.weapons[1]->activeSelf());
    EXPECT_FLOAT_EQ(rig.evolve->requiredExperience, 7);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, 30);
    // Lines are counted one by one because Contains would also pass if the warning repeated with
    // each later gain.
    int warnings = 0;
    for (const LogLine& line : rig.world.log().lines())
        if (line.level == LogLevel::Warning && line.text.find("last authored") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1) << "one warning, not one per gain";
}

TEST(Evolution, ShorterWeaponListAlsoStopsTheLevels) {
    testing_support::ExpectWarning(
        "EvolveManager: level 1 is the last authored one (2 weapons, 3 thresholds)");
    WeaponRig rig({3, 7, 12}, 3);
    // Three thresholds remain but only two weapons, so a threshold of 12 exists for level 2
    // without a weapon to show. The shorter list sets the limit.
    rig.evolve->weaponsByLevel.pop_back();
    rig.world.Step();
    for (int i = 0; i < 30; ++i) rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->level, 1);
    EXPECT_FLOAT_EQ(rig.evolve->requiredExperience, 7);
}

TEST(Evolution, LoadingLevelTwoWalksTheWeaponsAndTakesTheAuthoredThreshold) {
    WeaponRig rig;
    gameData data;
    data.level = 2;
    data.currentExperience = 9;
    // Deliberately wrong: for a level above zero the threshold comes from the authored list, where
    // index 2 holds 12, and this value is dropped.
    data.requiredExperience = 99;
    data.minSliderValue = 7;
    rig.evolve->LoadData(data);
    EXPECT_EQ(rig.evolve->level, 2);
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[2]);
    EXPECT_TRUE(rig.weapons[2]->activeSelf());
    EXPECT_FALSE(rig.weapons[0]->activeSelf());
    EXPECT_FALSE(rig.weapons[1]->activeSelf());
    EXPECT_FLOAT_EQ(rig.evolve->requiredExperience, 12) << "whatever the file holds";
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, 9);
    // The bar's minimum does come from the data. Value and target are both set to the loaded
    // experience, so the bar stands at 9 at once instead of gliding there.
    EXPECT_FLOAT_EQ(rig.bar->minValue(), 7);
    EXPECT_FLOAT_EQ(rig.bar->maxValue(), 12);
    EXPECT_FLOAT_EQ(rig.bar->value(), 9);
    EXPECT_FLOAT_EQ(rig.evolve->evolveSliderTargetValue, 9);

    // The data manager and the level controller both load on their first frames.
    rig.evolve->LoadData(data);
    // Loading must set the level and not add to it: walking two more steps from level 2 would run
    // past the list.
    EXPECT_EQ(rig.evolve->level, 2) << "a second load of the same data lands on the same level";
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[2]);
    EXPECT_TRUE(rig.weapons[2]->activeSelf());
}

TEST(Evolution, LoadingLevelZeroKeepsTheFilesThresholdAndBeyondTheListsStops) {
    testing_support::ExpectWarning(
        "EvolveManager: level 2 is the last authored one (3 weapons, 3 thresholds)");
    WeaponRig rig;
    gameData data;
    // At level 0 no weapon step is taken, so the loaded threshold of 10 is kept instead of the
    // authored 3.
    data.requiredExperience = 10;
    rig.evolve->LoadData(data);
    EXPECT_FLOAT_EQ(rig.evolve->requiredExperience, 10);
    EXPECT_TRUE(rig.weapons[0]->activeSelf());

    // The walk towards level 9 ends at index 2, the last of three weapons, and logs the warning
    // instead of reading beyond the lists.
    data.level = 9;
    rig.evolve->LoadData(data);
    EXPECT_EQ(rig.evolve->level, 2);
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[2]);
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Warning, "last authored"));
}

TEST(Evolution, SaveWritesLevelExperienceThresholdAndBarMinimum) {
    WeaponRig rig;
    rig.world.Step();
    // Four gains of 1 reach level 1 with 4 experience, a threshold of 7 and a bar minimum of 3,
    // the four values that must appear in the data.
    for (int i = 0; i < 4; ++i) rig.evolve->GetExp(1, true);
    gameData data;
    rig.evolve->SaveData(data);
    EXPECT_EQ(data.level, 1);
    EXPECT_FLOAT_EQ(data.currentExperience, 4);
    EXPECT_FLOAT_EQ(data.requiredExperience, 7);
    EXPECT_FLOAT_EQ(data.minSliderValue, 3);
    // SaveData fills a structure that others fill as well, so it may write only its own fields;
    // fireRate must keep the default it was created with.
    EXPECT_FLOAT_EQ(data.fireRate, 1) << "other fields untouched";
}

TEST(Evolution, ModePropertiesDriveTheCharacterAnimator) {
    WeaponRig rig;
    rig.world.Step();
    EXPECT_TRUE(rig.evolve->IsMelee());
    EXPECT_TRUE(rig.characterAnim->GetBool("isMelee"));
    // Each setter passes its value on to the animator parameter for that mode, so the animation
    // follows without a frame being stepped.
    rig.evolve->SetIsHandgun(true);
    EXPECT_TRUE(rig.characterAnim->GetBool("isHandgun"));
    rig.evolve->SetIsMelee(false);
    EXPECT_FALSE(rig.characterAnim->GetBool("isMelee"));
}

TEST(Evolution, AnExperiencePickupIsADamageStepWithABuffAndAPopup) {
    WeaponRig rig;
    rig.world.Step();
    SceneObject& pickup = rig.world.Create("Drop");
    pickup.SetTag("Drop");
    pickup.transform().SetPosition(vec3(1, 0, 2));
    DropObject& drop = pickup.AddComponent<DropObject>();
    // A plain object is enough here: the test only needs to find it by name and read where it was
    // placed.
    drop.popup = Prefab("Popup", [](Scene& s) -> SceneObject& { return s.CreateObject("Popup"); });
    // Check decides by the tag what a pickup does. Drop leads to the experience path, which raises
    // the melee damage, counts one fire power step, adds one experience and sets the buff trigger
    // on the current weapon.
    rig.evolve->Check(pickup);
    EXPECT_FLOAT_EQ(rig.character->meleeDamage, 2);
    EXPECT_EQ(rig.game->tempFirePowerIncremental, 1);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, 1);
    EXPECT_TRUE(rig.weapons[0]->GetComponent<Animator>()->GetBool("TakeBuff"));
    SceneObject* popup = rig.world.scene().Find("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform().parent(), &rig.evolve->transform());
    // The popup appears two units above the pickup at (1, 0, 2). position() is in world space, so
    // the parent set above does not alter the expected value.
    EXPECT_EQ(popup->transform().position(), vec3(1, 2, 2));
}

TEST(Evolution, UntaggedPickupsDoNothing) {
    WeaponRig rig;
    rig.world.Step();
    SceneObject& other = rig.world.Create("Thing");
    // Without a tag that Check knows, neither the experience nor the gun path is taken.
    rig.evolve->Check(other);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, 0);
    EXPECT_TRUE(rig.evolve->tempGuns.empty());
}

TEST(GunRoster, TheSameGunTwiceMakesOneEntryAndAddsTheSecondPickupsShots) {
    WeaponRig rig;
    Ref<Gun> a = rig.AddGun("Pistol", 1, 3);
    rig.world.Step();
    // The pickup's name selects the gun: the holder, the placeholder and the list row are all
    // matched by "Pistol".
    rig.evolve->Check(rig.GunPickup("Pistol", 10));
    ASSERT_EQ(rig.evolve->tempGuns.size(), 1u);
    EXPECT_EQ(rig.evolve->tempGuns[0], a);
    // The pickup offers 10 shots, but the first one only unlocks the gun with its authored 3. The
    // second finds the gun in the roster and adds its 10, giving 13.
    EXPECT_EQ(a->bulletCount, 3) << "a new gun keeps its authored shots";
    ASSERT_EQ(rig.evolve->gunListObjects.size(), 1u);
    GunListObject& row = *rig.evolve->gunListObjects[0];
    EXPECT_EQ(row.connectedGun, a);
    EXPECT_EQ(row.name, "Pistol");
    EXPECT_EQ(row.icon->sprite, a->icon);
    EXPECT_EQ(row.transform().parent(), rig.ui->gunList.get());
    Transform* placeholder = rig.evolve->gunPlaceHolder->transform().Find("Pistol");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->sceneObject().activeSelf());
    EXPECT_FALSE(a->transform().parent()->sceneObject().activeSelf()) << "collected, not in hand";

    // The first sample falls while the scale is still moving, hence the loose tolerance. The
    // second comes after the animation has ended, at 1 / 1.5, about 0.667, and is held to 1e-4.
    rig.world.StepSeconds(0.2f);
    EXPECT_NEAR(placeholder->localScale().x, 1.5f, 0.05f);
    rig.world.StepSeconds(0.25f);
    EXPECT_NEAR(placeholder->localScale().x, 1 / 1.5f, 1e-4f);

    rig.evolve->Check(rig.GunPickup("Pistol", 10));
    EXPECT_EQ(rig.evolve->tempGuns.size(), 1u);
    EXPECT_EQ(rig.evolve->gunListObjects.size(), 1u);
    EXPECT_EQ(a->bulletCount, 13);
    // The row refreshes its count in a frame of its own, so the text can be read only after a
    // step.
    rig.world.Step();
    EXPECT_EQ(row.bulletCountText->text, "13");
    EXPECT_EQ(row.button->sprite, row.passive);
}

TEST(GunRoster, APickupWithoutAHolderIsLoggedAndIgnored) {
    testing_support::ExpectError("EvolveManager: no gun holder named Missing with a Gun");
    WeaponRig rig;
    rig.world.Step();
    // Nothing in the rig is called Missing, so the lookup fails before an entry is made and the
    // roster stays empty.
    rig.evolve->Check(rig.GunPickup("Missing", 1));
    EXPECT_TRUE(rig.evolve->tempGuns.empty());
    EXPECT_TRUE(rig.world.log().Contains(LogLevel::Error, "Missing"));
}

// The powers are 5, 2 and 5. The strongest gun is used first, and of two equal ones the one picked
// up later, so the order is C, A, B.
TEST(GunRoster, CombatEquipsByPowerAndEachEmptyGunHandsOverUntilTheMeleeWeapon) {
    WeaponRig rig;
    Ref<Gun> a = rig.AddGun("A", 5);
    Ref<Gun> b = rig.AddGun("B", 2);
    Ref<Gun> c = rig.AddGun("C", 5);
    rig.world.Step();
    for (const char* name : {"A", "B", "C"}) rig.evolve->Check(rig.GunPickup(name, 0));

    // Zero loot time lets the level go on to combat without a looting phase; the seconds stepped
    // below leave room for the switch to gun mode.
    rig.game->lootTime = 0;
    rig.game->LevelStart();
    rig.world.Step();
    rig.world.StepSeconds(4.05f);

    auto holderOf = [](const Ref<Gun>& g) { return &g->transform().parent()->sceneObject(); };
    // currentGun refers to the holder, the gun's parent object, so the comparison goes through
    // holderOf.
    std::vector<SceneObject*> equipped{rig.evolve->currentGun.get()};
    EXPECT_TRUE(rig.evolve->isHandgun);
    EXPECT_FALSE(rig.evolve->isMelee);
    EXPECT_FALSE(rig.weapons[0]->activeSelf());
    EXPECT_TRUE(rig.characterAnim->GetBool("isHandgun"));
    for (int i = 0; i < 2; ++i) {
        // The gun in use is the last entry of tempGuns. Reporting it empty by hand stands in for
        // firing all its shots; the entry is removed and the next one from the back is equipped.
        rig.evolve->TempGunBulletEmpty(rig.evolve->tempGuns.back()->sceneObject());
        equipped.push_back(rig.evolve->currentGun.get());
    }
    EXPECT_EQ(equipped, (std::vector<SceneObject*>{holderOf(c), holderOf(a), holderOf(b)}));
    EXPECT_FALSE(holderOf(c)->activeSelf()) << "an emptied gun's holder is hidden";
    EXPECT_TRUE(holderOf(b)->activeSelf());

    // With the roster empty there is no gun to hand over to, so both mode flags flip back and the
    // melee weapon of the current level is shown.
    rig.evolve->TempGunBulletEmpty(b->sceneObject());
    EXPECT_TRUE(rig.evolve->tempGuns.empty());
    EXPECT_TRUE(rig.evolve->isMelee);
    EXPECT_FALSE(rig.evolve->isHandgun);
    EXPECT_TRUE(rig.weapons[0]->activeSelf());
    EXPECT_TRUE(rig.characterAnim->GetBool("isMelee"));
    EXPECT_FALSE(rig.characterAnim->GetBool("isHandgun"));
}

TEST(GunRoster, ALevelUpInGunModeKeepsTheNewMeleeWeaponHidden) {
    WeaponRig rig;
    rig.AddGun("A", 1);
    rig.world.Step();
    rig.evolve->Check(rig.GunPickup("A", 0));
    // Switches to the gun directly, without running a level start.
    rig.evolve->ChangeTempGun();
    for (int i = 0; i < 4; ++i) rig.evolve->GetExp(1, true);
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[1]);
    // The level-up replaces currentWeapon but must not show it while a gun is in hand; it appears
    // once the last gun runs empty.
    EXPECT_FALSE(rig.weapons[1]->activeSelf());
    rig.evolve->TempGunBulletEmpty(rig.evolve->tempGuns.back()->sceneObject());
    EXPECT_TRUE(rig.weapons[1]->activeSelf());
}

}  // namespace
