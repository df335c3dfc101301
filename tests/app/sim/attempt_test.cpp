// Whole attempts of the real level scene, played by the bot through the player's input.
#include "content/tuning.h"
#include "level/game_manager.h"
#include "persistence/pref_keys.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_label.h"
#include "player/char_controller.h"
#include "scenario_world.h"
#include "ui/in_game_ui.h"

#include <fmt/format.h>

namespace scenario {
namespace {

/// Steps until the bot has tapped to start (after buying what it could).
bool UntilTheTap(ScenarioWorld& sim) {
    return sim.StepUntil(
        [&] { return sim.runner.view().Refresh() && !sim.runner.view().tapToStartShown(); }, 30);
}

int StoredGameLevel() {
    return Prefs::GetInt(PrefKeys::GameLevel, PrefKeys::GameLevelAbsent);
}

/// The three upgrade buttons' "Level N" labels, in the bot's order (damage, speed, time).
std::vector<int> UpgradeLevels(ScenarioWorld& sim) {
    std::vector<int> out;
    for (Button* b : sim.runner.view().UpgradeButtons())
        out.push_back(sim.runner.view().UpgradeLevel(*b).value_or(-1));
    return out;
}

std::vector<std::string> UpgradePrices(ScenarioWorld& sim) {
    std::vector<std::string> out;
    for (Button* b : sim.runner.view().UpgradeButtons()) {
        Transform* t = b->transform().Find("Cost/CostText");
        out.push_back(t ? t->GetComponent<TextLabel>()->text : "?");
    }
    return out;
}

TEST(Attempts, ABotWinAtLevelOneRaisesTheStoredAndTheShownLevel) {
    ScenarioWorld sim;
    sim.runner.LoadLevel();
    AttemptReport report = sim.runner.PlayToResult(1);
    ASSERT_TRUE(report.won) << "kills " << report.kills << "/" << report.waveSize;
    EXPECT_EQ(report.level, 1);
    EXPECT_EQ(report.kills, report.waveSize);
    EXPECT_GT(report.boxes, 0);
    EXPECT_GT(report.coinsEarned, 0) << "kills pay coins";
    EXPECT_GT(report.meleeDamage, 1.f) << "experience pickups raised the melee damage";
    // Completion raises "GameLevel" and the shown number together; the screen shows the new
    // number from the next level on.
    EXPECT_EQ(StoredGameLevel(), 2);
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2);

