#pragma once
// The named layers and tags of the game, and the collision matrix between the layers.
#include "level/layers.h"

#include <array>
#include <string_view>

namespace content {

/// The game's layer table (level/layers.h), which the game code reads too.
namespace layers = ::layers;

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
