#pragma once
// Floating text pop-ups at world positions: a copy of the template shows the text for a while,
// plays its closing animation (trigger "PopUpClose") and is removed 1 s later.
#include "platform/core.h"

#include <string>

class PopUpManager : public platform::Behaviour {
public:
    static inline platform::Ref<PopUpManager> Instance;
    /// The pop-up template: a text label among its children and an Animator on its root with
    /// the trigger "PopUpClose".
    platform::Prefab damagePopup;

    void Awake() override { Instance = this; }

    /// A sequence for the caller to start on an owner of its own (the pop-up goes with that
    /// owner's sequences): a copy of the template at `targetPos` with the template's own
    /// rotation, showing `damageText` for `visibleTime` seconds of scaled time.
    platform::Sequence SpawnPopUp(platform::vec3 targetPos, std::string damageText,
                                  float visibleTime) const;
    /// The same; with `randomPosOffset` the position first moves by a random x in
    /// [-maxX, maxX], then a random z in [-maxZ, maxZ] (y never changes).
    platform::Sequence SpawnPopUp(platform::vec3 targetPos, std::string damageText,
                                  float visibleTime, bool randomPosOffset, float maxX,
                                  float maxZ) const;
};
