/*
 * Prepares a frame's views, then paints the interface over them. BuildViews fills the views from
 * the scene or from a hook and notes which is the main one; PaintUi reads that choice, so it comes
 * second. World-space parts are painted first, then screen canvases, the UI hook and the stick.
 */
#include "app/window/frame_builder.h"

#include "app/window/floating_joystick.h"
#include "platform/core.h"
#include "platform/render/render_world.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_system.h"

namespace app {

const DrawData* FrameBuilder::mainView() const {
    if (viewCount_ == 0) return nullptr;
    // Without a marked main view the first one stands in.
    return &views_[mainView_ >= 0 ? static_cast<size_t>(mainView_) : 0];
}

void FrameBuilder::BuildViews(platform::Engine& engine, int w, int h, const WorldHook& hook,
                              float cullWidening) {
    // Without a hook the engine's cameras supply the views; with one, the hook fills a single view
    // and the scene is not collected.
    if (!hook) {
        viewCount_ = collector_.Collect(engine, h, views_, cullWidening);
        mainView_ = collector_.mainView();
        return;
    }
    if (views_.empty()) views_.emplace_back();
    DrawData& v = views_[0];
    v.Clear();
    v.view.viewport = platform::vec4(0, 0, w, h);
    v.view.screenHeight = static_cast<float>(h);
    hook(v);
    // Set again because the hook gets the whole DrawData and may have replaced the view; the
    // values before the call let it project points.
    v.view.viewport = platform::vec4(0, 0, w, h);
    v.view.screenHeight = static_cast<float>(h);
    viewCount_ = 1;
    mainView_ = 0;
}

void FrameBuilder::PaintUi(UiPainter& painter, platform::Engine& engine, const UiHook& hook,
                           const FloatingJoystick& stick) {
    if (!engine.hasScene()) {
        // Nothing loaded (a build without the authored game): say so rather than show black.
        const platform::vec2 s = painter.screenSize();
        const float u = painter.unit();
        painter.Text(ImVec2(s.x * 0.5f, s.y * 0.42f), "LootWave", 72 * u, platform::vec4(1),
                     TextAlign::Center);
        painter.Text(ImVec2(s.x * 0.5f, s.y * 0.42f + 96 * u), "no scene loaded", 28 * u,
                     platform::vec4(0.75f, 0.8f, 0.9f, 1), TextAlign::Center);
    }
    // Null without a scene, which skips both canvas passes below while the hook and stick still
    // run.
    const platform::UIDrawList* ui = engine.hasScene() ? &engine.ui().BuildDrawList() : nullptr;
    if (const DrawData* main = mainView()) {
        if (ui) canvases_.PaintWorldCanvases(painter, *ui, main->view);
        DrawWorldOverlay(painter, *main, overlayScratch_);
    }
    if (ui)
        canvases_.PaintScreenCanvases(painter, *ui, engine.render().uiParticleEffects(),
                                      engine.ui().pressedObject());
    if (hook) hook(painter);
    platform::Joystick* widget =
        engine.hasScene() ? engine.scene().FindObjectOfType<platform::Joystick>() : nullptr;
    // The built-in stick is painted only when the scene has no joystick widget with a background
    // of its own.
    if (!widget || !widget->background) painter.Joystick(stick);
}

}  // namespace app
