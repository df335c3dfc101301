#pragma once
// What the stand-in wallet records of the flying-currency calls (see wallet_stand_in.inc).
#include "platform/math.h"

#include <cstdint>
#include <vector>

namespace wallet_stand_in {
struct Spawn {
    long long amount;
    platform::vec3 position;
    int64_t frame;
};
/// Spawn2DCurrency calls since the last Reset, oldest first.
extern std::vector<Spawn> spawns2D;
/// Spawn3DCurrency calls since the last Reset.
extern std::vector<Spawn> spawns3D;
void Reset();
}  // namespace wallet_stand_in
