#pragma once
// One frame's draw data: what the GL renderer and the overlay painter draw, built on the CPU
// without any GL call. Whoever knows the scene (the scene collector, a demo, a benchmark)
// fills it; the renderer only reads it.
#include "app/window/mesh_builder.h"
#include "platform/math.h"

#include <array>
#include <string>
#include <vector>

namespace app {

/// The procedural surface textures, in mesh UVs times scale plus offset.
enum class SurfacePattern : uint8_t { None = 0, Stripes = 1, Chevrons = 2, Checker = 3 };

/// How a surface looks: a flat colour, an optional second colour in a pattern, a glow and the
/// white hit flash.
struct SurfaceLook {
    platform::vec4 color{1};
    platform::vec4 patternColor{0, 0, 0, 1};
    platform::vec2 textureScale{1};
    platform::vec2 textureOffset{0};
    SurfacePattern pattern = SurfacePattern::None;
    /// Share of the colour added regardless of light (0 = none).
    float emission = 0;
    /// Blend toward white (0 = none, 1 = all white).
    float flash = 0;
};

/// One mesh instance exactly as the instanced shader reads it (128 bytes).
struct InstanceData {
    platform::mat4 model;
    platform::vec4 color;
    platform::vec4 patternColor;
    platform::vec4 texture;  // scale.xy, offset.xy
    platform::vec4 params;   // pattern, emission, flash, casts a shadow (0 or 1)
};
static_assert(sizeof(InstanceData) == 128);

/// A camera-facing square, `size` world units wide.
struct ParticleQuad {
    platform::vec3 position;
    float size = 0.1f;
    platform::vec4 color{1};
    float rotation = 0;  // radians, in the view plane
    float softness = 1;  // 0: a hard square, 1: a round soft dot
};

/// A line drawn as a camera-facing ribbon through its points.
struct Ribbon {
    std::vector<platform::vec3> points;
    float width = 0.2f;
    platform::vec4 color{1};
    platform::vec4 patternColor{1, 1, 1, 0};
    SurfacePattern pattern = SurfacePattern::None;
    /// Pattern repeats per world unit of length (x) and across (y), and its scroll offset.
    platform::vec2 textureScale{1};
    platform::vec2 textureOffset{0};
};

/// Text floating at a world point (damage numbers): it pops in, rises and fades.
struct WorldText {
    platform::vec3 position;
    std::string text;
    platform::vec4 color{1};
    /// Pixel height at a screen 960 pixels high.
    float size = 36;
    /// Scale on top of `size` (the pop) and opacity.
    float scale = 1;
    float alpha = 1;
};

/// A bar floating at a world point (life bars), facing the screen.
struct WorldBar {
    platform::vec3 position;
    /// Size in pixels at a screen 960 pixels high.
    platform::vec2 size{60, 8};
    float fill = 1;
    platform::vec4 fillColor{0.3f, 0.9f, 0.3f, 1};
    platform::vec4 trackColor{0.1f, 0.1f, 0.12f, 0.85f};
};

struct ViewSetup {
    platform::mat4 view{1};
    platform::mat4 projection{1};
    platform::vec3 eye{0};
    platform::vec4 clearColor{0.55f, 0.78f, 0.95f, 1};
    /// Pixel rectangle (x, y from the bottom-left, width, height) of the screen.
    platform::vec4 viewport{0, 0, 540, 960};
};

struct LightSetup {
    /// The direction the key light shines along (toward the ground).
    platform::vec3 direction = glm::normalize(platform::vec3(0.35f, -1.f, 0.45f));
    platform::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 0.95f;
    platform::vec3 skyColor{0.72f, 0.80f, 0.95f};
    platform::vec3 groundColor{0.45f, 0.38f, 0.32f};
    float ambient = 0.5f;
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

    /// A mesh instance; `castsShadow` false for the ground and for glows. A colour alpha below
    /// 1 puts it among the blended instances, drawn after the opaque ones.
    void AddMesh(MeshShape shape, const platform::mat4& model, const SurfaceLook& look,
                 bool castsShadow = true);
    void AddParticle(const ParticleQuad& p) { particles.push_back(p); }
    /// A ribbon whose storage is reused across frames; fill its points and fields.
    Ribbon& AddRibbon();
    void AddText(WorldText t) { texts.push_back(std::move(t)); }
    void AddBar(const WorldBar& b) { bars.push_back(b); }

    const std::vector<InstanceData>& instances(MeshShape s) const {
        return instances_[static_cast<int>(s)];
    }
    const std::vector<InstanceData>& blendedInstances(MeshShape s) const {
        return blended_[static_cast<int>(s)];
    }
    size_t instanceCount() const;
    size_t ribbonCount() const { return ribbonCount_; }
    const Ribbon& ribbon(size_t i) const { return ribbons_[i]; }

    ViewSetup view;
    LightSetup light;
    std::vector<ParticleQuad> particles;
    std::vector<WorldText> texts;
    std::vector<WorldBar> bars;

private:
    std::array<std::vector<InstanceData>, kMeshShapeCount> instances_, blended_;
    std::vector<Ribbon> ribbons_;  // [0, ribbonCount_) are this frame's
    size_t ribbonCount_ = 0;
};

/// World point to screen pixels (origin top-left, as the overlay draws); z is the depth in
/// [0, 1], negative or above 1 when the point is behind the eye or past the far plane.
platform::vec3 ProjectToScreen(const ViewSetup& view, platform::vec3 world);

}  // namespace app
