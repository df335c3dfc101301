#pragma once
// Main-colour changes on a set of materials. The materials given are changed in place: pass a
// renderer's materials() for its own instances; its shared materials change every renderer
// that uses them.
#include "platform/math.h"
#include "platform/render/material.h"

#include <memory>
#include <optional>
#include <vector>

namespace Vardo::Helpers {

class MaterialExtensions {
public:
    MaterialExtensions() = delete;

    using Materials = std::vector<std::shared_ptr<platform::Material>>;

    /// Sets the main colour of every material (index -1) or of materials[index] only. An
    /// index outside the array is logged and changes nothing.
    static void ChangeColor(const Materials& materials, platform::Color c, int index = -1);
    /// Moves the main colour of every material (index -1) or of materials[index] toward
    /// endColor: from + (endColor - from) × t per channel, alpha included, with t clamped to
    /// [0, 1] and from = fromColor when given, else the material's current colour.
    static void ColorLerp(const Materials& materials, platform::Color endColor, float t,
                          std::optional<platform::Color> fromColor = std::nullopt, int index = -1);
};

}  // namespace Vardo::Helpers
