#pragma once
// The game's look: the colours that carry meaning, the shared materials made from them and the
// procedural sprites of the UI. Materials and sprites are assets: built once per process and
// shared by every scene that uses them.
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/ui/sprite.h"

#include <memory>

namespace content {

namespace palette {
using platform::Color;
inline constexpr Color kCharacter = Color::Hex(0x2F8CFF);
inline constexpr Color kCharacterDark = Color::Hex(0x1B4E9E);
inline constexpr Color kEnemy = Color::Hex(0xE5393B);
inline constexpr Color kEnemyDark = Color::Hex(0x8E1B22);
inline constexpr Color kDead = Color::Hex(0x7C7C86);
inline constexpr Color kWood = Color::Hex(0xB97A3E);
inline constexpr Color kWoodDark = Color::Hex(0x7F4E22);
inline constexpr Color kSteel = Color::Hex(0x8E9AA8);
inline constexpr Color kSteelDark = Color::Hex(0x4E5866);
inline constexpr Color kEmerald = Color::Hex(0x22D66B);
inline constexpr Color kEmeraldGlow = Color::Hex(0x0E7A3B);
inline constexpr Color kExperience = Color::Hex(0x29E3F0);
inline constexpr Color kGunPickup = Color::Hex(0xFFD02E);
inline constexpr Color kGold = Color::Hex(0xFFC23A);
inline constexpr Color kGem = Color::Hex(0xC54BFF);
inline constexpr Color kDiamond = Color::Hex(0x7FE7FF);
inline constexpr Color kCube = Color::Hex(0xFF8A3D);
inline constexpr Color kGround = Color::Hex(0xE9D3A6);
inline constexpr Color kGroundPattern = Color::Hex(0xDCC290);
inline constexpr Color kWall = Color::Hex(0xF2A65A);
inline constexpr Color kWallTop = Color::Hex(0xFFC98A);
inline constexpr Color kBlockA = Color::Hex(0x9B7BD9);
inline constexpr Color kBlockB = Color::Hex(0x5CC8B8);
inline constexpr Color kGrass = Color::Hex(0x8DCB5B);
inline constexpr Color kLeaf = Color::Hex(0x4FAF4A);
inline constexpr Color kTrunk = Color::Hex(0x8A5A33);
inline constexpr Color kSky = Color::Hex(0xA9DCF5);
inline constexpr Color kSkin = Color::Hex(0x1B1B24);
inline constexpr Color kUiDark = Color::Hex(0x1B2233);
inline constexpr Color kUiPanel = Color::Hex(0x26304A);
inline constexpr Color kUiGreen = Color::Hex(0x4CD964);
inline constexpr Color kUiBlue = Color::Hex(0x3DA5FF);
inline constexpr Color kUiOrange = Color::Hex(0xFF9F1C);
inline constexpr Color kUiRed = Color::Hex(0xFF4D4F);
inline constexpr Color kUiDisabled = Color::Hex(0x6B7385);
/// The card and stat screens' ground, their top strip behind the coin counter included.
inline constexpr Color kShopShade = Color::Hex(0x161D30);
}  // namespace palette

/// The shared materials of the level.
struct Materials {
    std::shared_ptr<platform::Material> character, characterDark, eyes, enemy, enemyDark, dead;
    std::shared_ptr<platform::Material> wood, woodDark, steel, steelDark, emerald, emeraldCore;
    std::shared_ptr<platform::Material> lockedBox;
    std::shared_ptr<platform::Material> experience, gunPickup, gold, gem, diamond, cube;
    std::shared_ptr<platform::Material> ground, grass, wall, wallTop, blockA, blockB;
    std::shared_ptr<platform::Material> leaf, trunk, flowerA, flowerB;
    std::shared_ptr<platform::Material> gunBody, gunMetal, bullet, bulletGlow;
    std::shared_ptr<platform::Material> blade, handle, flame, legend;
    std::shared_ptr<platform::Material> guideLine, shadowRing, danger, startPad;
};

/// The materials, built on first use.
const Materials& GameMaterials();

/// The UI sprites, registered on first use.
struct Sprites {
    platform::Sprite coin, gem, diamond, cube;
    platform::Sprite crateIcon, metalIcon, emeraldIcon;
    platform::Sprite pistolIcon, blasterIcon, rifleIcon;
    platform::Sprite rosterActive, rosterPassive;
    platform::Sprite upgradeAvailable, upgradeDisabled, fireRateIcon, damageIcon, incomeIcon;
    platform::Sprite hand, sword, pause, clock, enemyIcon, star;
    platform::Sprite smile, frown;
    platform::Sprite soundOn, soundOff, toggleOn, toggleOff, knobOn, knobOff;
    platform::Sprite circle, rounded, pill;
};
const Sprites& GameSprites();

}  // namespace content
