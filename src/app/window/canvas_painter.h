#pragma once
// Draws the engine's UI draw list: every screen-space canvas in list order (its scaler's
// factor already applied by the UI system), and world-space canvases as screen-facing quads
// over the 3D view (enemy life bars). Images become procedural sprites (filled images clip or
// sweep), texts use the bold font with their shadow and outline, scroll views clip, buttons
// get a raised face that sinks while pressed. UI particle effects draw with their canvas.
#include "app/window/draw_data.h"
#include "app/window/ui_painter.h"
#include "platform/ui/ui_draw_list.h"

#include <span>
#include <string>
#include <vector>

namespace platform {
class ParticleEffect;
class SceneObject;
}  // namespace platform

namespace app {

class CanvasPainter {
public:
    /// World-space canvases, projected with the main camera's view.
    void PaintWorldCanvases(UiPainter& painter, const platform::UIDrawList& list,
                            const ViewSetup& view);
    /// Camera-space and overlay canvases, bottom to top, each followed by its UI effects;
    /// `pressed` is the object the pointer holds down (its face sinks).
    void PaintScreenCanvases(UiPainter& painter, const platform::UIDrawList& list,
                             std::span<platform::ParticleEffect* const> uiEffects,
                             const platform::SceneObject* pressed = nullptr);

private:
    void PaintItem(UiPainter& painter, const platform::UIDrawItem& item, ImVec2 min, ImVec2 max,
                   float fontPixels, bool world);
    void PaintText(UiPainter& painter, const platform::UIDrawItem& item, ImVec2 min, ImVec2 max,
                   float fontPixels);
    void PaintEffects(UiPainter& painter, const platform::Canvas& canvas,
                      std::span<platform::ParticleEffect* const> uiEffects);

    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines_;
    const platform::SceneObject* pressed_ = nullptr;  // valid during one paint
};

}  // namespace app
