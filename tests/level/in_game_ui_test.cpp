// The level UI: the set-up when a level opens, the result sequences and panels, the prize
// count-up, the reloads for continue and retry, the analytics reports and the developer keys.
#include "level/level_rig.h"
#include "persistence/game_data_json.h"
#include "persistence/pref_keys.h"
#include "persistence/save_load_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace platform;
using namespace level_tests;
using testing_support::TestWorld;

namespace {

// Runs a complete level scene built by LevelRig and checks what the level UI does to panels,
// stored values, the save file, analytics and scene loads. A test sets its options and stored
// values, loads the rig, calls the UI as a button would and then advances time to just before and
// just after a delay. Results are read from the rig's objects or from shared services such as the
// prefs and the recorded analytics events, which are filtered here by kind. A reload builds the
// scene again, so the rig's build counter tells how many reloads took place.
std::vector<AnalyticsEvent> Reports(AnalyticsEventKind kind) {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : Analytics::recorded())
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Reads in binary mode, so two results can be compared byte for byte without newline translation.
// A file that cannot be opened gives an empty string.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks at each direct child's own active flag, so the state of the holder does not affect the
// count.
int ActiveChildren(Transform& holder) {
    int n = 0;
    for (Transform* c : holder.children()) n += c->sceneObject().activeSelf() ? 1 : 0;
    return n;
}

class LevelUI : public ::testing::Test {
protected:
    TestWorld world;
    // Declared after the world, so it is destroyed first, while the world still exists.
    LevelRig rig;

    // Options and stored values must be set before this call to take part in the set-up. The step
    // runs one frame, after which the tests can read the finished UI.
    void Load(int buildIndex = 1) {
        LoadRig(world, rig, buildIndex);
        world.Step();
    }
    int ActiveScene() { return world.scene().buildIndex(); }
    /// Flying icons on their way to the counter; one prize-icon call sends six.
    int IconsInFlight() {
        int n = 0;
        // Asks for an image as well as an active object, so other children of the layer are not
        // counted as icons.
        for (Transform* c : rig.iconLayer->children())
            if (c->sceneObject().activeSelf() && c->GetComponent<Image>()) ++n;
        return n;
    }
    // Samples after each frame and keeps the peak, because icons disappear on arrival and a single
    // look at the end could miss them. The limit is in unscaled time, so the time scale does not
    // change how long it watches.
    int MostIconsInFlight(float seconds) {
        int most = IconsInFlight();
        const double end = Time::unscaledTimeAsDouble() + seconds;
        while (Time::unscaledTimeAsDouble() < end) {
            world.Step();
            most = std::max(most, IconsInFlight());
        }
        return most;
    }
};

TEST_F(LevelUI, SetUpFixesFrameRateTimeScaleAndShowsTheDisplayedLevel) {
    // The displayed level starts at 1, so two increases make it 3. It is stored apart from the
    // content level, which stays untouched here.
    SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::IncreaseFakeLevel();
    // Both values are set wrong on purpose, so the checks for 1 and 0.02 prove that the set-up
    // writes them.
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(0.01f);
    Load();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(rig.levelText->text, "3");
    EXPECT_EQ(rig.inGameUI->audioManager, rig.audio);
    const auto started = Reports(AnalyticsEventKind::LevelStarted);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].value, 3) << "the displayed level, not the content level";
}

TEST_F(LevelUI, AnEmptyStoreOpensWithFullVolumeAndHapticsOn) {
    Load();
    EXPECT_FLOAT_EQ(rig.volume->value(), 1);
    EXPECT_TRUE(rig.inGameUI->hapticIsOn);
    EXPECT_TRUE(Haptics::enabled());
    EXPECT_EQ(rig.inGameUI->soundIcon->sprite, rig.inGameUI->soundOnSprite);
    EXPECT_EQ(rig.inGameUI->hapticFillImage->sprite, rig.inGameUI->fillToggleOnSprite);
    EXPECT_EQ(rig.inGameUI->hapticHandleImage->sprite, rig.inGameUI->handleToggleOnSprite);
    // The handle marks the state by its side: x is 45 when haptics are on and -45 when they are
    // off.
    EXPECT_EQ(rig.inGameUI->hapticHandleImage->rectTransform()->anchoredPosition(),
              vec2(45, -5.4f));
}

