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

namespace {

/// One stat as the player sees it: the number its tile shows at level 0 and at its top level.
/// The level reads that number (see StatEffects), so the description states the rule.
struct StatDesign {
    StatTypes type;
    const char* name;
    const char* description;
    SpriteShape shape;
    unsigned color;
    int maxLevel;
    float shownAtZero;
    float shownAtMax;
};

const StatDesign kStats[] = {
    {StatTypes::Attack, "Attack", "In the level: melee and gun damage x Attack / 100.",
     SpriteShape::Sword, 0xFF5A4E, 20, 100, 600},
    {StatTypes::Defence, "Defence", "In the level: each blow you take x (100 - Defence) / 100.",
     SpriteShape::Shield, 0x3D8BFF, 20, 0, 70},
    {StatTypes::Income, "Income", "In the level: coins per kill and the prize x Income / 100.",
     SpriteShape::Coin, 0xFFC21A, 20, 100, 300},
};

const StatShopEntry* ShopEntry(StatTypes type) {
    for (const StatShopEntry& e : StatShopTuning())
        if (e.type == type) return &e;
    return nullptr;
}

}  // namespace

std::shared_ptr<Vardo::Stats::StatsDB> BuildStatCatalogue() {
    std::vector<Vardo::Stats::StatPtr> stats;
    for (const StatDesign& d : kStats) {
        // A tile shows offset + multiplier × value, and the offset is also the tile's price
        // step: the values are whatever makes the tile read the designed numbers.
        const StatShopEntry* shop = ShopEntry(d.type);
        const float offset = shop ? shop->priceStep : 0;
        const float multiplier = shop && shop->textMultiplier != 0 ? shop->textMultiplier : 1;
        stats.push_back(std::make_shared<Stat>(
            d.name, d.description, StatIcon(d.name, d.shape, d.color), d.maxLevel,
            (d.shownAtZero - offset) / multiplier, (d.shownAtMax - offset) / multiplier, d.type));
    }
    return std::make_shared<Vardo::Stats::StatsDB>(std::move(stats));
}

const std::vector<StatShopEntry>& StatShopTuning() {
    // Paid in coins, like the in-run upgrades. Each level costs `priceStep` more than the one
    // before, counted from the stored level, so a stat gets dearer as it rises. The step is
    // also the units' offset on the shown values, which the catalogue above allows for.
    static const std::vector<StatShopEntry> tuning{
        // 85 = 100 - the step: Attack 100.0 is a value of 1, a tap of the arena at its base.
        {StatTypes::Attack, 40, 15, "", "", 85, true},
        {StatTypes::Defence, 40, 15, "", "%", 100, true},
        {StatTypes::Income, 40, 15, "", "%", 100, false},
    };
    return tuning;
}

}  // namespace content::cards
