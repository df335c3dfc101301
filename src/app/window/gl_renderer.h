#pragma once
// The GL 3.3 renderer: a shadow map from the key light, lit instanced meshes (one draw per
// primitive shape, however many instances), camera-facing ribbons and particles. It reads a
// DrawData and owns every GL object it makes; Init and Shutdown need the GL context current.
//
// The quality is chosen at Init. High draws the 3D views into a 4x multisampled target that
// EndFrame resolves into the window, with a 2048 shadow map read with 16 filtered taps and fog
// per pixel. Low draws with coarser meshes (fewer slices still where curves are only a few
// pixels round), lighting, hit flashes and fog per vertex and a program per pattern, a 512
// shadow map of the casters big enough to show in it read with one filtered tap, hands the
// rasteriser its work in parts, and lowers its 3D resolution (never below half) while frames
// take too long: the same scene for a fraction of the rasteriser's work (a software renderer
// spends most of a frame there). Everything the GL calls here use exists in OpenGL ES 3.0 as
// well.
#include "app/window/draw_data.h"
#include "app/window/gl.h"
#include "app/window/gl_program.h"
#include "app/window/window_options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace app {

class GlRenderer {
public:
    static constexpr int kHighShadowMapSize = 2048;
    static constexpr int kLowShadowMapSize = 512;
    static constexpr int kHighSamples = 4;
    /// Low quality's 3D resolution follows the drawing time: every kAdaptFrames frames it
    /// steps down by kRenderScaleStep (to kMinRenderScale) while the mean draw time is over
    /// kDrawBudgetMs and back up while it is under 60 % of it.
    static constexpr float kMinRenderScale = 0.5f;
    static constexpr float kRenderScaleStep = 0.0625f;
    static constexpr int kAdaptFrames = 20;
    static constexpr double kDrawBudgetMs = 11;
    /// Low draws a curved shape with its Small detail while the curve its slices follow
    /// (RoundingRadius) is less than this many pixels of the 3D pass in radius, and with its
    /// Tiny detail under kTinyMeshPixels: eight slices round a circle of 12 pixels, and six
    /// round one of 6, stay within a pixel of it.
    static constexpr float kSmallMeshPixels = 12;
    static constexpr float kTinyMeshPixels = 6;
    /// Low hands the rasteriser what it has drawn every so many triangles: a software
    /// rasteriser starts on a scene only when it is flushed, and its raster threads then
    /// work on the first batches while the next ones are set up.
    static constexpr size_t kFlushTriangles = 20000;
    /// Low's shadow map leaves out what would cast a shadow only a few texels across (a club
    /// in a hand, a coin, a splinter): a caster whose bounding sphere is under this many texels
    /// of the map in radius.
    static constexpr float kLowCasterTexels = 5;

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the programs, meshes and the shadow map for `quality` (Auto: Low on a software
    /// rasteriser, else High); false (logged) when GL refuses. With `windowSamples` the
    /// window's framebuffer multisamples already and High needs no target of its own.
    bool Init(Quality quality = Quality::Auto, int windowSamples = 0);
    void Shutdown();
    /// Starts a frame of `width` × `height` pixels: binds the multisampled target (High) or
    /// the window, and clears it to `clear`.
    void BeginFrame(int width, int height, platform::vec4 clear);
    /// Ends the 3D part of a frame: resolves the multisampled target into the window, which
    /// is bound afterwards (the UI draws over it).
    void EndFrame();
    /// Draws one camera's data into its viewport, clearing what its view asks for.
    void Draw(const DrawData& list) { Draw(list, list.view, 1); }
    /// The same with the view placed elsewhere (its viewport and projection replaced) and the
    /// shadow map stretched over `shadowScale` times the radius the list asks for.
    void Draw(const DrawData& list, const ViewSetup& view, float shadowScale);

    /// Fixes the 3D resolution to `scale` of the window's (clamped to [kMinRenderScale, 1])
    /// and stops it following the drawing time.
    void SetRenderScale(float scale);
    /// Low quality: feeds one frame's drawing time to the resolution control.
    void AdaptRenderScale(double drawMs);
    float renderScale() const { return renderScale_; }

    /// The quality Init settled on (Low or High).
    Quality quality() const { return quality_; }
    /// Multisampling of the 3D target (0: none).
    int samples() const { return samples_; }
    int shadowMapSize() const { return shadowMapSize_; }

    /// The light's view-projection used by the last Draw (for tests and debugging).
    const platform::mat4& lightViewProjection() const { return lightViewProjection_; }
    /// Init succeeded: the 3D passes draw.
    bool ready() const { return ready_; }
    /// Draw calls issued by the last Draw.
    int drawCalls() const { return drawCalls_; }
    /// Since BeginFrame: the draw calls of every Draw and the vertices they sent through the
    /// vertex stage (a mesh's vertices times its instances).
    int frameDrawCalls() const { return frameDrawCalls_; }
    size_t frameVertices() const { return frameVertices_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        GLsizei vertexCount = 0;
    };
    static void KeepFreedHeap();
    void UploadMesh(GpuMesh& gpu, const MeshData& data);
    /// One instanced draw of consecutive staged instances: one mesh, one detail, one
    /// handedness, those casting a shadow first.
    struct Batch {
        Mesh mesh = Mesh::Cube;
        int detail = 0;  // Low: 0 its own meshes, 1 Small, 2 Tiny
        bool mirrored = false;
        int pattern = 0;  // Low: the SurfacePattern of all its instances

        size_t first = 0;
        GLsizei count = 0, casting = 0;
    };
    void UploadInstances(const DrawData& list, const ViewSetup& view);
    void BindInstances(size_t firstInstance);
    /// Counts one draw call of `vertices` × `instances`.
    void Count(GLsizei vertices, GLsizei instances);
    /// The same for a mesh; Low flushes every kFlushTriangles.
    void Count(const GpuMesh& mesh, GLsizei instances);
    void ShadowPass(const DrawData& list);
    void SetLitUniforms(const DrawData& list, const ViewSetup& view);
    /// The opaque instances (or only those casting a shadow), one instanced draw per batch,
    /// with the bound program.
    void DrawOpaque(bool castersOnly = false);
    /// The blended runs in order; with `shadowPass` no blend state is touched.
    void DrawBlended(const DrawData& list, bool shadowPass);
    void RibbonPass(const DrawData& list, const ViewSetup& view);
    void ParticlePass(const DrawData& list, const ViewSetup& view);
    platform::mat4 LightMatrix(const LightSetup& light, float radiusScale) const;
    void ReleaseTarget();
    GLint ScaledSide(int pixels) const;

    bool ready_ = false;
    Quality quality_ = Quality::High;
    int samples_ = 0;
    int shadowMapSize_ = kHighShadowMapSize;
    // The multisampled 3D target (High), resized with the window.
    GLuint targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    bool targetBound_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
    float renderScale_ = 1;
    float drawScale_ = 1;  // this frame's: the render scale while the target is bound
    bool adaptive_ = false;
    double adaptSum_ = 0;
    int adaptFrames_ = 0;
    static constexpr int kPatternCount = static_cast<int>(SurfacePattern::Blob) + 1;
    static constexpr int kDetails = 3;
    /// Low's instance buckets of a mesh: by pattern, then detail, then handedness.
    static constexpr int kBuckets = kPatternCount * kDetails * 2;
    static int PatternOf(const InstanceData& d) {
        return std::clamp(static_cast<int>(d.params.x + 0.5f), 0, kPatternCount - 1);
    }
    GlProgram lit_, shadow_, particle_, ribbon_;
    std::array<GlProgram, kPatternCount> patternLit_;  // Low: one per pattern
    // By detail: the quality's own meshes, then (Low only) Small and Tiny.
    std::array<std::array<GpuMesh, kMeshCount>, kDetails> meshes_{};
    std::array<float, kMeshCount> roundingRadius_{};
    size_t unflushedTriangles_ = 0;
    std::vector<Batch> batches_;
    std::array<std::vector<InstanceData>, kBuckets> buckets_;
    std::vector<int> instanceBucket_;  // per instance of a mesh: its bucket, ~bucket if not casting
    std::vector<int> runDetail_;  // per blended run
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
    int frameDrawCalls_ = 0;
    size_t frameVertices_ = 0;
};

/// Low's rule for a shadow caster: whether a shape placed by `model` (its bounding sphere
/// `meshRadius` around the origin) is big enough in a `shadowMapSize` map seen through
/// `lightViewProjection` to be drawn into it.
bool CastsAtLow(const platform::mat4& lightViewProjection, int shadowMapSize,
                const platform::mat4& model, float meshRadius);

/// Low's detail for a curved shape whose rounding is `pixels` in radius on screen: Coarse,
/// Small or Tiny.
MeshDetail LowMeshDetail(float pixels);

/// The radius in pixels, on a viewport `viewportHeight` pixels high, of the bounding sphere
/// (`meshRadius` around the origin) of a shape placed by `model`; infinite at or behind the eye.
float ProjectedRadius(const platform::mat4& viewProjection, float viewportHeight,
                      const platform::mat4& model, float meshRadius);

/// True for the renderer names of software rasterisers (Mesa's llvmpipe and softpipe,
/// SwiftShader, WARP and the like).
bool IsSoftwareRenderer(std::string_view renderer);

/// Low or High: `wanted` itself, or for Auto the one that suits `renderer`.
Quality ResolveQuality(Quality wanted, std::string_view renderer);

}  // namespace app