TEST_F(LevelUI, StoredSettingsAreAppliedAndTheSliderStoresItsChanges) {
    // Just under the point where the icon changes: 0.049 still shows the off sprite, while 0.05
    // below shows the on sprite. The sound itself is not muted at 0.049.
    SaveLoadManager::SetSoundVolume(0.049f);
    SaveLoadManager::SetHapticState(0);
    Load();
    EXPECT_FLOAT_EQ(rig.volume->value(), 0.049f);
    EXPECT_EQ(rig.inGameUI->soundIcon->sprite, rig.inGameUI->soundOffSprite);
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_EQ(rig.inGameUI->hapticHandleImage->rectTransform()->anchoredPosition(),
              vec2(-45, -5.4f));
    Sound& click = rig.audio->sounds[0];
    // A source plays at the sound's own volume times the stored one, here 0.8 * 0.049 = 0.0392.
    EXPECT_NEAR(click.source->volume(), 0.8f * 0.049f, 1e-6f);

    rig.volume->SetValue(0.05f);
    EXPECT_FLOAT_EQ(SaveLoadManager::GetSoundVolume(), 0.05f);
    EXPECT_EQ(rig.inGameUI->soundIcon->sprite, rig.inGameUI->soundOnSprite);
    EXPECT_NEAR(click.source->volume(), 0.8f * 0.05f, 1e-6f) << "every sound follows";
}

TEST_F(LevelUI, ReferenceResolutionFollowsTheScreenAspect) {
    struct Case {
        int w, h;
        float x;
    };
    for (Case c : {Case{1080, 1920, 3000}, Case{1080, 2400, 2560}, Case{1080, 2106, 2560},
                   Case{1536, 2048, 4100}, Case{1000, 1600, 3000}, Case{1000, 1599, 4100}}) {
        world.input().SetScreenSize(c.w, c.h);
        Load();
        EXPECT_EQ(rig.scaler->referenceResolution(), vec2(c.x, 1440)) << c.w << "x" << c.h;
    }
}

TEST_F(LevelUI, AnotherLastPlayedSceneIsOpenedAfterTheStartReportForThisOne) {
    // The stored scene differs from the one being opened, so the set-up of scene 1 reports its
    // start and then loads scene 2.
    SaveLoadManager::SetLastPlayedLevel(2);
    LoadRig(world, rig, 1);
    world.Step();
    EXPECT_EQ(Reports(AnalyticsEventKind::LevelStarted).size(), 1u);
    EXPECT_EQ(ActiveScene(), 2);
    // Gives scene 2 its own set-up, which adds the second report. Its index now equals the stored
    // one, and that ends the chain of loads.
    world.Step();
    EXPECT_EQ(Reports(AnalyticsEventKind::LevelStarted).size(), 2u);
    EXPECT_EQ(ActiveScene(), 2) << "the opened scene is the stored one: no further load";
}

TEST_F(LevelUI, StartLevelHidesTheTapPanelAndSavesTheGameData) {
    Load();
    const auto file = world.dataDir() / DataPersistanceManager::kDefaultFileName;
    // Loading the level writes no file, so the one found below comes from StartLevel.
    EXPECT_FALSE(std::filesystem::exists(file));
    rig.inGameUI->StartLevel();
    EXPECT_TRUE(rig.inGameUI->levelStarted);
    EXPECT_FALSE(rig.tapToStartPanel->activeSelf());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(LevelUI, CompletionRaisesTheLevelAtOnceAndOpensTheRewardThreeSecondsLater) {
    Load();
    rig.inGameUI->CallLevelComplete();
    const auto done = Reports(AnalyticsEventKind::LevelCompleted);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].value, 1);
    EXPECT_TRUE(rig.characterAnim->GetBool("Win"));
    // The content level goes up in the game and in the prefs during the call, before any time
    // passes, so the win is already stored while the reward is still pending.
    EXPECT_EQ(rig.game->level, 2);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::GameLevel), 2);
    EXPECT_TRUE(rig.confetti->activeSelf());
    EXPECT_EQ(ActiveChildren(*rig.happyEmojis), 1);
    EXPECT_TRUE(rig.inGameUI->levelFinished);

    // The two waits add up to 3.05 seconds and so enclose the three-second delay: still closed at
    // 2.9, open just after 3.
    StepGameSeconds(world, 2.9f);
    EXPECT_FALSE(rig.levelCompletePanel->activeSelf());
    StepGameSeconds(world, 0.15f);
    EXPECT_TRUE(rig.levelCompletePanel->activeSelf());
    EXPECT_FALSE(rig.pauseButton->activeSelf());
    EXPECT_FALSE(rig.levelIndicator->activeSelf());
    EXPECT_FALSE(rig.progress->sceneObject().activeSelf());
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2) << "the displayed level is raised with it";
    EXPECT_EQ(rig.levelText->text, "1") << "the screen keeps showing the level just won";
}

