#include "platform/random.h"

namespace platform {
namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x5851F42Du};

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(max - min);
    return min + static_cast<int>(NextUInt() % span);
}

// The draws of a point are separate statements: the arguments of one call have no set order,
// and compilers differ, which would give one seed two games. The last axis is drawn first, the
// order every seed's game has had from the start.
vec2 Random::insideUnitCircle() {
    for (;;) {
        const float y = Range(-1.f, 1.f);
        const float x = Range(-1.f, 1.f);
        const vec2 p(x, y);
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

vec3 Random::insideUnitSphere() {
    for (;;) {
        const float z = Range(-1.f, 1.f);
        const float y = Range(-1.f, 1.f);
        const float x = Range(-1.f, 1.f);
        const vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

vec3 Random::onUnitSphere() {
    for (;;) {
        vec3 p = insideUnitSphere();
        float l = glm::length(p);
        if (l > 1e-4f) return p / l;
    }
}

}  // namespace platform
