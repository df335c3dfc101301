#pragma once
// The guide line of the very first level: from the character to the box it aims at, with a
// texture that scrolls along the line. Gone for good when the loot phase ends.
#include "platform/core.h"

#include <memory>
#include <vector>

namespace platform {
class LineRenderer;
class Material;
}  // namespace platform

class TutorialBehaviour : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::SceneObject>> TutorialObjects;
    platform::Ref<platform::SceneObject> player;
    platform::Ref<platform::SceneObject> Point;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<platform::LineRenderer> lR;
    platform::vec3 startPose{0};
    platform::vec3 endPose{0};
    std::shared_ptr<platform::Material> linematerial;
    int currentState = 0;
    bool Tutorial = false;
    bool activeLine = false;

    void Start() override;
    void Update() override;

    /// Called once by the level controller at the tap to start.
    void Check();

private:
    void ActivateLine(bool Activate);
    void SetLinePoint(platform::SceneObject* Target);
    void SetPoses();
};
