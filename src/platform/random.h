#pragma once
// Seedable random numbers on a fixed generator (xoshiro128**), so that the same seed and the
// same input give the same game.
#include "platform/math.h"

#include <cstdint>

namespace platform {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint32_t NextUInt();
    /// Uniform in [0, 1].
    static float value();
    /// Uniform in [min, max] (both inclusive).
    static float Range(float min, float max);
    /// Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Uniform point inside the unit circle.
    static vec2 insideUnitCircle();
    /// Uniform point inside the unit sphere.
    static vec3 insideUnitSphere();
    static vec3 onUnitSphere();
};

}  // namespace platform
