/*
 * Each whole position on the axis gets a pseudo-random slope from an integer hash, and noise
 * between two positions is a smooth mix of their two ramps; ShakeNoise layers two such curves.
 */
#include "platform/render/camera_noise.h"

#include <cmath>

namespace platform {

namespace {
uint32_t Hash(uint32_t seed, int32_t i) {
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(i) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
// Gradient in [-1, 1] at lattice point i.
float Gradient(uint32_t seed, int32_t i) {
    // Keeps the top 24 bits, which a float holds exactly: 0 to 2^24 - 1 divided by 2^23, minus 1,
    // gives -1 up to just below 1.
    return static_cast<float>(Hash(seed, i) >> 8) / static_cast<float>(1u << 23) - 1.f;
}
}  // namespace

float GradientNoise(uint32_t seed, float x) {
    // Floor keeps f in [0, 1) for negative x too: -0.25 gives cell -1 and f 0.75.
    float fl = std::floor(x);
    int32_t i = static_cast<int32_t>(fl);
    float f = x - fl;
    float a = Gradient(seed, i) * f;
    float b = Gradient(seed, i + 1) * (f - 1.f);
    // This quintic has zero slope at 0 and 1, so neighbouring cells join smoothly.
    float s = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    // a 1D gradient lattice peaks at |0.5|: scale to fill [-1, 1]
    float n = (a + (b - a) * s) * 2.f;
    return n < -1.f ? -1.f : (n > 1.f ? 1.f : n);
}

float ShakeNoise(uint32_t seed, float x) {
    // Dividing by 1 + 0.5, the sum of the weights, keeps the range.
    return (GradientNoise(seed, x) + 0.5f * GradientNoise(seed ^ 0x5bd1e995u, x * 2.17f + 17.3f)) /
           1.5f;
}

}  // namespace platform
