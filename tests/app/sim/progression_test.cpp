// Between attempts and across a restart: the bot pauses and resumes once per attempt, and on
// the start screen it buys a pack and a stat upgrade and equips a card through the card
// screens; a new engine on the same data folder finds all of it again.
#include "content/cards/stat_catalogue.h"
#include "content/tuning.h"
#include "economy/cards/cards_handler.h"
#include "level/game_manager.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "scenario_world.h"
#include "stats/stats_handler.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace scenario {
namespace {

using Vardo::Cards::Card;
using Vardo::Cards::CardsHandler;
using Vardo::Stats::StatsHandler;
using Vardo::Stats::StatTypes;

TEST(PauseStep, OncePerAttemptTheBotPausesResumesAndTheLevelGoesOnToItsResult) {
    ScenarioWorld sim;
    sim.runner.LoadLevel();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        int opened = 0, inLoot = 0, frozenFrames = 0, movingFrames = 0;
        float countdownAtPause = -1;
        bool was = false;
        auto watch = [&] {
            LevelView& view = sim.runner.view();
            if (!view.Refresh()) return false;
            const bool shown = view.pauseShown();
            GameManager* game = GameManager::instance.get();
            if (shown && !was) {
                ++opened;
                inLoot += view.lootPhaseShown();
                countdownAtPause = game ? game->lootTimeCurrent : -1;
            }
            // Between the pause press and the resume press nothing of the game moves.
            if (shown && sim.runner.bot().pauseStep() == 1 && game) {
                if (Time::timeScale() == 0 && game->lootTimeCurrent == countdownAtPause)
                    ++frozenFrames;
                else
                    ++movingFrames;
            }
            was = shown;
            return view.completeShown() || view.failShown();
        };
        ASSERT_TRUE(sim.StepUntil(watch, 300)) << "no result";
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(inLoot, 1) << "the pause comes in the loot phase";
        EXPECT_GT(frozenFrames, 0);
        EXPECT_EQ(movingFrames, 0);
        EXPECT_EQ(sim.runner.bot().pauseStep(), 2);
        EXPECT_EQ(Time::timeScale(), 1.f) << "resumed";
        ASSERT_TRUE(sim.runner.LeaveResult());
    }
}

/// A data folder of the test's own, which outlives the engines made on it.
class DataFolder {
public:
    DataFolder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "lootwave-restart-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The balance of earlier sessions, written to the folder's store before any engine opens it.
void StoreCoins(const std::filesystem::path& folder, int64_t coins) {
    std::unique_ptr<SqlitePrefStore> store = SqlitePrefStore::Open(folder / "prefs.db");
    ASSERT_NE(store, nullptr);
    PrefStore* before = Prefs::Bind(store.get());
    SaveLoadManager::SetCurrency("Coins", coins);
    Prefs::Bind(before);
}

/// What the collection, the slots, the Attack stat and the wallet hold.
struct Progress {
    std::vector<Card::SaveUnit> cards;
    std::vector<int> slots;
    int attackLevel = -1;
    int64_t coins = -1;
    int ownedCards() const {
        int n = 0;
        for (const Card::SaveUnit& u : cards) n += u.count + u.level;
        return n;
    }
};

Progress Read() {
    Progress p;
    if (CardsHandler* cards = CardsHandler::GetInstance()) {
        for (int i = 0; i < cards->cards->CardCount(); ++i)
            p.cards.push_back(cards->GetCard(i)->GetSaveUnit());
        for (const CardsHandler::EquipSlot& slot : cards->equipSlots)
            p.slots.push_back(slot.CardID());
    }
    if (StatsHandler* stats = StatsHandler::GetInstance())
        p.attackLevel = stats->GetStat(StatTypes::Attack)->level;
    p.coins = ScenarioWorld::Coins();
    return p;
}

TEST(Progression, WhatTheBotBuysAndEquipsBeforeTheTapSurvivesARestart) {
    namespace tuning = content::tuning;
    DataFolder folder;
    // The big pack and the first Attack level, with a little to spare.
    const int64_t kStored = tuning::cards::kBigPackPrice +
                            static_cast<int64_t>(content::cards::StatShopTuning().front().price) +
                            60;
    StoreCoins(folder.path(), kStored);
    testing_support::ExpectError(testing_support::kNewGameError);  // the first start only

    LevelBot::Settings shopper;
    shopper.buyUpgrades = false;  // every coin spent goes through the card screens
    Progress bought;
    {
        ScenarioWorld sim(shopper, 1, folder.path().string());
        sim.runner.LoadLevel();
        ASSERT_TRUE(sim.StepUntil(
            [&] { return sim.runner.view().Refresh() && sim.runner.bot().shoppingDone(); }, 60))
            << "the visit to the card screens did not end";
        const CardScreensView& screens = sim.runner.view().cardScreens();
        EXPECT_FALSE(screens.hubShown()) << "closed again";
        EXPECT_TRUE(sim.runner.view().tapToStartShown()) << "and the level not started yet";
        EXPECT_EQ(sim.runner.tally().cards(), tuning::cards::kBigPackCards)
            << "the big pack, which the wallet could pay";
        EXPECT_EQ(sim.runner.tally().stats(), 1);
        EXPECT_EQ(sim.runner.tally().equipped(), 1);
        EXPECT_TRUE(screens.SlotHoldsCard(0)) << "the slot of level 1 shows the card";

        bought = Read();
        const float attackPrice = content::cards::StatShopTuning().front().price;
        EXPECT_EQ(bought.coins,
                  kStored - tuning::cards::kBigPackPrice - static_cast<int64_t>(attackPrice))
            << "the pack, then the cheapest tile of the lowest level (Attack)";
        EXPECT_EQ(bought.ownedCards(), tuning::cards::kBigPackCards);
        ASSERT_FALSE(bought.slots.empty());
        ASSERT_NE(bought.slots[0], -1);
        EXPECT_GT(bought.cards[static_cast<size_t>(bought.slots[0])].count, 0)
            << "an owned card is equipped";
        EXPECT_EQ(bought.attackLevel, 1);
        // The process ends here: the engine shuts down with the level still on its start screen.
    }

    LevelBot::Settings looker;
    looker.shop = false;
    looker.buyUpgrades = false;
    ScenarioWorld restarted(looker, 1, folder.path().string());
    restarted.runner.LoadLevel();
    restarted.world.Step(3);
    const Progress loaded = Read();
    EXPECT_EQ(loaded.cards, bought.cards) << "copies and levels of every card";
    EXPECT_EQ(loaded.slots, bought.slots);
    EXPECT_EQ(loaded.attackLevel, bought.attackLevel);
    EXPECT_EQ(loaded.coins, bought.coins) << "the balance is what was left";
    ASSERT_TRUE(restarted.runner.view().Refresh());
    EXPECT_TRUE(restarted.runner.view().cardScreens().SlotHoldsCard(0))
        << "the slot shows its card";
}

}  // namespace
}  // namespace scenario
