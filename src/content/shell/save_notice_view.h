#pragma once
// The banner of the save notice: a dark card across the top of the screen, above every other
// panel, hidden until saving fails.
//
// Entry point for the level scene builder (build it after the rest of the canvas, so that it
// draws over everything):
//   shell::BuildSaveNotice(scene, canvasTransform);
#include "platform/core.h"

class SaveNotice;

namespace content::shell {

SaveNotice& BuildSaveNotice(platform::Scene& scene, platform::Transform& canvas);

}  // namespace content::shell
