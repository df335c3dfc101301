// A tap on the level scene's very first frame, as a quick player gives one right after a
// retry or at launch: it starts the level the ordinary way, with the loaded values, and the
// game-data file keeps them.
#include "content/game.h"
#include "level/game_manager.h"
#include "persistence/file_data_handler.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "player/char_controller.h"
#include "scenario_world.h"

namespace scenario {
namespace {

class FirstFrameTap : public ::testing::Test {
protected:
    FirstFrameTap() {
        sim.runner.LoadLevel();
        sim.world.Step(2);
        Button* tap = sim.runner.view().Refresh() ? sim.runner.view().tapToStart() : nullptr;
        if (tap) tapAt = sim.world.engine().ui().ScreenCenter(*tap);
    }

    std::optional<gameData> File() const {
        return FileDataHandler(sim.world.dataDir().string(), content::kGameDataFileName).Load();
    }

    /// Reloads the level scene and taps the tap-to-start control within its first frame, as
    /// a quick tap right after a retry arrives.
    void ReloadAndTap() {
        sim.world.engine().RequestSceneLoad(content::kLevelSceneIndex);
        sim.world.Step();  // the reload happens at the end of this frame
        InputState& input = sim.world.input();
        input.SetPointerPosition(*tapAt);
        input.PressPointer();
        input.ReleasePointer();
        sim.world.Step();  // the new scene's first frame
    }

    ScenarioWorld sim;
    std::optional<vec2> tapAt;
};

TEST_F(FirstFrameTap, StartsTheLootPhaseWithTheLoadedValuesAndSavesThem) {
    ASSERT_TRUE(tapAt);
    gameData stored;
    stored.lootTime = 27;
    stored.meleeDamage = 4;
    stored.fireRate = 0.9f;
    ASSERT_TRUE(
        FileDataHandler(sim.world.dataDir().string(), content::kGameDataFileName).Save(stored));
    ReloadAndTap();
    GameManager& game = *GameManager::instance;
    ASSERT_TRUE(game.lootPhaseStarted) << "the tap started the level";
    EXPECT_EQ(game.lootTime, 27.f);
    EXPECT_GT(game.lootTimeCurrent, 26.f) << "a full loot phase, not a 0 s one";
    sim.world.Step(30);
    EXPECT_FALSE(game.levelStarted) << "no combat at once";
    EXPECT_EQ(CharController::charController->meleeDamage, 4.f);

    std::optional<gameData> file = File();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->lootTime, 27);
    EXPECT_EQ(file->meleeDamage, 4.f);
    EXPECT_EQ(file->fireRate, 0.9f);
    EXPECT_GT(file->requiredExperience, 0.f);
    EXPECT_FALSE(sim.world.log().Contains(LogLevel::Warning, "SaveGame before any load"));
}

}  // namespace
}  // namespace scenario
