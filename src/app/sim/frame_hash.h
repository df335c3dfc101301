#pragma once
// A fingerprint of a frame for determinism checks: the world position, rotation and local
// scale of every object of the active scene (in the scene's order, with whether it is active)
// and every balance of the wallet, hashed with 32-bit FNV-1a over the exact bits. The same
// seed and the same input give the same sequence of fingerprints.
#include <cstdint>

namespace platform {
class Engine;
}

namespace app::sim {

uint32_t FrameHash(platform::Engine& engine);

}  // namespace app::sim
