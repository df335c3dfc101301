// The level controller's phases: the countdown before and after the tap, its warning, the
// switch to combat, the box sets, the wave display and the single completion hand-over.
#include "level/level_rig.h"
#include "persistence/pref_keys.h"
#include "platform/analytics/analytics.h"
#include "platform/prefs/prefs.h"
#include "weapons/gun.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using namespace level_tests;
using testing_support::TestWorld;

namespace {

// Tests with other options or stored values set them before Load(), because the level is built
// from them there. Fields of rig.game are written after Load(), most often lootTime, to reach a
// phase without playing through the whole countdown.
class LevelFlow : public ::testing::Test {
protected:
    TestWorld world;
    LevelRig rig;

    // The step belongs to the loading: a test may read or overwrite values such as lootTime only
    // once the first frame has brought the saved data in.
    void Load() {
        LoadRig(world, rig);
        world.Step();  // first frames: set-up, data loaded
    }
    // Counts the recorded events instead of looking at levelCompleted, since a flag that stays
    // true cannot show whether the hand-over ran a second time.
    int CompletedReports() const {
        int n = 0;
        for (const AnalyticsEvent& e : Analytics::recorded())
            if (e.kind == AnalyticsEventKind::LevelCompleted) ++n;
        return n;
    }
};

TEST_F(LevelFlow, BeforeTheTapTheCountdownShowsTheFullLootTimeAndDoesNotRun) {
    Load();
    EXPECT_FLOAT_EQ(rig.game->lootTime, 25) << "the new game's loot time";
    // Three seconds are enough to tell: a countdown already running would leave about 22 s on the
    // text and the slider.
    world.StepSeconds(3);
    EXPECT_EQ(rig.timeText->text, "0:25");
    EXPECT_FLOAT_EQ(rig.timeSlider->maxValue(), 25);
    EXPECT_FLOAT_EQ(rig.timeSlider->value(), 25);
    EXPECT_FALSE(rig.game->lootPhaseStarted);
    EXPECT_EQ(rig.enemyText->text, "0/25") << "the constructor's wave size before the spawn";
    EXPECT_FLOAT_EQ(rig.enemySlider->value(), 0);
}

TEST_F(LevelFlow, CountdownTextTakesWholeMinutesAndSeconds) {
    Load();
    // Seconds are cut, not rounded, and padded to two digits: 65.9 is one minute and 5.9 s, shown
    // as "1:05", and 0.05 is "0:00". The last case shows that minutes may take two digits.
    const std::pair<float, const char*> cases[] = {
        {25, "0:25"}, {65.9f, "1:05"}, {0.05f, "0:00"}, {60, "1:00"}, {600, "10:00"}};
    for (auto [seconds, text] : cases) {
        // Before the tap the display follows lootTime itself, so writing the field and stepping
        // one frame is enough to see each case.
        rig.game->lootTime = seconds;
        world.Step();
        EXPECT_EQ(rig.timeText->text, text) << seconds;
    }
}

TEST_F(LevelFlow, TapToStartCameraComesUpAfterOneSecondAndBlendIsOneSecond) {
    Load();
    EXPECT_FLOAT_EQ(rig.brain->defaultBlend.time, 1);
    EXPECT_FALSE(rig.tapToStartRig->activeSelf());
    StepGameSeconds(world, 0.9f);
    EXPECT_FALSE(rig.tapToStartRig->activeSelf());
    // 0.9 + 0.15 = 1.05 s, so the two checks sit on either side of the one-second mark with a few
    // frames to spare for rounding.
    StepGameSeconds(world, 0.15f);
    EXPECT_TRUE(rig.tapToStartRig->activeSelf());
}

TEST_F(LevelFlow, LevelStartSwitchesCamerasShowsPlayerLayerAndRunsTheCountdown) {
    Load();
    // Waits past the one-second delay so that the tap-to-start rig is up. Without this, the check
    // that it is off would hold even if LevelStart() left it alone.
    world.StepSeconds(1.1f);
    rig.game->LevelStart();
    EXPECT_FALSE(rig.tapToStartRig->activeSelf());
    EXPECT_FALSE(rig.tapToStartVcam->activeSelf());
    EXPECT_TRUE(rig.inGameCamera->sceneObject().activeSelf());
    EXPECT_TRUE(rig.ingameUIObjects->activeSelf());
    EXPECT_TRUE(rig.camera->IsLayerVisible(LayerMask::NameToLayer("Player")));
    // No step lies between the tap and this check: LevelStart() itself fills the running countdown
    // from lootTime.
    EXPECT_FLOAT_EQ(rig.game->lootTimeCurrent, 25);

    StepGameSeconds(world, 10);
    EXPECT_NEAR(rig.game->lootTimeCurrent, 15, 0.05f);
    EXPECT_NEAR(rig.timeSlider->value(), 15, 0.05f);
    // At about 15 s left the text could read either 0:15 or 0:14. Four more frames take off about
    // 0.067 s, more than the 0.05 tolerance above, so the time is surely below 15.
    world.Step(4);
    EXPECT_EQ(rig.timeText->text, "0:14") << "seconds are taken down";
}

TEST_F(LevelFlow, WarningStartsBelowTwentyPercentAndTheRedStays) {
    Load();
    rig.game->LevelStart();
    world.Step();
    EXPECT_FALSE(rig.timeSliderAnim->GetBool("Start"));
    EXPECT_NE(rig.timeSliderImage->color, Color(1, 0, 0, 1));
    // Run until just above 5 s left, then across it.
    ASSERT_TRUE(world.StepUntil([&] { return rig.game->lootTimeCurrent < 5.05f; }, 30));
    // A frame is about 0.017 s, so the loop stopped between roughly 5.03 and 5.05 s, still above
    // the limit of 20% of 25 s, which is 5 s.
    EXPECT_FALSE(rig.timeSliderAnim->GetBool("Start"));
    ASSERT_TRUE(world.StepUntil([&] { return rig.game->lootTimeCurrent < 5.f; }, 1));
    EXPECT_TRUE(rig.timeSliderAnim->GetBool("Start"));
    EXPECT_EQ(rig.timeSliderImage->color, Color(1, 0, 0, 1));
}

TEST_F(LevelFlow, IncomeStepsDuringTheCountdownRaiseTheWarningThreshold) {
    Load();
    rig.game->LevelStart();
    // Just under 5.5 s left is above the 5 s limit of a 25 s loot time but below the 5.6 s limit
    // of 28 s. The steps that follow leave the time left as it is, so it is the moved limit alone
    // that sets off the warning.
    ASSERT_TRUE(world.StepUntil([&] { return rig.game->lootTimeCurrent < 5.5f; }, 30));
    EXPECT_FALSE(rig.timeSliderAnim->GetBool("Start"));
    for (int i = 0; i < 3; ++i) rig.game->IncomeIncremental();  // 28 s: warning under 5.6 s
    world.Step();
    EXPECT_TRUE(rig.timeSliderAnim->GetBool("Start"));
    EXPECT_EQ(rig.timeSliderImage->color, Color(1, 0, 0, 1));
}

TEST_F(LevelFlow, IncomeStepBeforeTheTapLengthensThisCountdownAndShowsAtOnce) {
    Load();
    rig.game->IncomeIncremental();
    // Checked without a step in between: IncomeIncremental() has to refresh the text itself, not
    // leave it to the next frame.
    EXPECT_EQ(rig.timeText->text, "0:26");
    rig.game->LevelStart();
    EXPECT_FLOAT_EQ(rig.game->lootTimeCurrent, 26);
    // Takes one frame off the 26 s first. If the next step also lengthened the running countdown,
    // it would stand near 26.98 and fail the check below 26.
    world.Step();
    rig.game->IncomeIncremental();
    EXPECT_FLOAT_EQ(rig.game->lootTime, 27);
    EXPECT_LT(rig.game->lootTimeCurrent, 26) << "a running countdown is not lengthened";
}

// Each loot time gets its own world and rig, because levelStarted is already true once a pass
// ends. The values cover zero, the limit itself and a negative time, so the switch has to test for
// "at or below" and not for an exact value.
TEST(LevelFlowStart, ALootTimeAtOrBelowATenthStartsCombatAtTheFirstStepAfterTheTap) {
    for (float lootTime : {0.f, 0.1f, -3.f}) {
        TestWorld w;
        LevelRig r;
        LoadRig(w, r);
        w.Step();
        r.game->lootTime = lootTime;
        r.game->LevelStart();
        // The tap only starts the countdown; even with no time left, the switch to combat is made
        // by the next frame's update.
        EXPECT_FALSE(r.game->levelStarted);
        w.Step();
        EXPECT_TRUE(r.game->levelStarted) << lootTime;
        EXPECT_TRUE(r.game->lootPhaseDone);
        EXPECT_EQ(r.game->enemyList.size(), 4u);
        EXPECT_EQ(r.enemyText->text, "4/4");
    }
}

TEST_F(LevelFlow, CombatBeginsOnTheFirstFrameThatFindsATenthOrLessLeft) {
    Load();
    rig.game->lootTime = 1;
    rig.game->LevelStart();
    int frames = 0;
    // The bound of 200 frames ends the loop if combat never begins, so that the test fails on the
    // range below and does not hang.
    while (!rig.game->levelStarted && frames < 200) {
        world.Step();
        ++frames;
    }
    // 1 s at 60 frames per second runs down to about 0.1 s in 54 frames; the next one switches.
    EXPECT_GE(frames, 54);
    // The expected count is 55: (1 - 0.1) * 60 = 54 frames of countdown and one that switches. One
    // frame either way is left for float rounding.
    EXPECT_LE(frames, 56);
}

TEST_F(LevelFlow, BoxSetsUpToTheLevelAreActivatedInListOrder) {
    // The set of level 5 stands in the middle on purpose. At level 3 the sets at indexes 0, 2 and
    // 3 qualify, so a search that stopped at the first set above the level would miss the last
    // two.
    rig.options.boxSetLevels = {1, 5, 2, 3};
    Prefs::SetInt(PrefKeys::GameLevel, 3);
    Load();
    EXPECT_EQ(rig.game->level, 3);
    rig.game->LevelStart();
    std::vector<Ref<SceneObject>> expected;
    for (size_t set : {0u, 2u, 3u})
        for (auto& b : rig.boxSets[set]) expected.push_back(b);
    EXPECT_EQ(rig.game->boxList, expected);
    for (size_t set : {0u, 2u, 3u})
        for (auto& b : rig.boxSets[set]) EXPECT_TRUE(b->activeSelf());
    for (auto& b : rig.boxSets[1]) EXPECT_FALSE(b->activeSelf()) << "the set of level 5";
}

TEST_F(LevelFlow, MissingLevelKeyMeansLevelOne) {
    rig.options.boxSetLevels = {1, 2};
    Load();
    EXPECT_EQ(rig.game->level, 1);
    rig.game->LevelStart();
    // Two boxes are the set of level 1 alone; the set of level 2 would add its own to the list.
    EXPECT_EQ(rig.game->boxList.size(), 2u);
}

TEST_F(LevelFlow, PhaseChangeSinksBoxesClearsTargetsThenPanelsAndGunAfterFourSeconds) {
    rig.options.boxSetLevels = {1};
    Load();
    Ref<SceneObject> broken = rig.boxSets[0][1];
    Ref<SceneObject> kept = rig.boxSets[0][0];
    rig.game->LevelStart();
    // Puts a loot-phase target in the list so that the size check after the switch can tell
    // whether it was cleared: a leftover would make the list one longer than the wave.
    rig.character->targets.push_back(&kept->transform());
    Destroy(broken);  // broken before the loot phase ends: skipped by the sinking
    rig.game->lootTime = 0;
    // LevelStart() has already copied lootTime into lootTimeCurrent, so after the tap the running
    // value must be zeroed too; otherwise the countdown would go on from 25 s.
    rig.game->lootTimeCurrent = 0;
    const float keptY = kept->transform().position().y;
    world.Step();

    ASSERT_TRUE(rig.game->levelStarted);
    EXPECT_TRUE(rig.combatRig->activeSelf());
    EXPECT_FALSE(rig.evolveSlider->transform().parent()->sceneObject().activeSelf());
    EXPECT_FALSE(rig.timeSlider->sceneObject().activeSelf());
    EXPECT_TRUE(rig.timeisUpPanel->activeSelf());
    // The offset moves at 10 units per second from -8, so the first frame brings it to about
    // -7.83.
    EXPECT_NEAR(rig.inGameCamera->followOffset.x, -8 + 10 * TestWorld::kFrame, 1e-4f)
        << "one step toward 1";
    ASSERT_EQ(rig.character->targets.size(), rig.game->enemyList.size())
        << "the old targets are cleared before the wave is appended";
    EXPECT_EQ(rig.character->targets.front(), &rig.game->enemyList.front()->transform());
    EXPECT_EQ(rig.character->target, rig.character->targets.front());

    StepGameSeconds(world, 0.5f);
    // Half a second in, the box must still exist, as the next line reads its position. The Ref
    // turns false once the object is destroyed, which the check after 1.1 s relies on.
    ASSERT_TRUE(kept);
    EXPECT_LT(kept->transform().position().y, keptY - 1);
    StepGameSeconds(world, 0.6f);
    EXPECT_FALSE(kept) << "destroyed when its sinking ends";

    EXPECT_FALSE(rig.combatPanel->activeSelf());
    EXPECT_FALSE(rig.surviveAnim->GetBool("Trigger"));
    // 0.5 + 0.6 + 3 = 4.1 s since the switch, just past the four-second delay; the two checks
    // above were made at 1.1 s, well inside it.
    StepGameSeconds(world, 3);
    EXPECT_TRUE(rig.combatPanel->activeSelf());
    EXPECT_FALSE(rig.timeisUpPanel->activeSelf());
    EXPECT_FALSE(rig.lootPhasePanel->activeSelf());
    EXPECT_TRUE(rig.surviveAnim->GetBool("Trigger"));
    EXPECT_TRUE(rig.evolve->isMelee) << "no gun collected: the melee weapon stays";
}

TEST_F(LevelFlow, PausedGameHoldsThePhaseChangePanels) {
    Load();
    rig.game->lootTime = 0;
    rig.game->LevelStart();
    world.Step();
    Time::SetTimeScale(0);
    // At time scale 0 the game clock stands still, so the wait is not given in game seconds. Six
    // seconds exceed the four-second delay, so a delay running on real time would show the panel
    // here.
    world.StepSeconds(6);
    EXPECT_FALSE(rig.combatPanel->activeSelf());
    Time::SetTimeScale(1);
    StepGameSeconds(world, 4.05f);
    EXPECT_TRUE(rig.combatPanel->activeSelf());
}

TEST_F(LevelFlow, CompletionIsHandedOverOnceOnTheFrameAfterAnEmptyWave) {
    rig.options.enemyCountByLevel = {0};
    Load();
    rig.game->lootTime = 0;
    rig.game->LevelStart();
    world.Step();
    ASSERT_TRUE(rig.game->levelStarted);
    EXPECT_FALSE(rig.game->levelCompleted) << "the win check ran before the countdown step";
    EXPECT_EQ(rig.enemyText->text, "0/0");
    // The first frame checked for a win before it formed the wave, so the empty list is only seen
    // on this one.
    world.Step();
    EXPECT_TRUE(rig.game->levelCompleted);
    EXPECT_EQ(CompletedReports(), 1);
    world.StepSeconds(2);
    EXPECT_EQ(CompletedReports(), 1) << "the list stays empty, the hand-over is not repeated";
}

TEST_F(LevelFlow, TheWaveCounterFollowsTheListAndTheLastDeathWins) {
    rig.options.enemyCountByLevel = {3};
    Load();
    rig.game->lootTime = 0;
    rig.game->LevelStart();
    world.Step();
    EXPECT_EQ(rig.enemyText->text, "3/3");
    EXPECT_FLOAT_EQ(rig.enemySlider->maxValue(), 3);
    EXPECT_FLOAT_EQ(rig.enemySlider->value(), 3);
    // Removing an entry stands in for a death: the left number is the list's current size, while
    // the right one keeps the size the wave had when it was formed.
    rig.game->enemyList.pop_back();
    world.Step();
    EXPECT_EQ(rig.enemyText->text, "2/3");
    EXPECT_FALSE(rig.game->levelCompleted);
    rig.game->enemyList.clear();
    world.Step();
    EXPECT_TRUE(rig.game->levelCompleted);
    EXPECT_EQ(rig.enemyText->text, "0/3");
}

// Only a living character wins, and a wave that could not be formed wins nothing: each case
// ends with the fail screen and leaves "GameLevel" as it was.
TEST_F(LevelFlow, AnEmptyWaveIsNoWinAfterTheCharactersDeathOrWhenItCouldNotBeFormed) {
    struct Case {
        const char* name;
        bool killTheCharacter;
        bool emptyTemplate;
        // Whether a LevelFailed event is recorded. The fail screen is expected in both cases, but
        // only the character's death is reported as a failure.
        bool failureReported;
    };
    for (const Case& c : {Case{"the last enemy dies after the character", true, false, true},
                          Case{"the template makes no enemy", false, true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.emptyTemplate) {
            testing_support::ExpectError("Instantiate: empty template");
            testing_support::ExpectError(
                "GameManager: the enemy template made no enemy; the wave of 3 cannot be formed");
        }
        TestWorld w;
        LevelRig r;
        r.options.enemyCountByLevel = {3};
        LoadRig(w, r);
        w.Step();
        // Replaced after loading and before the tap, as the wave is made from the template only
        // when combat begins.
        if (c.emptyTemplate) r.game->enemyTemplate = Prefab();
        r.game->lootTime = 0;
        r.game->LevelStart();
        w.Step();
        ASSERT_TRUE(r.game->levelStarted);
        if (c.killTheCharacter) {
            ASSERT_EQ(r.game->enemyList.size(), 3u);
            r.character->TakeDamage(1000);
            // The order is the point of this case: the death gets half a second to take effect
            // before the list empties, so the empty list is found with the character already dead.
            w.StepSeconds(0.5f);
            r.game->enemyList.clear();  // a bullet still in flight takes the last ones
        }
        w.StepSeconds(2);
        EXPECT_FALSE(r.game->levelCompleted);
        int completed = 0, failed = 0;
        for (const AnalyticsEvent& e : Analytics::recorded()) {
            completed += e.kind == AnalyticsEventKind::LevelCompleted;
            failed += e.kind == AnalyticsEventKind::LevelFailed;
        }
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(failed, c.failureReported ? 1 : 0);
        EXPECT_FALSE(Prefs::HasKey(PrefKeys::GameLevel));
        EXPECT_TRUE(r.levelFailPanel->activeSelf()) << "the attempt ends with a retry";
        EXPECT_FALSE(r.levelCompletePanel->activeSelf());
        EXPECT_EQ(w.log().Contains(LogLevel::Error, "cannot be formed"), c.emptyTemplate);
    }
}

TEST_F(LevelFlow, KeyZDeletesTheGameDataFileButKeepsValues) {
    Load();
    // Raises the loot time to 26 so that saved progress can be told from a new game's 25 in the
    // checks below.
    rig.game->IncomeIncremental();
    rig.inGameUI->StartLevel();  // saves
    const auto file = world.dataDir() / DataPersistanceManager::kDefaultFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    world.input().PressKey(Key::Z);
    world.Step();
    world.input().ReleaseKey(Key::Z);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FLOAT_EQ(rig.game->lootTime, 26);
    rig.data->SaveGame();
    ASSERT_TRUE(std::filesystem::exists(file));
    // Reading the file back proves that the save wrote the values held in memory: the key removed
    // the file, not the progress of the running game.
    rig.data->LoadGame();
    EXPECT_FLOAT_EQ(rig.game->lootTime, 26) << "written again at the next save";
}

TEST_F(LevelFlow, CombatStartEquipsTheMostPowerfulGunFirst) {
    Load();
    // Three gun holders under the roster parent, each with its gun as the first child.
    std::vector<Ref<Gun>> guns;
    // A and C tie at the highest power. The expected order is ascending with ties kept as
    // collected, so B, A, C, and the last entry is equipped: C wins the tie over A.
    for (auto [name, power] : {std::pair{"A", 5.f}, std::pair{"B", 2.f}, std::pair{"C", 5.f}}) {
        SceneObject& holder = world.Create(name, rig.evolve->tempGunParent.get());
        SceneObject& model = world.Create(std::string(name) + "Model", &holder.transform());
        Gun& g = model.AddComponent<Gun>();
        g.power = power;
        // Holders start switched off, so that finding the equipped one active later shows that
        // equipping turned it on.
        holder.SetActive(false);
        guns.push_back(g);
        rig.evolve->tempGuns.push_back(g);
    }
    rig.game->lootTime = 0;
    rig.game->LevelStart();
    world.Step();
    StepGameSeconds(world, 4.05f);
    ASSERT_EQ(rig.evolve->tempGuns.size(), 3u);
    EXPECT_EQ(rig.evolve->tempGuns[0], guns[1]);
    EXPECT_EQ(rig.evolve->tempGuns[1], guns[0]);
    EXPECT_EQ(rig.evolve->tempGuns[2], guns[2]);
    // currentGun is the holder, not the object carrying the Gun component, hence the step up to
    // the parent.
    EXPECT_EQ(rig.evolve->currentGun.get(), &guns[2]->transform().parent()->sceneObject());
    EXPECT_TRUE(rig.evolve->currentGun->activeSelf());
    EXPECT_FALSE(rig.weapons[0]->activeSelf());
    EXPECT_TRUE(rig.evolve->isHandgun);
}

TEST_F(LevelFlow, LevelDoneWritesTheSnapshotBackAndUndoesTemporarySteps) {
    Load();
    // A low requirement lets a few gains reach the next evolve level within the test.
    rig.evolve->requiredExperience = 3;
    rig.game->LevelStart();
    const float exp0 = rig.evolve->currentExperience;
    const float damage0 = rig.character->meleeDamage;
    const float rate0 = rig.character->attackRate;
    // The argument true marks a step as temporary. With the fire-rate step below that makes five
    // to undo, while the step passed false has to survive LevelDone().
    for (int i = 0; i < 4; ++i) rig.game->DamageIncremental(true);
    rig.game->FireRateIncremental(true);
    rig.game->FireRateIncremental(false);  // a bought step stays
    world.StepSeconds(1.5f);
    ASSERT_EQ(rig.evolve->level, 1) << "the fourth gain levelled up";
    rig.game->LevelDone();
    EXPECT_EQ(rig.evolve->level, 0);
    EXPECT_FLOAT_EQ(rig.character->meleeDamage, damage0);
    // Two fire-rate steps took 0.05 each, so the rate stood at rate0 - 0.10; undoing the temporary
    // one leaves the bought 0.05.
    EXPECT_NEAR(rig.character->attackRate, rate0 - 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, exp0 - 5)
        << "the snapshot's experience minus the five temporary steps";
    EXPECT_EQ(rig.evolve->currentWeapon, rig.weapons[0]);
    EXPECT_TRUE(rig.weapons[0]->activeSelf());
    EXPECT_FALSE(rig.weapons[1]->activeSelf());
    EXPECT_FLOAT_EQ(rig.evolve->requiredExperience, 3);

    // A second call (retry pressed again during the reload) undoes nothing more.
    rig.game->LevelDone();
    // If the temporary steps were still counted, this call would take four more damage steps off,
    // give back another 0.05 of attack rate and lower the experience to exp0 - 10.
    EXPECT_FLOAT_EQ(rig.character->meleeDamage, damage0);
    EXPECT_NEAR(rig.character->attackRate, rate0 - 0.05f, 1e-5f);
    EXPECT_FLOAT_EQ(rig.evolve->currentExperience, exp0 - 5);
}

}  // namespace
