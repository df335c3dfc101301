#include "content/cards/stat_catalogue.h"

#include "platform/ui/sprite.h"

namespace content::cards {

using namespace platform;
using Vardo::Stats::Stat;
using Vardo::Stats::StatTypes;

namespace {
Sprite StatIcon(const char* name, SpriteShape shape, unsigned rgb) {
    SpriteDesc d;
    d.name = std::string("stat/") + name;
    d.shape = shape;
    d.color = Color::Hex(rgb);
    d.detailColor = Color(0, 0, 0, 0.3f);
    d.outlineColor = Color::Hex(0x1B2233, 0.9f);
    d.angle = 45;
    return Sprite::Create(std::move(d));
}
}  // namespace

std::shared_ptr<Vardo::Stats::StatsDB> BuildStatCatalogue() {
    auto attack = std::make_shared<Stat>("Attack", "Every tap hits harder.",
                                         StatIcon("Attack", SpriteShape::Sword, 0xFF5A4E), 20, 1.f,
                                         3.f, StatTypes::Attack);
    auto defence = std::make_shared<Stat>("Defence", "Shrugs off more of each blow.",
                                          StatIcon("Defence", SpriteShape::Shield, 0x3D8BFF), 20,
                                          10.f, 50.f, StatTypes::Defence);
    auto income = std::make_shared<Stat>("Income", "More coins from every wave.",
                                         StatIcon("Income", SpriteShape::Coin, 0xFFC21A), 25, 0.f,
                                         1.5f, StatTypes::Income);
    return std::make_shared<Vardo::Stats::StatsDB>(
        std::vector<Vardo::Stats::StatPtr>{attack, defence, income});
}

const std::vector<StatShopEntry>& StatShopTuning() {
    // Paid in coins, like the in-run upgrades (whose first prices are 10 to 50 and grow by a
    // quarter per purchase): a permanent level starts at a few in-run upgrades' worth, below
    // the small card pack, so that a level's pay buys one or the other. The step is the
    // units' offset, which also lifts the shown values: the multipliers are chosen so that
    // the sum reads as a number the player understands (a power from 100 to 200, an armour
    // rating, an income from 100 % to 250 %).
    static const std::vector<StatShopEntry> tuning{
        {StatTypes::Attack, 60, 50, "", "", 50, true},
        {StatTypes::Defence, 80, 15, "", "", 1, true},
        {StatTypes::Income, 120, 100, "", "%", 100, false},
    };
    return tuning;
}

}  // namespace content::cards
