// The pause panel of the real level scene, which is also its settings panel: the stored volume
// and haptics shown when a level opens, pause and resume, the speed control and the switches,
// all pressed with the pointer.
#include "level_fixture.h"
#include "persistence/save_load_manager.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

using namespace platform;
using testing_support::TestWorld;

namespace shell_tests {
namespace {

// The store's format, as other builds of the game read it.
constexpr const char* kSoundVolumeKey = "soundVolume";
// Read below with a default of -1, so a key that was never written cannot pass for the stored 0
// that means haptics off.
constexpr const char* kHapticStateKey = "hapticState";

// Each check compares what is drawn, the sprites and the handle's place, with the sprites the
// level UI itself holds, so the tests do not depend on which artwork is loaded.
class Settings : public LevelFixture {
protected:
    // A switch is drawn by three things that must agree: the fill sprite, the handle sprite and
    // the handle's position. The trace names the switch, since both switches share this check. A
    // null image ends only this helper; the calling test goes on.
    void ExpectSwitch(Image* handle, Image* fill, bool on, const char* which) {
        SCOPED_TRACE(which);
        ASSERT_TRUE(handle && fill);
        EXPECT_EQ(fill->sprite, on ? ui->fillToggleOnSprite : ui->fillToggleOffSprite);
        EXPECT_EQ(handle->sprite, on ? ui->handleToggleOnSprite : ui->handleToggleOffSprite);
        // The handle moves only sideways: x is 45 when on and -45 when off, while y stays at -5.4.
        EXPECT_EQ(handle->rectTransform()->anchoredPosition(), vec2(on ? 45 : -45, -5.4f));
    }
    void ExpectHapticSwitch(bool on) {
        ExpectSwitch(ui->hapticHandleImage.get(), ui->hapticFillImage.get(), on, "haptics");
    }
    void ExpectNotificationSwitch(bool on) {
        ExpectSwitch(ui->notificationHandleImage.get(), ui->notificationFillImage.get(), on,
                     "notifications");
    }
    // The icon has no flag of its own to read, so its state is taken from the sprite it shows now.
    bool SoundOnIcon() { return ui->soundIcon->sprite == ui->soundOnSprite; }
};

// With nothing stored, the UI, the haptics service and the drawn switch must all agree on the
// defaults.
TEST_F(Settings, AnEmptyStoreOpensWithFullVolumeAndHapticsOnWithoutAPulse) {
    Load();
    EXPECT_FLOAT_EQ(ui->volumeSlider->value(), 1);
    EXPECT_TRUE(SoundOnIcon());
    EXPECT_TRUE(ui->hapticIsOn);
    EXPECT_TRUE(Haptics::enabled());
    ExpectHapticSwitch(true);
    EXPECT_FALSE(ui->pausePanel->activeSelf());
    // The slider is authored at the default volume, so opening the level changes nothing.
    EXPECT_EQ(Haptics::selectionCount(), 0);
    // A missing key, and not just a value of 1, shows that opening the level wrote nothing to the
    // store.
    EXPECT_FALSE(Prefs::HasKey(kSoundVolumeKey));
}

TEST_F(Settings, StoredSettingsAreShownAndAppliedWhenTheLevelOpens) {
    struct Case {
        float volume;
        bool onIcon;
    };
    // The icon's limit is inclusive: 0.05 still shows the sound as on, 0.049 does not. Each round
    // opens the level again in the same world, so a later case also has to replace what the
    // earlier one left.
    for (Case c : {Case{0.05f, true}, Case{0.049f, false}, Case{0, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.volume);
        // Both values go into the store before Load, because the level takes its settings from
        // there as it opens.
        SaveLoadManager::SetSoundVolume(c.volume);
        SaveLoadManager::SetHapticState(0);
        Load();
        EXPECT_FLOAT_EQ(ui->volumeSlider->value(), c.volume);
        EXPECT_EQ(SoundOnIcon(), c.onIcon);
        EXPECT_FALSE(ui->hapticIsOn);
        EXPECT_FALSE(Haptics::enabled());
        ExpectHapticSwitch(false);
        // The setting scales each sound's own listed volume and does not replace it: a sound
        // listed at 0.4 plays at 0.2 when the stored volume is 0.5.
        for (const Sound& s : audio->sounds)
            EXPECT_NEAR(s.source->volume(), s.volume * c.volume, 1e-6f) << s.name;
    }
}

TEST_F(Settings, TheSliderStoresItsValueAndTheIconTurnsAtFiveHundredths) {
    Load();
    StartLevel();
    // The pause opens the panel that holds the slider, which the pointer press further down needs
    // to have on screen.
    Press(PauseButton());
    Slider& slider = *ui->volumeSlider;
    // Counted after the pause press, which gives a pulse of its own.
    const int pulses = Haptics::selectionCount();

    // Setting the value from code must do all that a drag does: store it, turn the icon, give one
    // pulse and rescale every source at once.
    slider.SetValue(0.049f);
    EXPECT_FLOAT_EQ(SaveLoadManager::GetSoundVolume(), 0.049f);
    EXPECT_FALSE(SoundOnIcon());
    EXPECT_EQ(Haptics::selectionCount(), pulses + 1);
    for (const Sound& s : audio->sounds)
        EXPECT_NEAR(s.source->volume(), s.volume * 0.049f, 1e-6f) << s.name;
    // This leaves the icon on, so the pointer press below has to turn it off again by itself.
    slider.SetValue(0.05f);
    EXPECT_TRUE(SoundOnIcon());

    // A press near the left end of the bar, as a player turns the sound down.
    UISystem& uis = world.engine().ui();
    const Rect bar = *uis.ScreenRect(slider);
    // Two hundredths in from the left edge and halfway up the bar, where the value has to come out
    // under the 0.05 limit. The exact value is left open and only compared with the store.
    const vec2 at(bar.x + bar.width * 0.02f, bar.y + bar.height * 0.5f);
    world.input().SetPointerPosition(at);
    world.input().PressPointer(0);
    world.Step();
    world.input().ReleasePointer(0);
    world.Step();
    EXPECT_LT(slider.value(), 0.05f);
    EXPECT_FLOAT_EQ(SaveLoadManager::GetSoundVolume(), slider.value());
    EXPECT_FALSE(SoundOnIcon());
}

TEST_F(Settings, PauseStopsGameTimeAndResumeClosesThePanelAFifthOfASecondLater) {
    Load();
    StartLevel();
    GameManager& game = *GameManager::instance;
    // Taken after the start tap, so only the pause and the resume are counted.
    const int pulses = Haptics::selectionCount();

    Press(PauseButton());
    EXPECT_TRUE(ui->pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // The fixed step follows the time scale: 0.02 × 0 is 0 here, and it is back at 0.02 after the
    // resume.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0);
    EXPECT_EQ(Haptics::selectionCount(), pulses + 1);
    EXPECT_TRUE(Playing("buttonClick"));

    // Both are sampled when the pause already holds, so they must not move at all during the
    // second of frames that follows.
    const float countdown = game.lootTimeCurrent;
    const float gameTime = Time::time();
    world.StepSeconds(1);
    EXPECT_FLOAT_EQ(game.lootTimeCurrent, countdown) << "the loot countdown is frozen";
    EXPECT_FLOAT_EQ(Time::time(), gameTime);

    Press(ResumeButton());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Haptics::selectionCount(), pulses + 2);
    EXPECT_TRUE(ui->pausePanel->activeSelf()) << "still shown right after the press";
    // The press is the first of the two frames; the panel closes 0.2 s of game time after it.
    const double resumedAt = Time::timeAsDouble() - TestWorld::kFrame;
    ASSERT_TRUE(world.StepUntil([&] { return !ui->pausePanel->activeSelf(); }, 1));
    // The panel can close only on a frame, so the measured time may miss 0.2 s by up to one frame;
    // the extra 1e-4 absorbs rounding.
    EXPECT_NEAR(Time::timeAsDouble() - resumedAt, 0.2, TestWorld::kFrame + 1e-4);
    EXPECT_LT(game.lootTimeCurrent, countdown) << "the countdown runs again";
}

TEST_F(Settings, TheFifthPressOfTheSpeedControlTriplesTheSpeedAndHidesThePanel) {
    Load();
    StartLevel();
    // The second round starts at triple speed. It shows that a pause from there still stops time,
    // and that the press count really began again at zero.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Press(PauseButton());
        // Frames still run while game time is stopped, so the presses are handled although the
        // time scale is 0.
        for (int i = 0; i < 4; ++i) Press(SpeedButton());
        EXPECT_EQ(ui->timescalePressCount, 4);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "four presses change nothing";
        EXPECT_TRUE(ui->pausePanel->activeSelf());

        Press(SpeedButton());
        EXPECT_FLOAT_EQ(Time::timeScale(), 3);
        // The fixed step grows with the speed: 0.02 × 3 = 0.06.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.06f);
        EXPECT_FALSE(ui->pausePanel->activeSelf());
        EXPECT_EQ(ui->timescalePressCount, 0) << "the count starts again";
    }
    // A resume ends the raised speed.
    ui->ResumeGame();
    // The resume is called directly because the fifth press has already hidden the panel, and its
    // button with it.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(Settings, TheHapticSwitchStoresItsStateAndOnlyItsTurnOnPressIsFelt) {
    Load();
    StartLevel();
    Press(PauseButton());
    // Taken after the pause press, so the two haptic presses below are measured from the same
    // count.
    int pulses = Haptics::selectionCount();

    Press(HapticSwitch());
    EXPECT_EQ(Prefs::GetInt(kHapticStateKey, -1), 0);
    EXPECT_FALSE(SaveLoadManager::GetHapticState());
    EXPECT_FALSE(ui->hapticIsOn);
    EXPECT_FALSE(Haptics::enabled());
    EXPECT_EQ(Haptics::selectionCount(), pulses) << "switched off before its own pulse";
    EXPECT_TRUE(Playing("buttonClick"));
    ExpectHapticSwitch(false);

    Press(HapticSwitch());
    EXPECT_EQ(Prefs::GetInt(kHapticStateKey, -1), 1);
    EXPECT_TRUE(ui->hapticIsOn);
    EXPECT_TRUE(Haptics::enabled());
    // One more than before both presses: the press that turned haptics off added none, and this
    // one turns them on before its pulse.
    EXPECT_EQ(Haptics::selectionCount(), pulses + 1);
    ExpectHapticSwitch(true);

    // The next level opens with the stored state.
    Press(HapticSwitch());
    Load();
    EXPECT_FALSE(ui->hapticIsOn);
    EXPECT_FALSE(Haptics::enabled());
    ExpectHapticSwitch(false);
}

TEST_F(Settings, TheNotificationSwitchMirrorsHapticsAndStoresNothing) {
    Load();
    StartLevel();
    Press(PauseButton());
    int pulses = Haptics::selectionCount();

    // The first press shows the switch as on because haptics are on by default; it copies that
    // state and does not flip one of its own.
    Press(NotificationSwitch());
    ExpectNotificationSwitch(true);
    EXPECT_EQ(Haptics::selectionCount(), pulses + 1);
    EXPECT_TRUE(Playing("buttonClick"));
    EXPECT_FALSE(Prefs::HasKey(kHapticStateKey));

    // Haptics go off here, but the notification switch keeps showing the state it copied at its
    // last press.
    Press(HapticSwitch());
    {
        SCOPED_TRACE("refreshed only by its own press");
        ExpectNotificationSwitch(true);
    }
    pulses = Haptics::selectionCount();
    // Only now does it copy the new state and show off, without a pulse.
    Press(NotificationSwitch());
    ExpectNotificationSwitch(false);
    EXPECT_EQ(Haptics::selectionCount(), pulses) << "haptics are off";
    EXPECT_EQ(Prefs::GetInt(kHapticStateKey, -1), 0) << "only the haptic switch stored";
}

TEST_F(Settings, ThePanelKeepsPressesFromReachingTheGameBehindIt) {
    Load();
    StartLevel();
    Press(PauseButton());
    UISystem& uis = world.engine().ui();
    // The pause button is still there, but the open panel covers it, so a pointer cannot get to
    // it.
    EXPECT_FALSE(uis.IsReachable(PauseButton()));
    for (const char* name : {"ResumeButton", "SpeedButton", "HapticSwitch", "NotificationSwitch"})
        EXPECT_TRUE(uis.IsReachable(PanelButton(name))) << name;
    // Big targets: at least about 12 % of the screen width.
    for (const char* name : {"ResumeButton", "SpeedButton", "HapticSwitch", "NotificationSwitch"})
        EXPECT_GE(uis.ScreenRect(PanelButton(name))->width, 0.12f * 1080) << name;
}

}  // namespace
}  // namespace shell_tests