TEST_F(LevelUI, TheUnlockPanelHoldsTheRewardBackUntilItIsClosed) {
    // The win raises the level from 1 to 2, which matches the second and third entries. The first
    // match decides, so the icon is the one at index 1.
    rig.options.uiUnlockLevels = {3, 2, 2};
    Load();
    rig.inGameUI->CallLevelComplete();
    StepGameSeconds(world, 3.05f);
    EXPECT_TRUE(rig.unlockPanel->activeSelf());
    EXPECT_EQ(rig.unlockPanelIcon->sprite, rig.boxIcons[1]) << "the first entry of level 2";
    EXPECT_EQ(Prefs::GetInt("BoxUnlockPanel2"), 1);
    EXPECT_FALSE(rig.levelCompletePanel->activeSelf());
    // Shows that the reward is held back, not merely late: more time does not open it. It takes
    // closing the panel and then calling OpenRewardPanel.
    world.StepSeconds(2);
    EXPECT_FALSE(rig.levelCompletePanel->activeSelf());

    rig.ui->ClosePanel(rig.unlockPanel.get());
    rig.inGameUI->OpenRewardPanel();
    EXPECT_FALSE(rig.unlockPanel->activeSelf());
    EXPECT_TRUE(rig.levelCompletePanel->activeSelf());
}

TEST_F(LevelUI, APanelAlreadyOpenAlsoHoldsTheRewardBack) {
    // The only unlock is at level 5, out of reach for this win, so the panel is open just because
    // the test opens it. The missing pref confirms that no unlock was recorded.
    rig.options.uiUnlockLevels = {5};
    Load();
    rig.unlockPanel->SetActive(true);
    rig.inGameUI->CallLevelComplete();
    StepGameSeconds(world, 3.05f);
    EXPECT_FALSE(rig.levelCompletePanel->activeSelf());
    EXPECT_FALSE(Prefs::HasKey("BoxUnlockPanel2"));
}

TEST_F(LevelUI, ThePrizeCountsUpAndFliesIconsWithoutPaying) {
    rig.options.levelEndPrizeMoney = 50;
    rig.options.maxLevelPrizeIconCount = 10;
    Load();
    const int64_t coins = rig.wallet->GetAmount(CurrencyTypes::Coins);
    rig.inGameUI->OpenRewardPanel();
    EXPECT_EQ(rig.prizeText->text, "0");
    // The counter still shows the plain "0" after 0.65 seconds, so the recording below starts
    // before the count-up.
    StepGameSeconds(world, 0.65f);
    EXPECT_EQ(rig.prizeText->text, "0");

    std::vector<std::string> texts;
    std::vector<int> iconSteps;  // icons added in each frame that added some
    int inFlight = IconsInFlight();
    for (int i = 0; i < 40; ++i) {
        world.Step();
        // Stores a text just when it changes, so the loop below can demand that the numbers rise
        // strictly.
        if (texts.empty() || texts.back() != rig.prizeText->text)
            texts.push_back(rig.prizeText->text);
        // Records the change per frame. An icon that landed would lower the count and add a
        // negative entry, so the expected list also requires that none lands during these 40
        // frames.
        if (IconsInFlight() != inFlight) {
            iconSteps.push_back(IconsInFlight() - inFlight);
            inFlight = IconsInFlight();
        }
    }
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "+50");
    int last = -1;
    // Skips the first recorded text, which can still be the plain "0" without a plus sign.
    // Starting from -1 lets a "+0" pass as the first counted value.
    for (size_t i = 1; i < texts.size(); ++i) {
        ASSERT_EQ(texts[i][0], '+');
        const int v = std::stoi(texts[i].substr(1));
        EXPECT_GT(v, last);
        last = v;
    }

    // Ten calls (the smaller of the prize and the icon cap), a random wait after the first
    // and the sixth: one call, then five in one frame, then four.
    EXPECT_EQ(iconSteps, (std::vector<int>{6, 5 * 6, 4 * 6}));
    world.StepSeconds(3);
    EXPECT_EQ(IconsInFlight(), 0) << "every icon arrived";
    EXPECT_EQ(rig.wallet->GetAmount(CurrencyTypes::Coins), coins) << "the icons carry nothing";
}

