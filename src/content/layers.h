#pragma once
// The named layers and tags of the game, and the collision matrix between the layers.
#include <array>
#include <string_view>

namespace content {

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

namespace tags {
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kBox = "Box";
inline constexpr std::string_view kDrop = "Drop";
inline constexpr std::string_view kGun = "Gun";
inline constexpr std::string_view kEnv = "Env";
inline constexpr std::array<std::string_view, 6> kAll = {kMainCamera, kEnemy, kBox,
                                                         kDrop,       kGun,   kEnv};
}  // namespace tags

/// Names the layers and interns the tags (process-wide; safe to repeat).
void DefineLayersAndTags();
/// The collision matrix of the running engine's physics world (per engine; safe to repeat).
void ConfigureCollisionMatrix();

}  // namespace content
