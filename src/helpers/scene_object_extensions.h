#pragma once
// Activating or deactivating a scene object after a delay on the real-time clock, so that it
// also happens while the game is paused. Distinct from the engine's one-argument
// SceneObject::SetActive, which acts at once.
#include "platform/component.h"
#include "platform/scene_object.h"

namespace Vardo::Helpers {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    /// After `delay` real seconds (the next frame for 0 or less) activates or deactivates c,
    /// unless c has been destroyed. Runs as a sequence on `owner`: destroying the owner or
    /// deactivating its object first cancels the change. Returns at once.
    static void SetActive(platform::SceneObject& c, bool value, platform::Behaviour& owner,
                          float delay);
};

}  // namespace Vardo::Helpers
