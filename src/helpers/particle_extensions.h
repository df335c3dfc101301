#pragma once
// Colour changes on particle effects.
#include "platform/math.h"
#include "platform/render/particle_effect.h"

namespace Vardo::Helpers {

class ParticleExtensions {
public:
    ParticleExtensions() = delete;

    /// The start colour of the effect's main module becomes the constant colour c (particles
    /// already alive keep theirs).
    static void ChangeColor(platform::ParticleEffect& ps, platform::Color c) {
        ps.main.startColor = platform::ParticleColor(c);
    }
};

}  // namespace Vardo::Helpers