// The number of icon calls is the smaller of the prize and the cap, so a prize of zero makes none.
// The text still gets its plus sign, which tells the finished count from the initial "0".
TEST_F(LevelUI, APrizeOfZeroShowsPlusZeroAndFliesNoIcon) {
    rig.options.levelEndPrizeMoney = 0;
    Load();
    rig.inGameUI->OpenRewardPanel();
    StepGameSeconds(world, 0.75f);
    EXPECT_EQ(rig.prizeText->text, "+0");
    EXPECT_EQ(MostIconsInFlight(1), 0);
    EXPECT_EQ(rig.prizeText->text, "+0");
}

TEST_F(LevelUI, AFewPrizeCoinsFlyOneIconCallEach) {
    rig.options.levelEndPrizeMoney = 3;
    rig.options.maxLevelPrizeIconCount = 10;
    Load();
    rig.inGameUI->OpenRewardPanel();
    // The prize of 3 is below the cap of 10, so there are three calls of six icons. A peak of 18
    // means they are all in the air together at some moment.
    EXPECT_EQ(MostIconsInFlight(1.2f), 3 * 6);
}

TEST_F(LevelUI, FailureShowsTheFailPanelAndKeepsTheLevelNumbers) {
    Load();
    rig.inGameUI->CallLevelFail();
    const auto failed = Reports(AnalyticsEventKind::LevelFailed);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].value, 1);
    EXPECT_EQ(ActiveChildren(*rig.sadEmojis), 1);
    EXPECT_TRUE(rig.inGameUI->levelFinished);
    EXPECT_FALSE(rig.levelFailPanel->activeSelf());
    // The fail panel follows within a quarter of a second, much sooner than the three seconds
    // before a reward.
    StepGameSeconds(world, 0.25f);
    EXPECT_TRUE(rig.levelFailPanel->activeSelf());
    EXPECT_FALSE(rig.pauseButton->activeSelf());
    // The key is absent rather than set to 1, which shows that a failure does not write the level
    // at all.
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::GameLevel));
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 1);
}

TEST_F(LevelUI, AnAttemptHasOneResultTheFirstOneHolds) {
    for (bool failFirst : {true, false}) {
        SCOPED_TRACE(failFirst ? "failed, then completed" : "completed, then failed");
        // Each pass gets its own world and rig. The exact report counts and the missing level key
        // depend on the second pass starting without traces of the first.
        TestWorld w;
        LevelRig r;
        LoadRig(w, r);
        w.Step();
        if (failFirst) {
            r.inGameUI->CallLevelFail();
            r.inGameUI->CallLevelComplete();
        } else {
            r.inGameUI->CallLevelComplete();
            r.inGameUI->CallLevelFail();
        }
        // Long enough for both delays, the short one before the fail panel and the three seconds
        // before the reward, so a second result would have had time to show.
        StepGameSeconds(w, 3.5f);
        EXPECT_EQ(Reports(AnalyticsEventKind::LevelFailed).size(), failFirst ? 1u : 0u);
        EXPECT_EQ(Reports(AnalyticsEventKind::LevelCompleted).size(), failFirst ? 0u : 1u);
        EXPECT_EQ(Prefs::HasKey(PrefKeys::GameLevel), !failFirst) << "raised only for a win";
        EXPECT_EQ(r.levelFailPanel->activeSelf(), failFirst);
        EXPECT_EQ(r.levelCompletePanel->activeSelf(), !failFirst);
    }
}

