// The permanent stats and the equipped cards act in the level: the same seed played with and
// without one of them gives the change its tile or card panel promises, and nothing else.
#include "economy/cards/cards_handler.h"
#include "enemies/box.h"
#include "level/game_manager.h"
#include "player/char_controller.h"
#include "scenario_world.h"

#include <cmath>
#include <optional>

namespace scenario {
namespace {

using Vardo::Cards::CardsHandler;

/// What a case changes before the level is played: a stored stat level, or a card put into
/// the first slot once the collection has loaded.
struct Boost {
    const char* stat = nullptr;
    int statLevel = 0;
    int card = -1;
};

/// The first of a kind of event in an attempt: its size.
enum class Probe { FirstBlowOnABox, FirstBlowTaken, FirstKillPay };

float BoxLife() {
    float sum = 0;
    if (GameManager* game = GameManager::instance.get())
        for (const Ref<SceneObject>& o : game->boxList)
            if (o)
                if (Box* box = o->GetComponent<Box>()) sum += box->life;
    return sum;
}

/// Plays level 1 of seed 5 from fresh data with the boost, until the probed event; its size.
std::optional<float> Measure(const Boost& boost, Probe probe) {
    LevelBot::Settings bot;
    bot.shop = false;
    bot.buyUpgrades = false;
    if (probe == Probe::FirstBlowTaken) bot.style = LevelBot::Style::Idle;
    ScenarioWorld sim(bot, 5);
    if (boost.stat) SaveLoadManager::SetStat(boost.stat, boost.statLevel);
    sim.runner.LoadLevel();
    // The collection loads on its first frame; the card goes in before the tap.
    sim.runner.Step();
    sim.runner.Step();
    if (boost.card >= 0) {
        CardsHandler* cards = CardsHandler::GetInstance();
        if (!cards) return std::nullopt;
        Vardo::Cards::CardPtr card = cards->GetCard(boost.card);
        if (!card || cards->equipSlots.empty()) return std::nullopt;
        card->AddCard(1);
        cards->equipSlots[0].EquipCard(card, *cards, false, true);
    }
    std::optional<float> size;
    float lastBoxes = -1, lastLife = -1;
    int64_t lastCoins = -1;
    auto happened = [&] {
        CharController* hero = CharController::charController.get();
        if (!hero || !GameManager::instance) return false;
        switch (probe) {
            case Probe::FirstBlowOnABox: {
                const float now = BoxLife();
                if (lastBoxes >= 0 && now < lastBoxes) size = lastBoxes - now;
                lastBoxes = GameManager::instance->lootPhaseStarted ? now : -1;
                break;
            }
            case Probe::FirstBlowTaken:
                if (lastLife >= 0 && hero->life < lastLife) size = lastLife - hero->life;
                lastLife = hero->life;
                break;
            case Probe::FirstKillPay: {
                const int64_t now = ScenarioWorld::Coins();
                if (lastCoins >= 0 && now > lastCoins) size = static_cast<float>(now - lastCoins);
                lastCoins = now;
                break;
            }
        }
        return size.has_value();
    };
    if (!sim.StepUntil(happened, 120)) return std::nullopt;
    return size;
}

struct Case {
    const char* name;
    Boost boost;
    Probe probe;
    /// The event with the boost, as a multiple of the event without it.
    float factor;
};

// Level 1 from fresh data: the character hits for 1, an enemy's blow takes 1, a kill pays 3.
// Tiles: Attack shows 100 + 5 a level, Defence 2% a level, Income 100% + 6% a level.
// Catalogue: card 0 deals 5, card 1 blocks 4%, card 15 adds 25% coins.
const Case kCases[] = {
    {"Attack 120.0 hits x 1.2", {"Attack", 4}, Probe::FirstBlowOnABox, 1.2f},
    {"Defence 10% takes x 0.9", {"Defence", 5}, Probe::FirstBlowTaken, 0.9f},
    {"Income 130% pays 4 for 3", {"Income", 5}, Probe::FirstKillPay, 4.f / 3},
    {"a card of Damage 5 hits 1 + 5", {nullptr, 0, 0}, Probe::FirstBlowOnABox, 6.f},
    {"a card of Defence 4 takes x 0.96", {nullptr, 0, 1}, Probe::FirstBlowTaken, 0.96f},
    {"a card of Effect 25 pays 4 for 3", {nullptr, 0, 15}, Probe::FirstKillPay, 4.f / 3},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LevelBoosts : public ::testing::TestWithParam<Case> {};

TEST_P(LevelBoosts, TheSameSeedWithTheBoostChangesTheEventByItsFactor) {
    const Case& c = GetParam();
    const std::optional<float> plain = Measure({}, c.probe);
    const std::optional<float> boosted = Measure(c.boost, c.probe);
    ASSERT_TRUE(plain && boosted) << "the event did not come";
    EXPECT_NEAR(*boosted / *plain, c.factor, 1e-4f) << *boosted << " against " << *plain;
}

INSTANTIATE_TEST_SUITE_P(StatsAndCards, LevelBoosts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
}  // namespace scenario
