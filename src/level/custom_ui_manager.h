#pragma once
// The registry through which the level flow reaches the level's UI panels.
#include "platform/core.h"

namespace platform {
class Slider;
class Image;
}  // namespace platform

class CustomUIManager : public platform::Behaviour {
public:
    static inline platform::Ref<CustomUIManager> instance;

    platform::Ref<platform::Slider> evolveSlider;
    platform::Ref<platform::SceneObject> combatPanel;
    platform::Ref<platform::SceneObject> lootPhasePanel;
    platform::Ref<platform::SceneObject> timeisUpPanel;
    platform::Ref<platform::SceneObject> ingameUIObjects;
    platform::Ref<platform::SceneObject> unlockPanel;
    platform::Ref<platform::Image> unlockPanelIcon;
    /// Row template of the temporary-gun list.
    platform::Prefab gunListObject;
    platform::Ref<platform::Transform> gunList;

    void Awake() override;
    /// Deactivates the given panel (bound to close buttons).
    void ClosePanel(platform::SceneObject* panel);
};