TEST_F(LevelUI, ContinueReloadsOnceAndLeavesTheWonLevelsFileAsTheWinWroteIt) {
    rig.options.startCoins = 100;
    Load();
    const auto file = world.dataDir() / DataPersistanceManager::kDefaultFileName;
    // Buys an upgrade before the level starts, so the file saved by StartLevel holds something
    // other than the defaults. Otherwise the comparison after the win could not show that the file
    // was replaced.
    rig.buttons[0]->IncreaseAll();
    rig.inGameUI->StartLevel();
    rig.inGameUI->CallLevelComplete();
    const std::string nextLevelStart = ReadWhole(file);
    EXPECT_EQ(nextLevelStart, GameDataJson::Write(gameData{})) << "replaced at the win";
    // Clears what the purchase and the win may have counted, so the single selection below belongs
    // to the continue press.
    Haptics::ResetCounters();

    Time::SetTimeScale(0);  // continue works from a paused game too
    rig.inGameUI->LoadNextLevel();
    EXPECT_TRUE(rig.inGameUI->isLoading);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(rig.transition->GetBool("on"));
    EXPECT_EQ(Haptics::selectionCount(), 1);

    rig.data->SaveGame();  // a quit on the result screen: the won level's values stay out
    // A second press while loading has no effect: the haptic count stays at 1 and no level is
    // raised again.
    rig.inGameUI->LoadNextLevel();
    EXPECT_EQ(ReadWhole(file), nextLevelStart);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2) << "continue raises nothing more";
    EXPECT_EQ(Haptics::selectionCount(), 1);

    // The reload comes between 0.45 and 0.55 seconds after the press, and the counter rises by one
    // although continue was pressed twice.
    const int builds = rig.builds;
    world.StepSeconds(0.45f);
    EXPECT_EQ(rig.builds, builds);
    world.StepSeconds(0.1f);
    EXPECT_EQ(rig.builds, builds + 1);
    EXPECT_EQ(ActiveScene(), 1);
    EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), 1);
}

TEST_F(LevelUI, TheNextLevelStartsTheUpgradesFromTheirDefaults) {
    rig.options.startCoins = 100;
    Load();
    // Raises two of the three upgrades, so the "Level 1" texts and starting costs below prove a
    // reset and not just untouched buttons.
    rig.buttons[0]->IncreaseAll();
    rig.buttons[2]->IncreaseAll();
    rig.inGameUI->StartLevel();
    rig.inGameUI->CallLevelComplete();
    rig.inGameUI->LoadNextLevel();
    // Passes the half-second delay and the rebuild. The extra step gives the new scene a frame
    // before its texts are read.
    world.StepSeconds(0.6f);
    world.Step();
    EXPECT_EQ(rig.game->level, 2) << "the raised level drives the content";
    EXPECT_EQ(rig.levelText->text, "2");
    for (auto& b : rig.buttons) EXPECT_EQ(b->levelText->text, "Level 1");
    EXPECT_EQ(rig.buttons[0]->costText->text, "10");
    EXPECT_EQ(rig.buttons[1]->costText->text, "50");
    EXPECT_EQ(rig.buttons[2]->costText->text, "10");
    EXPECT_FLOAT_EQ(rig.game->lootTime, 25);
}

// With three levels in the game, scene 3 is the last and leads back to scene 1. Scenes 2 and 1
// load themselves again, so continue does not move to the following scene.
TEST(LevelUIContinue, OnTheLastSceneWrapsToTheFirstElseReloadsTheSameScene) {
    for (auto [scene, next] : {std::pair{3, 1}, std::pair{2, 2}, std::pair{1, 1}}) {
        TestWorld world;
        LevelRig rig;
        rig.options.levelCountOfGame = 3;
        // The stored scene must match the one being loaded, or the set-up would open the stored
        // one instead and the test would start in the wrong place.
        SaveLoadManager::SetLastPlayedLevel(scene);
        LoadRig(world, rig, scene);
        world.Step();
        ASSERT_EQ(world.scene().buildIndex(), scene);
        const int builds = rig.builds;
        rig.inGameUI->LoadNextLevel();
        world.StepSeconds(0.55f);
        EXPECT_EQ(rig.builds, builds + 1);
        EXPECT_EQ(world.scene().buildIndex(), next) << "from scene " << scene;
        EXPECT_EQ(SaveLoadManager::GetLastPlayedLevel(), next);
    }
}

