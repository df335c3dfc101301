#pragma once
// The game's numbered layers, one table for the game code and the content that builds the
// scenes (which names them and sets the collision matrix between them).

namespace layers {
inline constexpr int kDefault = 0;
/// The character: drawn from the tap to start on.
inline constexpr int kPlayer = 8;
/// Living enemies.
inline constexpr int kEnemy = 9;
/// Pickups, coins, box pieces and thrown-away guns: they touch the ground and the walls only.
inline constexpr int kPickup = 10;
/// Bullets: triggers that meet enemies, boxes and the level geometry.
inline constexpr int kProjectile = 11;
/// Dead enemies and every ragdoll limb: they no longer touch the living or the character.
inline constexpr int kDead = 20;
}  // namespace layers
