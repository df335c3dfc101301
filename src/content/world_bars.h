#pragma once
// The two life bars above a character, an enemy or a box: a small world-space canvas that faces
// the camera, with a trailing bar under the fast one.
#include "platform/core.h"

namespace platform {
class Slider;
}

namespace content {

struct WorldBars {
    platform::SceneObject* canvas = nullptr;  ///< the common parent of both bars
    platform::Slider* fast = nullptr;
    platform::Slider* trailing = nullptr;
};

/// Bars `width` world units wide at `localPosition` above `parent`, facing the main camera.
WorldBars MakeWorldBars(platform::Scene& scene, platform::Transform& parent,
                        platform::vec3 localPosition, float width, platform::Color fill);

}  // namespace content