TEST_F(LevelUI, RetryReloadsAfterOneSecondWithTheDataOfTheLastTap) {
    rig.options.startCoins = 100;
    Load();
    // This purchase is made before StartLevel saves, so the retry brings it back: level 2 at a
    // cost of 12. The purchase after the save is gone.
    rig.buttons[0]->IncreaseAll();
    rig.inGameUI->StartLevel();
    rig.buttons[0]->IncreaseAll();  // bought after the save: lost by the retry
    const int builds = rig.builds;
    rig.inGameUI->RestartLevel();
    rig.inGameUI->RestartLevel();
    EXPECT_TRUE(rig.inGameUI->isLoading);
    EXPECT_TRUE(rig.transition->GetBool("on"));
    // Stops just before the one-second delay ends, then steps just past it, so both an early and a
    // missing reload would be noticed.
    StepGameSeconds(world, 0.95f);
    EXPECT_EQ(rig.builds, builds);
    StepGameSeconds(world, 0.1f);
    EXPECT_EQ(rig.builds, builds + 1) << "one reload for two presses";
    // Lets the rebuilt scene run a frame, so that its buttons show the loaded data when they are
    // checked.
    world.Step();
    EXPECT_EQ(ActiveScene(), 1);
    EXPECT_EQ(rig.buttons[0]->level, 2);
    EXPECT_FLOAT_EQ(rig.buttons[0]->cost, 12);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 1) << "a retry writes nothing";
    EXPECT_FALSE(rig.inGameUI->isLoading) << "a fresh level UI";
}

TEST_F(LevelUI, ContinueAfterRetryPressIsIgnored) {
    Load();
    rig.inGameUI->RestartLevel();
    const int builds = rig.builds;
    rig.inGameUI->LoadNextLevel();
    // Waits past both delays, half a second for continue and one second for retry. If continue had
    // been accepted as well, the counter would show a second build.
    world.StepSeconds(1.1f);
    EXPECT_EQ(rig.builds, builds + 1) << "the reload under way blocks Load";
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 1);
}

TEST_F(LevelUI, DeveloperKeysReplayResultsAndHandOutCoins) {
    Load();
    // Press and release get a frame each, so the UI sees the key go down once and the next key
    // starts from a clean state.
    auto press = [&](Key k) {
        world.input().PressKey(k);
        world.Step();
        world.input().ReleaseKey(k);
        world.Step();
    };
    press(Key::Space);
    EXPECT_EQ(rig.wallet->GetAmount(CurrencyTypes::Coins), 100);
    // Opened by hand, so the check after the key press proves that replaying a win also hides an
    // open result panel.
    rig.levelCompletePanel->SetActive(true);
    press(Key::C);
    EXPECT_FALSE(rig.levelCompletePanel->activeSelf());
    EXPECT_EQ(Reports(AnalyticsEventKind::LevelCompleted).size(), 1u);
    press(Key::F);
    // The failure is reported although a win was reported just before. Unlike the plain result
    // calls, where the first one holds, the keys can replay one result after the other.
    EXPECT_EQ(Reports(AnalyticsEventKind::LevelFailed).size(), 1u);
    // A last: the same key also kills the character.
    press(Key::A);
    // Space pays its 100 coins at once, but the burst pays when its icons land. The wait covers
    // their flight, after which the total is 100 + 100.
    world.StepSeconds(4);
    EXPECT_EQ(rig.wallet->GetAmount(CurrencyTypes::Coins), 200) << "the burst's coins land";
}

TEST_F(LevelUI, CustomEventsCarryTheirNameAndValue) {
    Load();
    // Called on the class and not through the rig, so sending an event needs no level UI instance.
    InGameUI::SendCustomEvent("shop_opened", 7);
    const auto custom = Reports(AnalyticsEventKind::Custom);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].name, "shop_opened");
    EXPECT_EQ(custom[0].value, 7);
}

TEST_F(LevelUI, SoundsGetASourceEachAndPlayByExactName) {
    SaveLoadManager::SetSoundVolume(0.5f);
    Load();
    Sound& click = rig.audio->sounds[0];
    ASSERT_TRUE(click.source);
    // The sound's own volume of 0.8 times the stored 0.5 gives 0.4.
    EXPECT_NEAR(click.source->volume(), 0.4f, 1e-6f);
    // One source for the rig's one sound. Sources are added to the audio manager's own object.
    EXPECT_EQ(rig.audio->sceneObject().GetComponents<AudioSource>().size(), 1u);
    rig.audio->Play("ButtonClick");
    EXPECT_FALSE(click.source->isPlaying()) << "names are case-sensitive";
    rig.audio->Play("buttonClick");
    EXPECT_TRUE(click.source->isPlaying());
    EXPECT_EQ(click.source->clip(), click.clip);
    SaveLoadManager::SetSoundVolume(0.25f);
    // Applies the stored volume to the sources again, starting from the sound's own volume: 0.8 *
    // 0.25 = 0.2. Scaling the current 0.4 instead would give 0.1.
    rig.audio->ChangeVolume();
    EXPECT_NEAR(click.source->volume(), 0.2f, 1e-6f);
}

}  // namespace
