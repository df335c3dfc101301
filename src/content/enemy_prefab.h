#pragma once
// The enemy template: a red toy brute with a club that rises out of the ground, chases the
// character and swings at it; a ragdoll, life bars, hit and death effects and damage numbers.
#include "platform/prefab.h"

namespace content {

platform::Prefab EnemyPrefab();

}  // namespace content
