// The permanent stats and the equipped cards act in the level: the same seed played with and
// without one of them gives the change its tile or card panel promises, and nothing else.
#include "economy/cards/card_effects.h"
#include "economy/cards/cards_handler.h"
#include "enemies/box.h"
#include "level/game_manager.h"
#include "platform/ui/text_label.h"
#include "player/char_controller.h"
#include "scenario_world.h"
#include "stats/stat_ui.h"
#include "stats/stats_handler.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace scenario {
namespace {

using Vardo::Cards::Card;
using Vardo::Cards::CardsHandler;
using Vardo::Cards::CardStatType;
using Vardo::Stats::StatsHandler;

/// The first of a kind of event in an attempt; its size is measured.
enum class Probe { FirstBlowOnABox, FirstBlowTaken, FirstKillPay };

/// What a case changes before the tap: a stored stat level, or one card of a kind put into
/// the first slot once the collection has loaded.
struct Boost {
    const char* stat = nullptr;
    int statLevel = 0;
    /// The card: the one with the largest value of this kind among those showing only it.
    CardStatType cardKind = CardStatType::count;
};

struct Measured {
    float size = 0;
    /// The number the tile's "from" text or the card panel's level line shows.
    float promised = 0;
};

float BoxLife() {
    float sum = 0;
    if (GameManager* game = GameManager::instance.get())
        for (const Ref<SceneObject>& o : game->boxList)
            if (o)
                if (Box* box = o->GetComponent<Box>()) sum += box->life;
    return sum;
}

/// The first number in `text` ("120.0", "-4% damage taken" gives 4 for the card lines).
float FirstNumber(const std::string& text) {
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::strtof(text.c_str() + at, nullptr);
}

float Value(const Card& c, CardStatType kind) {
    return kind == CardStatType::damage ? c.Damage()
           : kind == CardStatType::defence ? c.Defence()
                                           : c.Effect();
}

/// Equips the catalogue's strongest card of `kind` alone; the number its panel line shows.
std::optional<float> EquipCard(CardStatType kind) {
    CardsHandler* cards = CardsHandler::GetInstance();
    if (!cards || cards->equipSlots.empty() || !cards->cards) return std::nullopt;
    Vardo::Cards::CardPtr best;
    for (int i = 0; i < cards->cards->CardCount(); ++i) {
        Vardo::Cards::CardPtr c = cards->GetCard(i);
        const auto kinds = static_cast<int32_t>(c->StatType()) &
                           (static_cast<int32_t>(CardStatType::damage) |
                            static_cast<int32_t>(CardStatType::defence) |
                            static_cast<int32_t>(CardStatType::effect));
        if (kinds != static_cast<int32_t>(kind)) continue;
        if (!best || Value(*c, kind) > Value(*best, kind)) best = c;
    }
    if (!best) return std::nullopt;
    best->AddCard(1);
    cards->equipSlots[0].EquipCard(best, *cards, false, true);
    return FirstNumber(Vardo::Cards::CardEffects::LevelText(*best));
}

/// The tile's "from" number for the stat.
std::optional<float> TileShows(const char* stat) {
    StatsHandler* stats = StatsHandler::GetInstance();
    if (!stats) return std::nullopt;
    for (const StatsHandler::StatUnit& unit : stats->stats)
        if (Vardo::Stats::StatTypesName(unit.statType) == stat && unit.statUI &&
            unit.statUI->from)
            return FirstNumber(unit.statUI->from->text);
    return std::nullopt;
}

/// Plays level 1 of seed 5 from fresh data with the boost, until the probed event.
std::optional<Measured> Measure(const Boost& boost, Probe probe) {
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
    Measured m;
    if (boost.stat) {
        std::optional<float> shown = TileShows(boost.stat);
        if (!shown) return std::nullopt;
        m.promised = *shown;
    } else if (boost.cardKind != CardStatType::count) {
        std::optional<float> line = EquipCard(boost.cardKind);
        if (!line) return std::nullopt;
        m.promised = *line;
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
    m.size = *size;
    return m;
}

struct Case {
    const char* name;
    Boost boost;
    Probe probe;
    /// The event with the boost, from the event without it and the number on screen.
    std::function<float(float plain, float promised)> expected;
};

// A kill's pay is whole coins: the scaled pay rounds to the nearest.
float Pay(float plain, float factor) {
    return static_cast<float>(std::lround(plain * factor));
}

const Case kCases[] = {
    {"Attack A hits x A/100", {"Attack", 4}, Probe::FirstBlowOnABox,
     [](float plain, float a) { return plain * a / 100; }},
    {"Defence D takes x (100-D)/100", {"Defence", 5}, Probe::FirstBlowTaken,
     [](float plain, float d) { return plain * (100 - d) / 100; }},
    {"Income I pays x I/100", {"Income", 5}, Probe::FirstKillPay,
     [](float plain, float i) { return Pay(plain, i / 100); }},
    {"a damage card adds its Damage", {nullptr, 0, CardStatType::damage},
     Probe::FirstBlowOnABox, [](float plain, float d) { return plain + d; }},
    {"a defence card cuts its percent", {nullptr, 0, CardStatType::defence},
     Probe::FirstBlowTaken, [](float plain, float d) { return plain * (100 - d) / 100; }},
    {"an effect card adds its percent of coins", {nullptr, 0, CardStatType::effect},
     Probe::FirstKillPay, [](float plain, float e) { return Pay(plain, 1 + e / 100); }},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LevelBoosts : public ::testing::TestWithParam<Case> {};

TEST_P(LevelBoosts, TheSameSeedWithTheBoostChangesTheEventAsTheScreenSays) {
    const Case& c = GetParam();
    const std::optional<Measured> plain = Measure({}, c.probe);
    const std::optional<Measured> boosted = Measure(c.boost, c.probe);
    ASSERT_TRUE(plain && boosted) << "the event did not come, or the boost could not be set";
    EXPECT_GT(boosted->promised, 0) << "the screen promises something";
    const float expected = c.expected(plain->size, boosted->promised);
    EXPECT_NEAR(boosted->size, expected, 1e-3f * std::max(1.f, expected))
        << "without " << plain->size << ", shown " << boosted->promised;
    EXPECT_NE(boosted->size, plain->size) << "the boost changes the event";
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
