#pragma once
// One camera's draw data for a frame, exactly as the GL renderer and the overlay consume it,
// built on the CPU without any GL call. The scene collector fills it from the engine's
// RenderList (a demo or a benchmark may fill it directly). Buffers are cleared, never shrunk,
// so a steady frame allocates nothing.
#include "app/window/mesh_builder.h"
#include "platform/math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// The procedural surface patterns; the rules are the engine's TexturePattern. Blob is the
/// renderer's own: alpha falling off from the middle of the texture (soft contact shadows).
enum class SurfacePattern : uint8_t { None = 0, Stripes, Chevrons, Checker, Dots, Blob };

enum class SurfaceBlend : uint8_t { Opaque, Transparent, Additive };

/// How a surface looks.
struct SurfaceLook {
    platform::vec4 color{1};
    /// Marks of the pattern, blended over `color` by their alpha.
    platform::vec4 patternColor{0, 0, 0, 1};
    platform::vec2 textureScale{1};
    platform::vec2 textureOffset{0};
    SurfacePattern pattern = SurfacePattern::None;
    SurfaceBlend blend = SurfaceBlend::Opaque;
    /// Light emitted on top of the lit colour.
    platform::vec3 emission{0};
    /// 0 matte … 1 glossy.
    float smoothness = 0.25f;
    bool unlit = false;
    /// The hit flash: the colour reached at `flash` = 1.
    platform::vec3 flashColor{1};
    float flash = 0;
};

/// One mesh instance exactly as the instanced shader reads it (160 bytes).
struct InstanceData {
    platform::mat4 model;
    platform::vec4 color;
    platform::vec4 patternColor;
    platform::vec4 texture;   // scale.xy, offset.xy
    platform::vec4 params;    // pattern, unlit (0/1), casts a shadow (0/1), smoothness
    platform::vec4 emission;  // rgb
    platform::vec4 flash;     // rgb, amount
};
static_assert(sizeof(InstanceData) == 160);

/// Consecutive blended instances of one mesh and blend mode, drawn in list order.
struct BlendedRun {
    Mesh mesh = Mesh::Cube;
    SurfaceBlend blend = SurfaceBlend::Transparent;
    uint32_t first = 0, count = 0;
};

/// A camera-facing square, `size` world units across.
struct ParticleQuad {
    platform::vec3 position{0};
    float size = 0.1f;
    platform::vec4 color{1};
    float rotation = 0;  // radians, in the view plane
    float softness = 1;  // 0: a hard square, 1: a round soft dot
    bool additive = false;
};

/// A line drawn as a ribbon through its points.
struct Ribbon {
    struct Point {
        platform::vec3 position;
        float width;
        platform::vec4 color;
    };
    std::vector<Point> points;
    /// Which way the ribbon's face points when not toward the eye (TransformZ alignment).
    bool faceEye = true;
    platform::vec3 faceNormal{0, 1, 0};
    /// u: 0 to 1 along the line (stretch) or world units of length (tile).
    bool tile = false;
    SurfacePattern pattern = SurfacePattern::None;
    platform::vec4 patternColor{1, 1, 1, 0};
    platform::vec2 textureScale{1};
    platform::vec2 textureOffset{0};
    bool additive = false;
};

/// Text floating at a world point (damage numbers).
struct WorldText {
    platform::vec3 position{0};
    std::string text;
    platform::vec4 color{1};
    platform::vec4 outlineColor{0.1f, 0.08f, 0.12f, 1};
    /// Text height in world units at `position`.
    float worldSize = 0.6f;
};

/// A bar floating at a world point, facing the screen (a demo's life bars).
struct WorldBar {
    platform::vec3 position{0};
    /// Size in pixels at a screen 960 pixels high.
    platform::vec2 size{60, 8};
    float fill = 1;
    platform::vec4 fillColor{0.3f, 0.9f, 0.3f, 1};
    platform::vec4 trackColor{0.1f, 0.1f, 0.12f, 0.85f};
};

