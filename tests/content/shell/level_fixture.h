#pragma once
// The real level scene in a headless world (a 1080 × 1920 phone), with the controls a player
// uses reached through the level UI and pressed with the pointer, the way a player presses them.
#include "content/game.h"
#include "level/game_manager.h"
#include "level/tutorial_behaviour.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "player/char_controller.h"
#include "support/test_world.h"
#include "ui/audio_manager.h"
#include "ui/in_game_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace shell_tests {

class LevelFixture : public ::testing::Test {
protected:
    testing_support::TestWorld world;

    /// Builds the level scene from the current store and runs its first frame.
    void Load() {
        testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
        content::RegisterGame(world.engine());
        world.engine().LoadSceneNow(content::kLevelSceneIndex);
        world.Step();
        ui = world.scene().FindObjectOfType<InGameUI>();
        audio = world.scene().FindObjectOfType<AudioManager>();
        ASSERT_TRUE(ui && audio);
    }

    platform::Button& PanelButton(const char* name) {
        platform::Transform* t = ui->pausePanel->transform().Find(std::string("Card/") + name);
        EXPECT_TRUE(t) << name;
        return *t->GetComponent<platform::Button>();
    }
    platform::Button& PauseButton() { return *ui->pauseButton->GetComponent<platform::Button>(); }
    platform::Button& ResumeButton() { return PanelButton("ResumeButton"); }
    platform::Button& SpeedButton() { return PanelButton("SpeedButton"); }
    platform::Button& HapticSwitch() { return PanelButton("HapticSwitch"); }
    platform::Button& NotificationSwitch() { return PanelButton("NotificationSwitch"); }
    platform::Button& TapToStart() {
        return *ui->tapToStartPanel->transform()
                    .Find("TapToStart")
                    ->GetComponent<platform::Button>();
    }

    /// A press and a release at the centre of `widget`, one frame each; fails when the widget
    /// is hidden or covered, as it would be for a player.
    void Press(const platform::Component& widget) {
        platform::UISystem& uis = world.engine().ui();
        ASSERT_TRUE(uis.IsReachable(widget)) << widget.sceneObject().name << " is not reachable";
        const platform::vec2 at = *uis.ScreenCenter(widget);
        world.input().SetPointerPosition(at);
        world.input().PressPointer(0);
        world.Step();
        world.input().SetPointerPosition(at);
        world.input().ReleasePointer(0);
        world.Step();
    }

    /// Taps to start and lets the frame settle.
    void StartLevel() {
        Press(TapToStart());
        ASSERT_TRUE(ui->levelStarted);
    }

    bool Playing(const char* sound) {
        for (const Sound& s : audio->sounds)
            if (s.name == sound) return s.source && s.source->isPlaying();
        return false;
    }

    platform::Ref<InGameUI> ui;
    platform::Ref<AudioManager> audio;
};

}  // namespace shell_tests
