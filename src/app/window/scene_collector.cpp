/*
 * Collect walks the cameras in depth order, has the render world fill scratch_ for one camera at a
 * time, and passes that list to Convert, which rewrites it as one DrawData. Convert sets up view,
 * light and shadow area first, then adds opaque meshes, contact blobs, transparent meshes, lines,
 * particles, numbers and gizmo lines. The order of the mesh groups matters, since blended surfaces
 * depend on what was drawn before them. Conversion itself is static and keeps no state; only
 * Collect touches the members, reusing their storage from frame to frame.
 */
#include "app/window/scene_collector.h"

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_system.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_world.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace app {

using platform::Color;
using platform::mat4;
using platform::vec3;
using platform::vec4;

namespace {

vec4 V4(Color c) {
    return vec4(c.r, c.g, c.b, c.a);
}
vec3 V3(Color c) {
    return vec3(c.r, c.g, c.b);
}

// A pattern without a case here becomes None, so the surface is drawn plain.
SurfacePattern PatternOf(platform::TexturePattern p) {
    switch (p) {
        case platform::TexturePattern::Stripes:
            return SurfacePattern::Stripes;
        case platform::TexturePattern::Chevrons:
            return SurfacePattern::Chevrons;
        case platform::TexturePattern::Checker:
            return SurfacePattern::Checker;
        case platform::TexturePattern::Dots:
            return SurfacePattern::Dots;
        default:
            return SurfacePattern::None;
    }
}

// Modes other than the two blended ones count as opaque, and LookOf then forces their alpha to 1.
SurfaceBlend BlendOf(platform::BlendMode b) {
    switch (b) {
        case platform::BlendMode::Transparent:
            return SurfaceBlend::Transparent;
        case platform::BlendMode::Additive:
            return SurfaceBlend::Additive;
        default:
            return SurfaceBlend::Opaque;
    }
}

// The shadow map follows what the camera looks at: the point its forward ray meets the ground
// (y = 0), or a point ahead of it, with a radius that covers the view there.
void FitShadow(const platform::RenderList& in, const platform::Camera& camera, LightSetup& light) {
    vec3 eye = in.cameraPosition, fwd = platform::Normalized(in.cameraForward);
    // Kept when the camera looks level or upward, or stands at or below the ground, where the ray
    // gives no useful hit.
    float distance = 20;
    // The ray drops -fwd.y per unit of length, so an eye 10 high with fwd.y = -0.5 meets the
    // ground after 20. The -0.1 limit avoids dividing by almost nothing, and the cap of 150 holds
    // back shallow views from high up.
    if (fwd.y < -0.1f && eye.y > 0) distance = std::min(eye.y / -fwd.y, 150.f);
    light.shadowCenter = eye + fwd * distance;
    // Half the height of the view at that distance: a field of view of 60 degrees at 20 units
    // gives 20 × tan 30° ≈ 11.5.
    float halfView = camera.orthographic
                         ? camera.orthographicSize
                         : distance * std::tan(camera.fieldOfView * 0.5f * platform::kDeg2Rad);
    // A view taller than wide already has its larger half in halfView, hence the floor of 1 on the
    // aspect. With the margin of 1.6, a halfView of 11.5 gives a radius of about 18.5 in portrait
    // and 37 at an aspect of 2.
    light.shadowRadius = std::clamp(halfView * std::max(1.f, camera.aspect()) * 1.6f, 6.f, 80.f);
}

}  // namespace

SurfaceLook SceneCollector::LookOf(const platform::Material& m) {
    SurfaceLook look;
    look.color = V4(m.color);
    look.patternColor = V4(m.patternColor);
    look.pattern = PatternOf(m.mainTexture);
    look.textureScale = m.mainTextureScale;
    look.textureOffset = m.mainTextureOffset;
    look.blend = BlendOf(m.blendMode);
    if (look.blend == SurfaceBlend::Opaque) look.color.a = 1;  // opaque ignores alpha
    look.emission = V3(m.emissionColor);
    look.smoothness = m.smoothness;
    look.unlit = m.unlit;
    return look;
}

void SceneCollector::Convert(const platform::RenderList& in, const platform::Camera& camera,
                             int screenHeight, DrawData& out, bool blobShadows) {
    // The caller reuses its DrawData, so the last frame's records must go before new ones are
    // added.
    out.Clear();
    ViewSetup& v = out.view;
    v.view = in.view;
    v.projection = in.projection;
    v.eye = in.cameraPosition;
    v.clearColor = V4(in.backgroundColor);
    // SolidColor clears colour and depth, Nothing clears neither, and other flags clear depth
    // alone, keeping the picture of the cameras before.
    v.clearColorBuffer = camera.clearFlags == platform::CameraClearFlags::SolidColor;
    v.clearDepth = camera.clearFlags != platform::CameraClearFlags::Nothing;
    v.viewport = camera.pixelRect();
    v.screenHeight = static_cast<float>(screenHeight);

    LightSetup& l = out.light;
    l.direction = platform::Normalized(in.light.direction);
    l.color = V3(in.light.color);
    l.intensity = in.light.intensity;
    // One ambient colour becomes a soft hemisphere: brighter from the sky than from the ground.
    vec3 ambient = V3(in.light.ambientColor);
    l.skyColor = ambient * 0.85f;
    l.groundColor = ambient * 0.55f;
    l.ambient = 1;
    l.shadowStrength = in.light.shadowStrength;
    l.fogColor = vec3(v.clearColor);
    l.fogStart = 45;
    l.fogEnd = 140;
    FitShadow(in, camera, l);

    // Flash belongs to the item and not to its material, so it is added after LookOf. The material
    // pointer is dereferenced unchecked and must be set on each item.
    auto addItem = [&out, blobShadows](const platform::DrawItem& item) {
        SurfaceLook look = LookOf(*item.material);
        look.flashColor = V3(item.flashColor);
        look.flash = item.flash;
        out.AddMesh(item.mesh, item.localToWorld, look,
                    item.castShadows && !(blobShadows && item.skinned));
    };
    for (const platform::DrawItem& item : in.opaque) addItem(item);
    if (blobShadows) {
        // Under the transparent meshes: the blobs lie on the ground, below everything else.
        SurfaceLook blob;
        // Opacity follows the light's shadow strength within limits: 0.4 gives 0.48, anything up
        // to 0.25 gives 0.3, and 0.5 or more gives 0.6.
        blob.color =
            vec4(0.05f, 0.04f, 0.08f, std::clamp(in.light.shadowStrength * 1.2f, 0.3f, 0.6f));
        blob.blend = SurfaceBlend::Transparent;
        blob.unlit = true;
        blob.pattern = SurfacePattern::Blob;
        // On the floor (y = 0, where the levels stand) under the root, wherever the body is.
        for (const platform::ShadowBlob& b : in.blobs) {
            // The plane mesh is 1 × 1, so its scale is the diameter: a radius of 0.4 makes a blob
            // 0.8 wide.
            const float d = 2 * b.radius;
            // Raised 0.03 above the floor so that the two surfaces do not fight over the same
            // depth.
            out.AddMesh(platform::Mesh::Plane,
                        platform::TRS(vec3(b.position.x, 0.03f, b.position.z),
                                      platform::quat(1, 0, 0, 0), vec3(d, 1, d)),
                        blob, false);
        }
    }
    for (const platform::DrawItem& item : in.transparent) addItem(item);  // already far to near
    for (const platform::LineRenderer* line : in.lines) AddLine(*line, out);
    for (const platform::ParticleEffect* e : in.particles) AddParticles(*e, out);
    for (const platform::FloatingNumber& n : in.numbers) {
        WorldText& t = out.AddText();
        t.position = n.position;
        t.text.assign(n.text());
        t.color = V4(n.color);
        t.outlineColor = V4(n.outlineColor);
        t.worldSize = n.size;
    }
    for (const platform::GizmoLine& g : in.gizmos)
        out.debugLines.push_back({g.from, g.to, V4(g.color)});
}

void SceneCollector::AddLine(const platform::LineRenderer& line, DrawData& out) {
    const auto& mats = line.sharedMaterials();
    // Only the first material slot counts; an empty list or a null first entry falls back to
    // Missing.
    const platform::Material& m =
        !mats.empty() && mats[0] ? *mats[0] : platform::Material::Missing();
    const int n = line.positionCount();
    // Leaves before AddRibbon, so a line too short to draw adds no ribbon.
    if (n < 2) return;
    Ribbon& r = out.AddRibbon();
    const vec4 tint = V4(m.color);
    // A loop repeats its first point to close: 4 positions give 5 points, and i % n turns index 4
    // back into 0.
    const int count = line.loop ? n + 1 : n;
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 by point index, not by length along the line, so unevenly spaced points
        // still get even steps of colour and width.
        float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0;
        Color c = platform::Lerp(line.startColor, line.endColor, t);
        r.points.push_back({line.GetWorldPosition(i % n),
                            platform::LerpUnclamped(line.startWidth, line.endWidth, t),
                            V4(c) * tint});
    }
    r.faceEye = line.alignment == platform::LineAlignment::View;
    r.faceNormal = line.transform().forward();
    r.tile = line.textureMode == platform::LineTextureMode::Tile;
    r.pattern = PatternOf(m.mainTexture);
    r.patternColor = V4(m.patternColor);
    r.textureScale = m.mainTextureScale;
    r.textureOffset = m.mainTextureOffset;
    r.additive = m.blendMode == platform::BlendMode::Additive;
}

