#pragma once
// Every number a designer tunes, one section per topic. The builders read these values and the
// game classes receive them as authored fields; nothing else in the game invents a tuning value.
//
// Difficulty: level 1 is a short wave of weak enemies; each level adds enemies (the list below)
// and three points of life per enemy (the enemy's own rule). Box sets unlock at levels 1, 2, 3
// and 5, so the loot, and with it the melee damage the character brings into the wave, grows
// too. The list runs to level 100, a step every third level; past its end the spawner sends
// its full wave of 100.
#include "platform/math.h"

#include <array>
#include <cstdint>

namespace content::tuning {

using platform::vec3;

// ---- the level ----
namespace level {
/// Wave size by level number (entry 0 is level 1).
inline constexpr std::array<int, 100> kEnemyCountByLevel = {
    3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18,
    18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23, 24, 24, 24,
    25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 30, 31, 31,
    31, 32, 32, 32, 33, 33, 33, 34, 34, 34, 35, 35, 35, 36, 36, 36, 37, 37, 37, 38,
    38, 38, 39, 39, 39, 40, 40, 40, 41, 41, 41, 42, 42, 42, 43, 43, 43, 44, 44, 44};
/// Coins added to every kill on top of the level number.
inline constexpr int64_t kIncomeCount = 2;
/// The prize shown (and flown, carrying nothing) on the level-complete panel.
inline constexpr int kLevelEndPrizeMoney = 50;
inline constexpr int kMaxLevelPrizeIconCount = 10;
}  // namespace level

// ---- the character ----
namespace character {
inline constexpr float kSpeed = 6.5f;
/// Degrees per second × 2 (the controller turns by half of it per second).
inline constexpr float kRotationSpeed = 1080;
inline constexpr float kMeleeAttackRadius = 2.4f;
inline constexpr float kLife = 22;
/// The target volume around the character (full size, centred 1.5 above its feet).
inline constexpr vec3 kTargetVolume{7.f, 3.f, 7.f};
}  // namespace character

// ---- the enemy ----
namespace enemy {
/// Base life before the level bonus.
inline constexpr float kLife = 25;
inline constexpr float kNavSpeed = 3.2f;
inline constexpr float kNavAcceleration = 14;
inline constexpr float kNavStoppingDistance = 1.3f;
/// One swing: its length sets the attack rate, the event lands the blow.
inline constexpr float kAttackSeconds = 1.1f;
inline constexpr float kAttackEventAt = 0.55f;
}  // namespace enemy

// ---- loot boxes ----
namespace boxes {
inline constexpr float kCrateLife = 3;
inline constexpr float kMetalLife = 10;
inline constexpr float kEmeraldLife = 22;
/// Speed of the trailing life bar, in life per second.
inline constexpr float kBarLerpSpeed = 6;
}  // namespace boxes

// ---- loot tables ----
namespace loot {
/// What a box can release; a box draws one entry of its table uniformly, so repeats set the odds.
enum class Pickup { Experience, Pistol, Blaster, Rifle };
inline constexpr std::array<Pickup, 7> kCrate = {
    Pickup::Experience, Pickup::Experience, Pickup::Experience, Pickup::Experience,
    Pickup::Pistol,     Pickup::Pistol,     Pickup::Blaster};
inline constexpr std::array<Pickup, 5> kMetalBox = {
    Pickup::Experience, Pickup::Experience, Pickup::Blaster, Pickup::Blaster, Pickup::Pistol};
inline constexpr std::array<Pickup, 4> kEmeraldBox = {Pickup::Experience, Pickup::Rifle,
                                                      Pickup::Rifle, Pickup::Blaster};
}  // namespace loot

// ---- guns ----
namespace guns {
struct GunStats {
    const char* name;
    float fireRate;     ///< seconds between shots
    float damage;       ///< per bullet
    int bulletCount;    ///< shots of a freshly collected gun
    int refill;         ///< shots a second pickup of the same gun adds
    float power;        ///< roster rank: the strongest is used first
    float range;        ///< largest distance to the target at which it fires
    float bulletSpeed;  ///< units per second
};
inline constexpr GunStats kPistol{"Pistol", 0.25f, 5, 100, 40, 1, 11, 28};
inline constexpr GunStats kBlaster{"Blaster", 0.1f, 4, 200, 80, 2, 9.5f, 32};
inline constexpr GunStats kRifle{"Rifle", 0.3f, 10, 80, 40, 3, 16, 40};
/// Seconds a bullet that hits nothing flies before it is removed.
inline constexpr float kBulletLifetime = 1.2f;
}  // namespace guns

// ---- weapon evolution ----
namespace evolution {
/// Total experience at which each evolution level ends. Entry 0 matches the game-data file's
/// default threshold; the last level never ends, so every reachable level has a weapon.
/// The steps grow slowly, so a loot phase that breaks most of its crates evolves twice.
inline constexpr std::array<float, 8> kRequiredExperienceByLevel = {10, 18, 27, 37,
                                                                    48, 60, 75, 100000};
/// Experience units per second at which the evolution bar glides.
inline constexpr float kBarLerpSpeed = 8;
}  // namespace evolution

// ---- in-run upgrades ----
namespace upgrades {
/// Price growth per purchase, in percent.
inline constexpr float kFireRateCostIncrease = 25;
inline constexpr float kMeleeDamageCostIncrease = 30;
inline constexpr float kIncomeCostIncrease = 20;
}  // namespace upgrades

// ---- card packs ----
// Packs are paid in coins, the currency a level earns: a kill pays the level number plus
// kIncomeCount, so levels 1 to 4 pay 118 coins in all and levels 1 to 10 about 1130. A player
// who saves can buy the small pack after four levels and the big one after ten; one who also
// buys in-run upgrades gets there later. The big pack is a little cheaper per card.
namespace cards {
inline constexpr int32_t kSmallPackCards = 1;
inline constexpr int64_t kSmallPackPrice = 800;
inline constexpr int32_t kBigPackCards = 10;
inline constexpr int64_t kBigPackPrice = 6000;
}  // namespace cards

// ---- the tap-combat arena ----
// Opened from the card screens: each kill pays 10 diamonds (the arena's own rule), and the
// arena's card packs are paid in diamonds. At the Attack stat's first level a tap deals
// kTapDamage, so a kill takes six taps: a player tapping four times a second earns a small pack
// in about half a minute.
namespace arena {
inline constexpr float kTapDamage = 5;
inline constexpr float kEnemyLife = 30;
inline constexpr int64_t kSmallPackPrice = 60;
inline constexpr int64_t kBigPackPrice = 500;
}  // namespace arena

}  // namespace content::tuning