    ASSERT_TRUE(sim.runner.LeaveResult());
    EXPECT_EQ(SaveLoadManager::GetFakeLevel(), 2);
    EXPECT_EQ(sim.runner.view().ShownLevel(), 2);
    EXPECT_EQ(GameManager::instance->level, 2) << "the reloaded level follows GameLevel";
}

TEST(Attempts, AnIdleCharacterLosesAndTheLevelStays) {
    LevelBot::Settings idle;
    idle.style = LevelBot::Style::Idle;
    ScenarioWorld sim(idle);
    sim.runner.LoadLevel();
    AttemptReport report = sim.runner.PlayToResult(1);
    EXPECT_FALSE(report.won);
    EXPECT_FALSE(report.timedOut) << "the wave reaches a character that stands still";
    EXPECT_TRUE(sim.runner.view().failShown());
    ASSERT_NE(CharController::charController.get(), nullptr);
    EXPECT_TRUE(CharController::charController->isDead);
    EXPECT_EQ(StoredGameLevel(), 1);

    ASSERT_TRUE(sim.runner.LeaveResult());
    EXPECT_EQ(sim.runner.view().ShownLevel(), 1) << "a retry shows the same level";
    EXPECT_EQ(GameManager::instance->level, 1);
}

TEST(Attempts, ARetryKeepsTheUpgradesBoughtBeforeTheTap) {
    LevelBot::Settings idle;
    idle.style = LevelBot::Style::Idle;  // buys, taps, then lets the wave win
    idle.shop = false;                   // every coin goes to the in-run upgrades
    ScenarioWorld sim(idle);
    // Enough for a damage and a speed upgrade, not for a character that wins standing still.
    ScenarioWorld::GiveCoins(60);
    sim.runner.LoadLevel();
    ASSERT_TRUE(UntilTheTap(sim));
    const std::vector<int> bought = UpgradeLevels(sim);
    const float damage = CharController::charController->meleeDamage;
    const float rate = CharController::charController->attackRate;
    const float lootTime = GameManager::instance->lootTime;
    EXPECT_GT(sim.runner.tally().upgrades(), 0);
    EXPECT_GT(damage, 1.f);
    EXPECT_GT(ScenarioWorld::Coins(), -1);

    AttemptReport lost = sim.runner.PlayToResult(1);
    ASSERT_FALSE(lost.won);
    ASSERT_TRUE(sim.runner.LeaveResult());
    EXPECT_EQ(UpgradeLevels(sim), bought);
    EXPECT_EQ(CharController::charController->meleeDamage, damage);
    EXPECT_EQ(CharController::charController->attackRate, rate);
    EXPECT_EQ(GameManager::instance->lootTime, lootTime);
}

TEST(Attempts, ContinueResetsTheUpgradesToTheFileDefaults) {
    ScenarioWorld sim;
    ScenarioWorld::GiveCoins(400);
    sim.runner.LoadLevel();
    ASSERT_TRUE(UntilTheTap(sim));
    EXPECT_NE(UpgradeLevels(sim), (std::vector<int>{1, 1, 1})) << "the bot bought something";

    AttemptReport won = sim.runner.PlayToResult(1);
    ASSERT_TRUE(won.won);
    ASSERT_TRUE(sim.runner.LeaveResult());
    const gameData defaults;
    EXPECT_EQ(UpgradeLevels(sim), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(UpgradePrices(sim), (std::vector<std::string>{"50", "10", "10"}));
    EXPECT_EQ(CharController::charController->meleeDamage, defaults.meleeDamage);
    EXPECT_EQ(CharController::charController->attackRate, defaults.fireRate);
    EXPECT_EQ(GameManager::instance->lootTime, static_cast<float>(defaults.lootTime));
}

TEST(Attempts, ThePrizeCountsUpAndFliesIconsThatCarryNothing) {
    LevelBot::Settings stay;
    stay.leaveResults = false;
    ScenarioWorld sim(stay);
    sim.runner.LoadLevel();
    ASSERT_TRUE(sim.StepUntil(
        [] { return GameManager::instance && GameManager::instance->levelCompleted; }, 200));
    InGameUI* ui = CharController::charController->inGameUI.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(sim.StepUntil([&] { return sim.runner.view().completeShown(); }, 10));
    const int64_t coins = ScenarioWorld::Coins();
    // The prize icons fly in the complete panel's own layer, under the count.
    Transform* layer = ui->prizeIconLayer.get();
    ASSERT_NE(layer, nullptr);
    size_t most = 0;
    for (int f = 0; f < 150; ++f) {
        sim.runner.Step();
        size_t flying = 0;
        for (Transform* icon : layer->children())
            if (icon->sceneObject().activeSelf()) ++flying;
        most = std::max(most, flying);
    }
    EXPECT_EQ(ui->prizeMoneyText->text, fmt::format("+{}", ui->levelEndPrizeMoney));
    // One flat spawn per prize icon call, each of 5 icons and the remainder's one.
    const int calls = std::min(ui->levelEndPrizeMoney, ui->maxLevelPrizeIconCount);
    EXPECT_EQ(most, static_cast<size_t>(calls * 6));
    sim.world.StepSeconds(2);
    EXPECT_EQ(ScenarioWorld::Coins(), coins) << "the prize is shown, not paid";
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

TEST(Attempts, ALevelPastTheAuthoredListPlaysAFullWaveOfAHundred) {
    ScenarioWorld sim;
    Prefs::SetInt(PrefKeys::GameLevel,
                  static_cast<int>(content::tuning::level::kEnemyCountByLevel.size()) + 1);
    sim.runner.LoadLevel();
    ASSERT_TRUE(sim.StepUntil(
        [] { return GameManager::instance && GameManager::instance->levelStarted; }, 60));
    GameManager& game = *GameManager::instance;
    EXPECT_EQ(game.enemyCount, 100);
    EXPECT_EQ(game.enemyList.size(), 100u);
    // The wave rises, chases and fights for a while without a fault.
    sim.world.log().Clear();
    sim.StepUntil([] { return false; }, 8);
    for (const LogLine& line : sim.world.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    ASSERT_NE(CharController::charController.get(), nullptr);
    const vec3 hero = CharController::charController->transform().position();
    int near = 0;
    for (const Ref<SceneObject>& e : game.enemyList)
        if (e && Distance(e->transform().position(), hero) < 8) ++near;
    EXPECT_GT(near, 0) << "the wave has come to the character";
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// Level 1 is easy: whatever the loot and the wave's scatter, the bot wins it on a fresh start.
class LevelOneSeeds : public ::testing::TestWithParam<uint64_t> {};

TEST_P(LevelOneSeeds, TheBotWinsLevelOneOnAFreshStart) {
    ScenarioWorld sim({}, GetParam());
    sim.runner.LoadLevel();
    AttemptReport report = sim.runner.PlayToResult(1);
    EXPECT_TRUE(report.won) << "kills " << report.kills << "/" << report.waveSize << ", boxes "
                            << report.boxes << ", melee " << report.meleeDamage;
    EXPECT_FALSE(report.timedOut);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelOneSeeds, ::testing::Values(2u, 7u, 13u, 19u));

}  // namespace
}  // namespace scenario
