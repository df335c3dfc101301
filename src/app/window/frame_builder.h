#pragma once
// The CPU half of a window frame, apart from GL: gathering each camera's draw data after the
// engine step, and painting the UI layer (world-space canvases, floating numbers, the screen
// canvases, the stick) into an ImGui draw list. The front end runs it between its GL passes;
// the benchmark runs it alone.
#include "app/window/canvas_painter.h"
#include "app/window/draw_data.h"
#include "app/window/scene_collector.h"
#include "app/window/world_overlay.h"

#include <functional>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

class FloatingJoystick;

class FrameBuilder {
public:
    /// Replaces the scene's cameras with one hand-made view (demos).
    using WorldHook = std::function<void(DrawData&)>;
    /// Paints extra screen UI after the scene's canvases.
    using UiHook = std::function<void(UiPainter&)>;

    /// This frame's views for a `width` × `height` screen: the hook's one view, else one per
    /// enabled camera in depth order, keeping what a view `cullWidening` times wider shows.
    void BuildViews(platform::Engine& engine, int width, int height, const WorldHook& hook,
                    float cullWidening = 1);
    /// The UI layer, bottom to top; `stick` is drawn unless the scene's joystick widget has
    /// visuals of its own.
    void PaintUi(UiPainter& painter, platform::Engine& engine, const UiHook& hook,
                 const FloatingJoystick& stick);

    /// See SceneCollector::SetBlobShadows.
    void SetBlobShadows(bool on) { collector_.SetBlobShadows(on); }
    size_t viewCount() const { return viewCount_; }
    const DrawData& view(size_t i) const { return views_[i]; }
    /// The main camera's view (the first one when no camera is the main one), or null.
    const DrawData* mainView() const;

private:
    SceneCollector collector_;
    CanvasPainter canvases_;
    std::vector<DrawData> views_;
    std::vector<OverlayMark> overlayScratch_;
    size_t viewCount_ = 0;
    int mainView_ = -1;
};

}  // namespace app
