#pragma once
// Where things stand in the arena. The arena runs along x, which is the screen's vertical on a
// phone held upright (screen up is world −x): the character starts near the +x end, under the
// camera, and the wave comes from the far −x end.
#include "platform/math.h"

#include <array>

namespace content::layout {

using platform::vec3;

/// The walkable floor: x in [−kHalfLength, kHalfLength], z in [−kHalfWidth, kHalfWidth].
inline constexpr float kHalfLength = 20;
inline constexpr float kHalfWidth = 12;
inline constexpr float kWallHeight = 1.4f;
inline constexpr float kWallThickness = 1.6f;

inline constexpr vec3 kCharacterStart{12, 0, 0};
/// The level controller stands here; the spawn point farthest from it is where the wave
/// comes from.
inline constexpr vec3 kLevelController{16, 0, 0};
inline constexpr std::array<vec3, 4> kSpawnPoints = {vec3{-9, 0, 0}, vec3{0, 0, -6}, vec3{6, 0, 6},
                                                     vec3{-4, 0, 8}};

/// A static block of the arena: centre of its footprint on the ground, full size.
struct Obstacle {
    vec3 position;
    vec3 size;
};
inline constexpr std::array<Obstacle, 6> kObstacles = {
    Obstacle{{4, 0, -7.5f}, {2, 2.4f, 2}},  Obstacle{{4, 0, 7.5f}, {2, 2.4f, 2}},
    Obstacle{{-6, 0, -7.5f}, {2, 2.4f, 2}}, Obstacle{{-6, 0, 7.5f}, {2, 2.4f, 2}},
    Obstacle{{-15, 0, -6}, {1.2f, 1, 4}},   Obstacle{{-15, 0, 6}, {1.2f, 1, 4}},
};

enum class BoxKind { Crate, MetalBox, Emerald };

/// One box of a set: its kind and where it stands.
struct BoxPlacement {
    BoxKind kind;
    vec3 position;
};

/// The sets of boxes and the level from which each is active.
inline constexpr int kSetLevels[4] = {1, 2, 3, 5};

inline constexpr std::array<BoxPlacement, 14> kSetLevel1 = {
    BoxPlacement{BoxKind::Crate, {8, 0, -4}},    BoxPlacement{BoxKind::Crate, {8, 0, 3}},
    BoxPlacement{BoxKind::Crate, {6, 0, 9}},     BoxPlacement{BoxKind::Crate, {5, 0, -1}},
    BoxPlacement{BoxKind::Crate, {2, 0, -9.5f}}, BoxPlacement{BoxKind::Crate, {1, 0, 4}},
    BoxPlacement{BoxKind::Crate, {0, 0, -3}},    BoxPlacement{BoxKind::Crate, {-2, 0, 9.5f}},
    BoxPlacement{BoxKind::Crate, {-3, 0, 1}},    BoxPlacement{BoxKind::Crate, {-4, 0, -4}},
    BoxPlacement{BoxKind::Crate, {-8, 0, 4}},    BoxPlacement{BoxKind::Crate, {-8, 0, -2}},
    BoxPlacement{BoxKind::Crate, {-10, 0, 9}},   BoxPlacement{BoxKind::Crate, {-11, 0, -9}},
};
inline constexpr std::array<BoxPlacement, 7> kSetLevel2 = {
    BoxPlacement{BoxKind::Crate, {11, 0, -8}},   BoxPlacement{BoxKind::Crate, {11, 0, 7}},
    BoxPlacement{BoxKind::Crate, {-1, 0, -7}},   BoxPlacement{BoxKind::Crate, {-13, 0, 2}},
    BoxPlacement{BoxKind::MetalBox, {1, 0, 8}},  BoxPlacement{BoxKind::MetalBox, {-6, 0, -10}},
    BoxPlacement{BoxKind::MetalBox, {-9, 0, 7}},
};
inline constexpr std::array<BoxPlacement, 3> kSetLevel3 = {
    BoxPlacement{BoxKind::Emerald, {-1, 0, 0}},
    BoxPlacement{BoxKind::Emerald, {-14, 0, -2}},
    BoxPlacement{BoxKind::MetalBox, {7, 0, -8}},
};
inline constexpr std::array<BoxPlacement, 4> kSetLevel5 = {
    BoxPlacement{BoxKind::MetalBox, {-17, 0, 9}},
    BoxPlacement{BoxKind::MetalBox, {-17, 0, -9}},
    BoxPlacement{BoxKind::Emerald, {9, 0, 10}},
    BoxPlacement{BoxKind::Emerald, {-5, 0, 5}},
};

}  // namespace content::layout
