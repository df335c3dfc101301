#pragma once
// An authored set of loot boxes that becomes available from a given level number on.
#include "platform/object.h"
#include "platform/scene_object.h"
#include "platform/ui/sprite.h"

#include <vector>

/// One set of loot boxes, authored inside the level controller's `unlockableBoxes`.
struct Boxes {
    /// The box objects of this set; inactive in the scene until activated.
    std::vector<platform::Ref<platform::SceneObject>> levelBoxObjects;
    /// The first level number at which the set is active.
    int unlockedLevel = 0;
    /// Picture of the set, shown by the unlock panel.
    platform::Sprite icon;
};
