#pragma once
// The UI system routes the primary pointer to widgets, keeps layouts up to date and builds the
// draw list. It runs each frame after the clocks and the pending Start calls, before physics and
// every Update, so widget callbacks see this frame's input like any behaviour does and never
// reach a component that has not started.
//
// Routing: a press hit-tests in pixels against the raycast-target graphics of the active
// screen-space canvases (higher sorting order first; inside a canvas, what draws later is on
// top; scroll views clip). From the topmost hit, the nearest object upward that takes press
// events gets PointerDown, and PointerUp on release wherever the pointer is; a release over
// the same object's click receiver is a click. The nearest drag receiver upward gets the drag
// once the pointer moves past the threshold, and if it is not the pressed object it takes the
// press over (the pressed object gets PointerUp and no click): a scroll drag started on a
// card never clicks it. A hit graphic with no receiver above it still blocks what is below.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui/pointer_receiver.h"
#include "platform/ui/ui_draw_list.h"

#include <optional>
#include <utility>
#include <vector>

namespace platform {

class InputState;
class Canvas;
class Component;
class Graphic;
class LayoutGroup;
class SceneObject;

class UISystem {
public:
    /// Pixels the pointer must travel before a drag (with a threshold) begins.
    float dragThreshold = 10;

    /// Layout, then this frame's press, drag and release of pointer 0.
    void ProcessPointer(const InputState& input);
    void OnSceneUnloaded();

    /// Sizes screen-space canvases for the current screen and rebuilds the layout groups.
    void UpdateLayout();
    /// Everything to draw, in order; valid until the next call or engine step.
    const UIDrawList& BuildDrawList();

    /// The topmost raycast-target graphic under a pixel, or nullptr.
    Graphic* Raycast(vec2 pixel);
    /// Whether a press at `pixel` would land on a widget (the window's floating joystick
    /// starts only where it would not).
    bool IsPointerOverUI(vec2 pixel) { return Raycast(pixel) != nullptr; }
    /// A widget's rectangle in pixels (its axis-aligned bounds); none when its object is
    /// inactive or it is not on an enabled screen-space canvas.
    std::optional<Rect> ScreenRect(const Component& widget);
    /// The centre of a widget's rectangle in pixels, where the bot presses it.
    std::optional<vec2> ScreenCenter(const Component& widget);
    /// True when a press at the widget's centre would reach it (it is not covered).
    bool IsReachable(const Component& widget);
    /// A pixel as a world point on the plane of the widget's canvas.
    vec3 ScreenToWorld(const Component& widget, vec2 pixel);
    /// The root canvas above a widget (or the widget's own), or nullptr.
    static Canvas* RootCanvasOf(const Transform& t);

    /// The object that received the current press, or nullptr.
    SceneObject* pressedObject() const { return press_.pressTarget.get(); }
    /// True on the frame of a press of the primary pointer that landed on a widget (any
    /// raycast-target graphic, which takes the press or blocks it): the tap is the UI's, and
    /// whatever taps the world under the pointer leaves it alone.
    bool pressTakenByUI() const { return pressTakenByUI_; }
    bool isDragging() const { return press_.dragging; }

    // Bookkeeping for Canvas and LayoutGroup (OnEnable / OnDisable).
    void RegisterCanvas(Canvas& c);
    void UnregisterCanvas(Canvas& c);
    void RegisterLayout(LayoutGroup& g);
    void UnregisterLayout(LayoutGroup& g);

private:
    struct PressState {
        bool active = false;
        bool dragging = false;
        bool eligibleForClick = false;
        vec2 pressPosition{0};
        Ref<SceneObject> pressTarget;
        Ref<SceneObject> dragTarget;
    };

    void Press(vec2 pixel);
    void UpdateDrag(vec2 pixel, vec2 delta);
    void Release(vec2 pixel);
    /// A widget's corners in pixels; false when it is not shown on a screen-space canvas.
    bool WidgetCorners(const Component& widget, vec2 (&corners)[4]);
    /// Canvases that draw, bottom to top, in `order_`.
    void SortCanvases();

    PressState press_;
    bool pressTakenByUI_ = false;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> layouts_;
    std::vector<std::pair<int, LayoutGroup*>> layoutOrder_;
    std::vector<Canvas*> order_;
    UIDrawList drawList_;
};

}  // namespace platform
