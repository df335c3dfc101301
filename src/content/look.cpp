/*
 * Makes the game's materials and UI sprites in code, from palette colours and a few parameters.
 * Small helpers cover the recurring kinds, and the two Make functions call them for each asset,
 * then adjust single fields where an asset needs more, such as a pattern or a blend mode. The two
 * public getters run these functions on their first call and return the same struct from then on.
 * Scenes therefore share the material objects, and a change to one shows wherever it is used.
 */
#include "content/look.h"

#include "platform/ui/ui_builder.h"

using namespace platform;

namespace content {

namespace {

// Sets colour and smoothness only. The other properties stay as Material::Create leaves them, so a
// caller that wants a pattern, emission or blending sets it on the returned material.
std::shared_ptr<Material> Lit(std::string name, Color color, float smoothness = 0.25f) {
    auto m = Material::Create(std::move(name), color);
    m->smoothness = smoothness;
    return m;
}

// The glow is a colour of its own, separate from the base, and most callers pass a darker tone of
// the base. Smoothness is fixed at 0.6 here.
std::shared_ptr<Material> Glowing(std::string name, Color color, Color glow) {
    auto m = Material::Create(std::move(name), color);
    m->emissionColor = glow;
    m->smoothness = 0.6f;
    return m;
}

// Fills the struct field by field. A field added to Materials but not assigned here stays a null
// pointer.
Materials MakeMaterials() {
    using namespace palette;
    Materials m;
    m.character = Lit("Character", kCharacter, 0.45f);
    m.characterDark = Lit("CharacterDark", kCharacterDark, 0.35f);
    m.eyes = Lit("Eyes", kSkin, 0.8f);
    m.enemy = Lit("Enemy", kEnemy, 0.4f);
    m.enemyDark = Lit("EnemyDark", kEnemyDark, 0.3f);
    m.dead = Lit("Dead", kDead, 0.1f);

    m.wood = Lit("Wood", kWood, 0.15f);
    m.wood->mainTexture = TexturePattern::Stripes;
    m.wood->patternColor = Color::Hex(0xA86C33, 0.6f);
    m.wood->mainTextureScale = vec2(3, 1);
    m.woodDark = Lit("WoodDark", kWoodDark, 0.1f);
    m.steel = Lit("Steel", kSteel, 0.7f);
    m.steelDark = Lit("SteelDark", kSteelDark, 0.6f);
    m.emerald = Glowing("Emerald", kEmerald, Color::Hex(0x0F6B34));
    m.emeraldCore = Glowing("EmeraldCore", Color::Hex(0x9CFFC4), Color::Hex(0x38D97A));
    m.lockedBox = Lit("LockedBox", Color::Hex(0x5A5F6B), 0.2f);

    m.experience = Glowing("Experience", kExperience, Color::Hex(0x108A94));
    m.gunPickup = Glowing("GunPickup", kGunPickup, Color::Hex(0x8A6A00));
    m.gold = Lit("Gold", kGold, 0.85f);
    // Gold has a smoothness of 0.85 where Glowing fixes 0.6, so it is made with Lit and given its
    // emission by hand.
    m.gold->emissionColor = Color::Hex(0x3A2A00);
    m.gem = Glowing("Gem", kGem, Color::Hex(0x4A1070));
    m.diamond = Glowing("Diamond", kDiamond, Color::Hex(0x1A5A70));
    m.cube = Lit("Cube", kCube, 0.5f);

    m.ground = Lit("Ground", kGround, 0.05f);
    m.ground->mainTexture = TexturePattern::Checker;
    // Rebuilt from its channels because the palette entry carries no alpha of its own choosing,
    // while the pattern here wants 0.8.
    m.ground->patternColor = Color(kGroundPattern.r, kGroundPattern.g, kGroundPattern.b, 0.8f);
    m.ground->mainTextureScale = vec2(10, 6);
    m.grass = Lit("Grass", kGrass, 0.05f);
    m.grass->mainTexture = TexturePattern::Dots;
    m.grass->patternColor = Color::Hex(0x7DBB4D, 0.7f);
    m.grass->mainTextureScale = vec2(30, 30);
    m.wall = Lit("Wall", kWall, 0.2f);
    m.wallTop = Lit("WallTop", kWallTop, 0.2f);
    m.blockA = Lit("BlockA", kBlockA, 0.35f);
    m.blockB = Lit("BlockB", kBlockB, 0.35f);
    m.leaf = Lit("Leaf", kLeaf, 0.2f);
    m.trunk = Lit("Trunk", kTrunk, 0.1f);
    m.flowerA = Lit("FlowerA", Color::Hex(0xFF6FA8), 0.3f);
    m.flowerB = Lit("FlowerB", Color::Hex(0xFFE066), 0.3f);

    m.gunBody = Lit("GunBody", Color::Hex(0x3A3F4B), 0.5f);
    m.gunMetal = Lit("GunMetal", Color::Hex(0xB8C2CC), 0.8f);
    m.bullet = Glowing("Bullet", Color::Hex(0xFFF3B0), Color::Hex(0xFFB000));
    // Unlit, so scene lights and shadows do not dim the bullet.
    m.bullet->unlit = true;
    m.bulletGlow = Material::Create("BulletGlow", Color::Hex(0xFFD060, 0.6f));
    // Additive blending adds the halo's colour to what lies behind it, so overlapping glows grow
    // brighter and do not cover one another.
    m.bulletGlow->blendMode = BlendMode::Additive;
    m.bulletGlow->unlit = true;
    m.blade = Lit("Blade", Color::Hex(0xDDE6EE), 0.9f);
    m.handle = Lit("Handle", Color::Hex(0x6B3E1E), 0.2f);
    m.flame = Glowing("Flame", Color::Hex(0xFF7A1A), Color::Hex(0xC04000));
    m.legend = Glowing("Legend", Color::Hex(0xFFE35C), Color::Hex(0xB08A00));

    m.guideLine = Material::Create("GuideLine", Color(1, 1, 1, 0.85f));
    // The alpha in a colour only lets the background through with a blending mode set. The guide
    // line, the shadow ring, the danger area and the start pad each set Transparent for that
    // reason.
    m.guideLine->blendMode = BlendMode::Transparent;
    m.guideLine->unlit = true;
    m.guideLine->mainTexture = TexturePattern::Chevrons;
    m.guideLine->patternColor = palette::kUiGreen;
    m.shadowRing = Material::Create("ShadowRing", Color(0, 0, 0, 0.18f));
    m.shadowRing->blendMode = BlendMode::Transparent;
    m.shadowRing->unlit = true;
    // Unlike the guide line and the shadow ring, this material and the start pad are not marked
    // unlit, so scene lighting still affects them.
    m.danger = Material::Create("Danger", Color::Hex(0xE5393B, 0.28f));
    m.danger->blendMode = BlendMode::Transparent;
    m.danger->mainTexture = TexturePattern::Stripes;
    m.danger->patternColor = Color::Hex(0xE5393B, 0.25f);
    m.danger->mainTextureScale = vec2(8, 1);
    m.startPad = Material::Create("StartPad", Color::Hex(0x2F8CFF, 0.3f));
    m.startPad->blendMode = BlendMode::Transparent;
    return m;
}

// Callers that pass no second colour get black at a quarter strength, which darkens whatever fill
// it lies over. Only the crate and metal box icons pass a glyph.
Sprite Shape(std::string name, SpriteShape shape, Color color, Color detail = Color(0, 0, 0, 0.25f),
             std::string glyph = {}) {
    SpriteDesc d;
    d.name = std::move(name);
    d.shape = shape;
    d.color = color;
    d.detailColor = detail;
    d.glyph = std::move(glyph);
    return Sprite::Create(std::move(d));
}

Sprites MakeSprites() {
    using namespace palette;
    Sprites s;
    s.coin = Shape("icon/coin", SpriteShape::Coin, kGold, Color::Hex(0xD4921C));
    s.gem = Shape("icon/gem", SpriteShape::Gem, kGem, Color::Hex(0x7A22B0));
    s.diamond = Shape("icon/diamond", SpriteShape::Diamond, kDiamond, Color::Hex(0x2A9BC0));
    s.cube = Shape("icon/cube", SpriteShape::Cube, kCube, Color::Hex(0xB85418));
    s.crateIcon = Shape("icon/crate", SpriteShape::RoundedRect, kWood, kWoodDark, "+");
    s.metalIcon = Shape("icon/metal_box", SpriteShape::RoundedRect, kSteel, kSteelDark, "M");
    s.emeraldIcon = Shape("icon/emerald_box", SpriteShape::Gem, kEmerald, kEmeraldGlow);
    s.pistolIcon = Shape("icon/pistol", SpriteShape::Gun, kGunPickup, Color::Hex(0x8A6A00));
    s.blasterIcon =
        Shape("icon/blaster", SpriteShape::Gun, Color::Hex(0xFF8A3D), Color::Hex(0x8A3A00));
    s.rifleIcon = Shape("icon/rifle", SpriteShape::Gun, Color::Hex(0x7FE7FF), Color::Hex(0x1A5A70));
    // The two sprites of a state pair share one shape and differ in colour, so swapping them never
    // changes the outline on screen. This also holds for the upgrade, toggle and knob pairs.
    s.rosterActive = Shape("ui/roster_active", SpriteShape::RoundedRect, kUiGreen);
    s.rosterPassive = Shape("ui/roster_passive", SpriteShape::RoundedRect, kUiPanel);
    s.upgradeAvailable = Shape("ui/upgrade_available", SpriteShape::RoundedRect, kUiBlue);
    s.upgradeDisabled = Shape("ui/upgrade_disabled", SpriteShape::RoundedRect, kUiDisabled);
    s.fireRateIcon = Shape("icon/fire_rate", SpriteShape::Bolt, kGunPickup, Color::Hex(0x8A6A00));
    s.damageIcon = Shape("icon/damage", SpriteShape::Sword, Color::White(), kUiDark);
    // Despite the field's name, this is a clock named loot_time, with the same shape and colours
    // as the clock sprite below.
    s.incomeIcon = Shape("icon/loot_time", SpriteShape::Clock, Color::White(), kUiDark);
    s.hand = Shape("icon/hand", SpriteShape::Hand, Color::Hex(0xFFE2B8), Color::Hex(0x8A5A33));
    s.sword = Shape("icon/sword", SpriteShape::Sword, kExperience, kUiDark);
    s.pause = Shape("icon/pause", SpriteShape::Pause, Color::White());
    s.clock = Shape("icon/clock", SpriteShape::Clock, Color::White(), kUiDark);
    s.enemyIcon = Shape("icon/enemy", SpriteShape::Frown, kEnemy, kEnemyDark);
    s.star = Shape("icon/star", SpriteShape::Star, kGold, Color::Hex(0xD4921C));
    s.smile = Shape("icon/smile", SpriteShape::Smile, Color::Hex(0xFFD23F), Color::Hex(0x6B4A00));
    s.frown = Shape("icon/frown", SpriteShape::Frown, Color::Hex(0x8FB4FF), Color::Hex(0x27406E));
    s.soundOn = Shape("icon/sound_on", SpriteShape::Speaker, Color::White());
    s.soundOff = Shape("icon/sound_off", SpriteShape::SpeakerOff, Color::White());
    s.toggleOn = Shape("ui/toggle_on", SpriteShape::Pill, kUiGreen);
    s.toggleOff = Shape("ui/toggle_off", SpriteShape::Pill, kUiDisabled);
    s.knobOn = Shape("ui/knob_on", SpriteShape::Circle, Color::White());
    s.knobOff = Shape("ui/knob_off", SpriteShape::Circle, Color::Hex(0xD0D4DC));
    // These three come from the UI builder's own functions and are not made by Shape.
    s.circle = UICircleSprite();
    s.rounded = UIRoundedSprite();
    s.pill = UIPillSprite();
    return s;
}

}  // namespace

// The function-local static is built once, on the first call, even if threads race for it. The
// const protects the pointers in the struct, not the materials behind them: setting a field
// through one changes it for every user.
const Materials& GameMaterials() {
    static const Materials materials = MakeMaterials();
    return materials;
}

// Does not depend on GameMaterials, so either getter may be called first.
const Sprites& GameSprites() {
    static const Sprites sprites = MakeSprites();
    return sprites;
}

}  // namespace content
