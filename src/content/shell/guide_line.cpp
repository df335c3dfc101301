#include "content/shell/guide_line.h"

#include "content/look.h"
#include "level/tutorial_behaviour.h"
#include "platform/render/line_renderer.h"

using namespace platform;

namespace content::shell {

namespace {
constexpr float kWidth = 0.7f;
}

TutorialBehaviour& BuildGuideLine(Scene& scene, SceneObject& player) {
    SceneObject& guide = scene.CreateObject("TutorialGuide");
    // Laid flat: the ribbon faces along the object's z axis, turned to point up.
    guide.transform().SetEulerAngles(vec3(90, 0, 0));
    LineRenderer& line = guide.AddComponent<LineRenderer>();
    // The shared chevron material; the guide scrolls an instance of its own. Stretched along
    // the line, the texture scale the guide sets (length − 1) gives about one chevron a unit.
    line.SetSharedMaterial(GameMaterials().guideLine);
    line.startWidth = line.endWidth = kWidth;
    line.alignment = LineAlignment::TransformZ;
    line.textureMode = LineTextureMode::Stretch;
    line.castShadows = false;
    line.SetPositionCount(2);
    // Shown by the guide at the tap on the first level ever.
    line.SetEnabled(false);

    TutorialBehaviour& tutorial = guide.AddComponent<TutorialBehaviour>();
    tutorial.player = &player;
    tutorial.lR = &line;
    return tutorial;
}

}  // namespace content::shell