struct DebugLine {
    platform::vec3 from{0}, to{0};
    platform::vec4 color{1};
};

struct ViewSetup {
    platform::mat4 view{1};
    platform::mat4 projection{1};
    platform::vec3 eye{0};
    platform::vec4 clearColor{0.55f, 0.78f, 0.95f, 1};
    bool clearColorBuffer = true;
    bool clearDepth = true;
    /// Pixel rectangle drawn to (x, y from the bottom-left, width, height).
    platform::vec4 viewport{0, 0, 540, 960};
    /// Full screen height in pixels (the overlay's top-left origin).
    float screenHeight = 960;
};

struct LightSetup {
    /// The direction the key light shines along (toward the ground).
    platform::vec3 direction = glm::normalize(platform::vec3(0.35f, -1.f, 0.45f));
    platform::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 0.95f;
    platform::vec3 skyColor{0.72f, 0.80f, 0.95f};
    platform::vec3 groundColor{0.45f, 0.38f, 0.32f};
    float ambient = 0.5f;
    /// Share of the key light a shadow takes away (0 none, 1 all).
    float shadowStrength = 0.6f;
    /// Light fog between these view distances (fogEnd <= fogStart: none).
    platform::vec3 fogColor{0.75f, 0.85f, 0.95f};
    float fogStart = 40, fogEnd = 120;
    /// The shadow map covers a sphere of this radius around this point.
    platform::vec3 shadowCenter{0};
    float shadowRadius = 20;
};

class DrawData {
public:
    void Clear();

    /// A mesh instance; `castsShadow` false for the ground and for glows. Opaque looks are
    /// batched per mesh; blended ones keep the order they are added in.
    void AddMesh(Mesh mesh, const platform::mat4& model, const SurfaceLook& look,
                 bool castsShadow = true);
    void AddParticle(const ParticleQuad& p) { particles.push_back(p); }
    /// A ribbon whose storage is reused across frames; fill its points and fields.
    Ribbon& AddRibbon();
    /// Reuses the text storage of earlier frames.
    WorldText& AddText();
    void AddBar(const WorldBar& b) { bars.push_back(b); }

    /// The opaque instances of a mesh: those that cast a shadow first.
    const std::vector<InstanceData>& instances(Mesh m) const {
        return opaque_[static_cast<int>(m)];
    }
    /// How many of instances(m), from the front, cast a shadow.
    size_t castingCount(Mesh m) const { return casting_[static_cast<int>(m)]; }
    const std::vector<InstanceData>& blendedInstances() const { return blended_; }
    const std::vector<BlendedRun>& blendedRuns() const { return runs_; }
    size_t instanceCount() const;
    size_t ribbonCount() const { return ribbonCount_; }
    const Ribbon& ribbon(size_t i) const { return ribbons_[i]; }
    size_t textCount() const { return textCount_; }
    const WorldText& text(size_t i) const { return texts_[i]; }

    ViewSetup view;
    LightSetup light;
    std::vector<ParticleQuad> particles;
    std::vector<WorldBar> bars;
    std::vector<DebugLine> debugLines;

private:
    std::array<std::vector<InstanceData>, kMeshCount> opaque_;
    std::array<size_t, kMeshCount> casting_{};
    std::vector<InstanceData> blended_;
    std::vector<BlendedRun> runs_;
    std::vector<Ribbon> ribbons_;  // [0, ribbonCount_) are this frame's
    size_t ribbonCount_ = 0;
    std::vector<WorldText> texts_;  // [0, textCount_) are this frame's
    size_t textCount_ = 0;
};

/// World point to screen pixels (origin top-left, as the overlay draws); z is the depth in
/// [0, 1], outside it when the point is behind the eye or past the far plane.
platform::vec3 ProjectToScreen(const ViewSetup& view, platform::vec3 world);

}  // namespace app
