/*
 * Turns a fixed table of authored cards into the card database. BuildCardCatalogue walks the table
 * in order and, for each row, expands the base numbers into per-level tables with Grow and draws
 * an icon in the colours of the card's rarity. The order of the rows carries over into the
 * database, so a new card belongs among those of its own rarity. The two rarity colour functions
 * are also open to the screens, which keeps frames and icons in step.
 */
#include "content/cards/card_catalogue.h"

#include <cmath>
#include <string>
#include <vector>

namespace content::cards {

using namespace platform;
using Vardo::Cards::Card;
using Vardo::Cards::CardPtr;
using Vardo::Cards::CardRarity;
using Vardo::Cards::CardStatType;

namespace {

/// Levels a card can reach with the default copy table (0 to 14).
constexpr int kLevels = 15;

/// `base` growing by `step` of itself per level, rounded to one decimal.
std::vector<float> Grow(float base, float step) {
    // Growth is linear, since each step is a share of the base and not of the level before. A base
    // of 5 with step 0.15 gives 5 at level 0, 6.5 at level 2 and 15.5 at level 14.
    std::vector<float> v;
    // A stat the card lacks gets an empty table instead of fifteen zeros, so readers must allow
    // for an empty one.
    if (base == 0) return v;
    for (int l = 0; l < kLevels; ++l) v.push_back(std::round(base * (1 + step * l) * 10) / 10);
    return v;
}

// One authored row. The flags in `stats` and the numbers are written separately and passed on
// without being compared, so both need changing together when a card gains or loses a stat.
// CardStatType::count has no number here.
struct Entry {
    // Also becomes part of the icon's sprite name, so two cards with the same name would have
    // icons with the same name.
    const char* name;
    const char* description;
    CardRarity rarity;
    CardStatType stats;
    SpriteShape shape;
    // Damage, defence and effect are level 0 values that grow; duration and coolDown are handed
    // over as single values, the same at every level.
    float damage, defence, effect, duration, coolDown;
};

// Ordered from common to legendary: the pick walks up this list as the shop level rises.
const Entry kEntries[] = {
    {"Rusty Blade", "An old blade that still bites.", CardRarity::Common, CardStatType::damage,
     SpriteShape::Sword, 5, 0, 0, 0, 0},
    {"Plank Shield", "Stops a splinter or two.", CardRarity::Common, CardStatType::defence,
     SpriteShape::Shield, 0, 4, 0, 0, 0},
    {"Quick Step", "Steps aside from the odd blow.", CardRarity::Common,
     CardStatType::defence | CardStatType::duration | CardStatType::coolDown, SpriteShape::Arrow, 0,
     3, 0, 3, 12},
    {"Spark", "A little zap with every hit.", CardRarity::Common,
     CardStatType::damage | CardStatType::effect, SpriteShape::Bolt, 3, 0, 2, 0, 0},
    {"Iron Skin", "Tough as nails.", CardRarity::Common, CardStatType::defence, SpriteShape::Cube,
     0, 6, 0, 0, 0},
    {"Lucky Coin", "Finds a little extra.", CardRarity::Common,
     CardStatType::effect | CardStatType::count, SpriteShape::Coin, 0, 0, 5, 0, 0},
    {"Steel Sword", "Forged for the arena.", CardRarity::Uncommon, CardStatType::damage,
     SpriteShape::Sword, 9, 0, 0, 0, 0},
    {"Guard Tower", "Hold the line.", CardRarity::Uncommon,
     CardStatType::defence | CardStatType::duration, SpriteShape::Shield, 0, 9, 0, 5, 0},
    {"Swift Boots", "Run rings around them.", CardRarity::Uncommon,
     CardStatType::defence | CardStatType::duration | CardStatType::coolDown, SpriteShape::Play, 0,
     6, 0, 6, 10},
    {"Frost Bolt", "Slows whatever it hits.", CardRarity::Uncommon,
     CardStatType::damage | CardStatType::effect | CardStatType::coolDown, SpriteShape::Star, 8, 0,
     15, 0, 8},
    {"Healing Heart", "Mends wounds between waves.", CardRarity::Uncommon, CardStatType::effect,
     SpriteShape::Heart, 0, 0, 12, 0, 0},
    {"Thunder Strike", "The sky answers.", CardRarity::Rare,
     CardStatType::damage | CardStatType::coolDown, SpriteShape::Bolt, 18, 0, 0, 0, 15},
    {"Bastion", "Nothing gets through.", CardRarity::Rare, CardStatType::defence,
     SpriteShape::Shield, 0, 16, 0, 0, 0},
    {"Time Warp", "Bend the countdown.", CardRarity::Rare,
     CardStatType::duration | CardStatType::effect, SpriteShape::Clock, 0, 0, 20, 8, 0},
    {"Crystal Lance", "Pierces armour.", CardRarity::Rare, CardStatType::damage,
     SpriteShape::Diamond, 22, 0, 0, 0, 0},
    {"War Drum", "Every beat hits harder.", CardRarity::Rare,
     CardStatType::effect | CardStatType::count, SpriteShape::Bell, 0, 0, 25, 0, 0},
    {"Dragon Fang", "Burns as it cuts.", CardRarity::Epic,
     CardStatType::damage | CardStatType::effect, SpriteShape::Sword, 35, 0, 30, 0, 0},
    {"Aegis", "The shield of legends-to-be.", CardRarity::Epic,
     CardStatType::defence | CardStatType::coolDown, SpriteShape::Shield, 0, 30, 0, 0, 20},
    {"Phoenix Feather", "Rise again.", CardRarity::Epic,
     CardStatType::effect | CardStatType::duration, SpriteShape::Star, 0, 0, 40, 10, 0},
    {"Shadow Step", "Gone before they swing.", CardRarity::Epic,
     CardStatType::defence | CardStatType::duration | CardStatType::coolDown, SpriteShape::Hand, 0,
     20, 0, 12, 6},
    {"Excalibur", "The blade from the stone.", CardRarity::Legendary, CardStatType::damage,
     SpriteShape::Sword, 60, 0, 0, 0, 0},
    {"Crown of Ages", "Rule the arena.", CardRarity::Legendary,
     CardStatType::defence | CardStatType::effect, SpriteShape::Gem, 0, 45, 50, 0, 0},
    {"Star Heart", "Shines through every wave.", CardRarity::Legendary,
     CardStatType::damage | CardStatType::defence | CardStatType::effect, SpriteShape::Heart, 40,
     40, 40, 0, 0},
};

// Cards that share a shape are told apart by rarity: the Sword is grey for Rusty Blade and gold
// for Excalibur.
Sprite CardIcon(const Entry& e) {
    SpriteDesc d;
    d.name = std::string("card/") + e.name;
    d.shape = e.shape;
    d.color = RarityColor(e.rarity);
    d.detailColor = RarityShade(e.rarity);
    d.outlineColor = Color::Hex(0x1B2233, 0.9f);
    d.angle = 45;
    return Sprite::Create(std::move(d));
}

}  // namespace

// The switch has no default, which lets compilers warn when a new rarity has no colour. The white
// after it covers values outside the enum.
Color RarityColor(CardRarity rarity) {
    switch (rarity) {
        case CardRarity::Common:
            return Color::Hex(0xB8BEC7);
        case CardRarity::Uncommon:
            return Color::Hex(0x4CD964);
        case CardRarity::Rare:
            return Color::Hex(0x3D8BFF);
        case CardRarity::Epic:
            return Color::Hex(0xA259FF);
        case CardRarity::Legendary:
            return Color::Hex(0xFFC21A);
    }
    return Color::White();
}

// Each channel is cut to 55 % and alpha is set to 1, so the shade is opaque. The white fallback
// would become a grey of 0.55.
Color RarityShade(CardRarity rarity) {
    const Color c = RarityColor(rarity);
    return Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1);
}

// Cards, icons and database are all new on each call, so changes to one catalogue's cards do not
// show in another. Damage and defence gain 15 % of their base per level, effect 10 %.
std::shared_ptr<Vardo::Cards::CardDB> BuildCardCatalogue() {
    std::vector<CardPtr> cards;
    for (const Entry& e : kEntries)
        cards.push_back(std::make_shared<Card>(
            e.name, e.description, e.rarity, e.stats, Grow(e.damage, 0.15f), Grow(e.defence, 0.15f),
            Grow(e.effect, 0.1f), e.duration, e.coolDown, CardIcon(e)));
    return std::make_shared<Vardo::Cards::CardDB>(std::string(kCatalogueName), std::move(cards));
}

}  // namespace content::cards
