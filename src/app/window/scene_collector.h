#pragma once
// Turns what the engine's cameras see into draw data: one DrawData per enabled camera in depth
// order, from the render world's Collect (culling mask and view culling included). Materials,
// per-instance copies, flashes, lines, particles, floating numbers and debug lines all map to
// the renderer's records here, so the GL side never touches engine types.
#include "app/window/draw_data.h"
#include "platform/render/render_list.h"

#include <vector>

namespace platform {
class Camera;
class Engine;
class LineRenderer;
class Material;
class ParticleEffect;
}  // namespace platform

namespace app {

class SceneCollector {
public:
    /// Fills `views` (storage reused) for a screen `height` pixels high (camera rectangles come
    /// from the engine's screen size); returns how many views this frame has (0 without a
    /// scene or a camera). `cullWidening` keeps what a view drawn that many times wider would
    /// show.
    size_t Collect(platform::Engine& engine, int height, std::vector<DrawData>& views,
                   float cullWidening = 1);
    /// The main camera's view in the last Collect, or -1.
    int mainView() const { return mainView_; }
    /// Skinned renderers (characters) cast no shadow of their limbs but lie on a soft round
    /// contact shadow each: the shadow pass then skips most of a crowd's vertices.
    void SetBlobShadows(bool on) { blobShadows_ = on; }

    /// One camera's list as draw data.
    static void Convert(const platform::RenderList& in, const platform::Camera& camera,
                        int screenHeight, DrawData& out, bool blobShadows = false);
    static SurfaceLook LookOf(const platform::Material& m);

private:
    static void AddLine(const platform::LineRenderer& line, DrawData& out);
    static void AddParticles(const platform::ParticleEffect& effect, DrawData& out);

    platform::RenderList scratch_;
    std::vector<platform::Camera*> cameras_;
    int mainView_ = -1;
    bool blobShadows_ = false;
};

}  // namespace app
