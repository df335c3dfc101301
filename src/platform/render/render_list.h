#pragma once
// What one camera sees this frame, gathered by RenderWorld::Collect into buffers the front
// end keeps from frame to frame (the vectors are cleared, never shrunk, so a steady frame
// allocates nothing). Pointers are valid until the next engine step.
#include "platform/math.h"
#include "platform/render/damage_number.h"
#include "platform/render/gizmos.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <span>
#include <vector>

namespace platform {

class Camera;
class LineRenderer;
class ParticleEffect;

/// One mesh to draw with one material.
struct DrawItem {
    mat4 localToWorld{1};
    /// Never null: a missing material reads as Material::Missing().
    const Material* material = nullptr;
    /// The hit flash: blend the lit colour toward flashColor by `flash` (0 none, 1 full).
    Color flashColor;
    float flash = 0;
    /// Distance of the mesh's centre in front of the camera (sort key).
    float viewDepth = 0;
    Mesh mesh = Mesh::Cube;
    bool castShadows = true;
    /// A part of a skinned renderer (a character's limb): a renderer may shade such parts
    /// with the renderer's ShadowBlob instead of a cast shadow.
    bool skinned = false;
};

/// Where a skinned renderer that casts shadows stands: a soft round contact shadow can go
/// there (its root's position, and a radius from the root's scale).
struct ShadowBlob {
    vec3 position{0};
    float radius = 0.5f;
};

/// The scene's key light as the camera should use it (defaults when the scene has none).
struct LightingInfo {
    vec3 direction = glm::normalize(vec3(0.35f, -1.f, 0.55f));
    Color color = Color::Hex(0xfff4e5);
    float intensity = 1.f;
    Color ambientColor = Color::Hex(0x8a93a8);
    float shadowStrength = 0.45f;
};

struct RenderList {
    const Camera* camera = nullptr;
    mat4 view{1};
    mat4 projection{1};
    mat4 viewProjection{1};
    vec3 cameraPosition{0};
    vec3 cameraForward{0, 0, 1};
    /// Clear with backgroundColor (the camera's clear flags say whether to).
    Color backgroundColor;
    LightingInfo light;

    /// Opaque meshes, any order.
    std::vector<DrawItem> opaque;
    /// Transparent and additive meshes, far to near.
    std::vector<DrawItem> transparent;
    std::vector<const LineRenderer*> lines;
    /// One per skinned renderer with a part in view that casts shadows.
    std::vector<ShadowBlob> blobs;
    /// 3D effects with live particles on a visible layer (UI effects are not here).
    std::vector<const ParticleEffect*> particles;
    /// Floating numbers (the main camera's list only; empty for other cameras).
    std::span<const FloatingNumber> numbers;
    /// This frame's debug lines (the main camera's list only).
    std::span<const GizmoLine> gizmos;
    /// Meshes dropped as outside the view.
    int culled = 0;

    void Clear();
};

}  // namespace platform
