#pragma once
// The GL 3.3 renderer: a shadow map from the key light, lit instanced meshes (one draw per
// primitive shape, however many instances), camera-facing ribbons and particles. It reads a
// DrawData and owns every GL object it makes; Init and Shutdown need the GL context current.
#include "app/window/draw_data.h"
#include "app/window/gl.h"
#include "app/window/gl_program.h"

#include <array>
#include <vector>

namespace app {

class GlRenderer {
public:
    static constexpr int kShadowMapSize = 2048;

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the programs, meshes and the shadow map; false (logged) when GL refuses.
    bool Init();
    void Shutdown();
    /// Draws one camera's data into its viewport, clearing what its view asks for.
    void Draw(const DrawData& list);

    /// The light's view-projection used by the last Draw (for tests and debugging).
    const platform::mat4& lightViewProjection() const { return lightViewProjection_; }
    /// Init succeeded: the 3D passes draw.
    bool ready() const { return ready_; }
    /// Draw calls issued by the last Draw.
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    void UploadMesh(GpuMesh& gpu, const MeshData& data);
    void UploadInstances(const DrawData& list);
    void BindInstances(size_t firstInstance);
    void ShadowPass(const DrawData& list);
    void SetLitUniforms(const DrawData& list);
    /// The opaque instances, one instanced draw per mesh, with the bound program.
    void DrawOpaque(const DrawData& list);
    /// The blended runs in order; with `shadowPass` no blend state is touched.
    void DrawBlended(const DrawData& list, bool shadowPass);
    void RibbonPass(const DrawData& list);
    void ParticlePass(const DrawData& list);
    platform::mat4 LightMatrix(const LightSetup& light) const;

    bool ready_ = false;
    GlProgram lit_, shadow_, particle_, ribbon_;
    std::array<GpuMesh, kMeshCount> meshes_{};
    std::array<size_t, kMeshCount> firstInstance_{};
    size_t firstBlended_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint particleVao_ = 0, particleCornerVbo_ = 0, particleVbo_ = 0;
    GLuint ribbonVao_ = 0, ribbonVbo_ = 0;
    std::vector<InstanceData> staging_;
    std::vector<float> particleStaging_, ribbonStaging_;
    platform::mat4 viewProjection_{1};
    platform::mat4 lightViewProjection_{1};
    int drawCalls_ = 0;
};

}  // namespace app
