/*
 * Builds one world-space canvas under a parent transform and stacks two sliders of equal size on
 * it, the trailing one first and the fast one over it. Sizes are worked out in canvas units, and
 * the root's scale turns them back into world units. The returned struct only points at the scene
 * objects created here.
 */
#include "content/world_bars.h"

#include "content/model_kit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_builder.h"
#include "player/always_face_camera.h"

using namespace platform;

namespace content {

namespace {
// Canvas units per world unit on the bars' canvas.
constexpr float kUnitsPerMeter = 100;
}  // namespace

WorldBars MakeWorldBars(Scene& scene, Transform& parent, vec3 localPosition, float width,
                        Color fill) {
    WorldBars bars;
    SceneObject& root = scene.CreateUIObject("LifeBars", &parent);
    root.SetLayer(parent.sceneObject().layer());
    RectTransform& rt = *root.rectTransform();
    // A width of 1.5 gives 150 by 24 canvas units, which the root's 1/100 scale shows as 1.5 by
    // 0.24 in the parent's units.
    const vec2 size(width * kUnitsPerMeter, width * kUnitsPerMeter * 0.16f);
    rt.SetSizeDelta(size);
    rt.SetLocalPosition(localPosition);
    rt.SetLocalScale(vec3(1.f / kUnitsPerMeter));
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    root.AddComponent<AlwaysFaceCamera>();

    Slider& trailing = CreateUISlider(scene, "LifeSliderSecond", rt, size, Color::Hex(0xFFF1C9));
    Slider& fast = CreateUISlider(scene, "LifeSlider", rt, size, fill);
    // The fast bar draws over the trailing one: only the trailing bar shows the dark track.
    if (Transform* track = fast.transform().Find("Background"))
        if (Image* image = track->GetComponent<Image>()) image->color = Color::Clear();
    // Must follow the creation of both sliders, so that their objects take the parent's layer too;
    // the earlier call set it on the root alone.
    SetLayerRecursively(root, parent.sceneObject().layer());
    bars.canvas = &root;
    bars.fast = &fast;
    bars.trailing = &trailing;
    return bars;
}

}  // namespace content
