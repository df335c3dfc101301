#pragma once
// A headless world with the real game registered and the bot's runner on it: scenario tests
// play whole attempts of the real level scene through the player's input.
#include "app/sim/headless_runner.h"
#include "content/game.h"
#include "economy/currency/currencies_handler.h"
#include "persistence/save_load_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace scenario {

using namespace platform;
using app::sim::AttemptReport;
using app::sim::CardScreensView;
using app::sim::HeadlessRunner;
using app::sim::LevelBot;
using app::sim::LevelView;

inline EngineConfig Seeded(uint64_t seed, std::string dataPath = {}) {
    EngineConfig config;
    config.seed = seed;
    config.dataPath = std::move(dataPath);
    return config;
}

class ScenarioWorld {
public:
    /// `dataPath` empty: a fresh data folder of the world's own, removed with it. Given: that
    /// folder, which outlives the world (a later world on it is the game started again).
    explicit ScenarioWorld(LevelBot::Settings bot = {}, uint64_t seed = 1,
                           std::string dataPath = {})
        : world(Seeded(seed, std::move(dataPath))), runner(world.engine(), Options(bot)) {
        content::RegisterGame(world.engine());
        // A fresh folder of the world's own: the game begins a new game and says so. A folder
        // handed in is declared by the test (the first world on it starts a new game).
        if (world.engine().config().dataPath == world.dataDir().string())
            testing_support::ExpectError(testing_support::kNewGameError);
    }

    static HeadlessRunner::Options Options(LevelBot::Settings bot) {
        HeadlessRunner::Options o;
        o.bot = bot;
        return o;
    }

    /// A balance stored before the level opens, as if earned in earlier sessions (the world's
    /// engine holds the preference store, so this comes after the world is made).
    static void GiveCoins(int64_t amount) { SaveLoadManager::SetCurrency("Coins", amount); }
    static int64_t Coins() {
        CurrenciesHandler* wallet = CurrenciesHandler::GetInstance();
        return wallet ? wallet->GetAmount(CurrencyTypes::Coins) : -1;
    }

    /// Steps with the bot until `done` holds; false after `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        const double end = Time::timeAsDouble() + seconds;
        while (!done()) {
            if (Time::timeAsDouble() > end) return false;
            runner.Step();
        }
        return true;
    }

    testing_support::TestWorld world;
    HeadlessRunner runner;
};

}  // namespace scenario
