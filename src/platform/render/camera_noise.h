#pragma once
// Deterministic gradient noise for camera shake: a pure function of a seed and a position on
// the noise axis (time × frequency), so a shake replays identically for the same clock.
#include <cstdint>

namespace platform {

/// One-dimensional gradient (Perlin) noise in [-1, 1]; 0 at every whole x.
float GradientNoise(uint32_t seed, float x);
/// Two octaves of GradientNoise, still in [-1, 1]: the wobble of one shake channel.
float ShakeNoise(uint32_t seed, float x);

}  // namespace platform