void SceneCollector::AddParticles(const platform::ParticleEffect& e, DrawData& out) {
    const mat4 toWorld = e.particleToWorld();
    const auto& rm = e.renderer;
    const bool additive = rm.blendMode == platform::BlendMode::Additive;
    for (const platform::Particle& p : e.particles()) {
        // The w of 1 makes the matrix apply its translation too.
        vec3 pos = vec3(toWorld * vec4(p.position, 1));
        vec4 color = V4(p.color);
        if (rm.renderMode == platform::ParticleRenderMode::Billboard) {
            ParticleQuad q;
            q.position = pos;
            q.size = p.size;
            q.color = color;
            q.rotation = p.rotation * platform::kDeg2Rad;
            q.softness = 1;
            q.additive = additive;
            out.AddParticle(q);
        } else {
            SurfaceLook look;
            look.color = color;
            // A mesh particle that fades turns transparent once its alpha falls below 0.999; until
            // then it is drawn as opaque.
            look.blend =
                additive ? SurfaceBlend::Additive
                         : (color.a < 0.999f ? SurfaceBlend::Transparent : SurfaceBlend::Opaque);
            if (rm.emissive) look.emission = vec3(color) * 0.6f;
            // The length of the matrix's first column is its scale along x, used here for all
            // three axes: size 0.5 under a scale of 2 becomes 1.
            vec3 scale = vec3(p.size) * glm::length(vec3(toWorld[0]));
            mat4 model = platform::TRS(pos, platform::AngleAxis(p.rotation, p.axis), scale);
            out.AddMesh(rm.mesh, model, look, false);
        }
    }
}

size_t SceneCollector::Collect(platform::Engine& engine, int height, std::vector<DrawData>& views,
                               float cullWidening) {
    // Reset before the early return, so a frame without a scene does not keep an old index.
    mainView_ = -1;
    if (!engine.hasScene()) return 0;
    engine.cameras().GetCamerasByDepth(cameras_);
    const platform::Camera* main = engine.cameras().main();
    size_t count = 0;
    for (platform::Camera* camera : cameras_) {
        if (!camera) continue;
        engine.render().Collect(*camera, scratch_, cullWidening);
        // The vector grows but never shrinks here, so entries from the returned count onward are
        // left from earlier frames and must not be drawn.
        if (views.size() <= count) views.emplace_back();
        Convert(scratch_, *camera, height, views[count], blobShadows_);
        // An index into views, which can differ from the place in cameras_ when null entries were
        // skipped.
        if (camera == main) mainView_ = static_cast<int>(count);
        ++count;
    }
    return count;
}

}  // namespace app
