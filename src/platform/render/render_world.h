#pragma once
// The rendering data of the running scene, kept up to date by the components themselves:
// renderers, particle effects and lights register in OnEnable and leave in OnDisable (and on
// destruction), so the front end never walks the scene. It also owns the floating numbers and
// the frame's debug lines, and advances effects and numbers once per frame (after the
// animators, before LateUpdate). The front end asks Collect(camera, list) what a camera sees.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render/damage_number.h"
#include "platform/render/gizmos.h"
#include "platform/render/render_list.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class Camera;
class Renderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class LineRenderer;
class ParticleEffect;
class Light;

class RenderWorld {
public:
    static constexpr size_t kMaxFloatingNumbers = 256;
    static constexpr size_t kMaxGizmoLines = 1 << 16;

    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // ---- what is there (enabled components on active objects, any order) ----
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<SkinnedMeshRenderer*>& skinnedMeshRenderers() const { return skinned_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    /// Effects on 3D objects.
    const std::vector<ParticleEffect*>& particleEffects() const { return effects_; }
    /// Effects on UI objects (RectTransform), drawn by the UI pass in canvas units.
    const std::vector<ParticleEffect*>& uiParticleEffects() const { return uiEffects_; }
    const std::vector<Light*>& lights() const { return lights_; }
    /// The first enabled directional light, or nullptr.
    Light* mainLight() const;
    /// The key light and ambient fill (defaults without a light).
    LightingInfo lighting() const;
    std::span<const FloatingNumber> floatingNumbers() const { return numbers_; }
    std::span<const GizmoLine> gizmoLines() const { return gizmos_; }

    /// Fills `out` with what `camera` sees: meshes on its culling mask inside its view
    /// (opaque, then transparent far to near), lines and particle effects on its mask, the
    /// lighting; the main camera also gets the floating numbers and debug lines. A
    /// `cullWidening` above 1 keeps what lies up to that many view widths across (a view
    /// drawn wider than the camera's rectangle, such as the sides of a landscape window).
    void Collect(const Camera& camera, RenderList& out, float cullWidening = 1) const;

    // ---- frame steps (the engine) ----
    /// Start of a frame: the last frame's debug lines go.
    void BeginFrame();
    /// Advances particle effects (scaled or real time, as each says) and floating numbers
    /// (scaled), then applies the stop actions of the effects that finished.
    void Update(float deltaTime, float unscaledDeltaTime);
    void OnSceneUnloaded();

    // ---- used by the components ----
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(ParticleEffect& effect);
    void Unregister(ParticleEffect& effect);
    void Register(Light& light);
    void Unregister(Light& light);
    /// A fresh seed for an effect that has none (a counter: the same order, the same seeds).
    uint32_t NextParticleSeed();
    /// Adds a floating number showing `text` with the look of `style`; when the list is full
    /// the oldest number gives way.
    void SpawnNumber(const DamageNumber& style, vec3 position, std::string_view text);
    void AddGizmoLine(vec3 from, vec3 to);
    Color gizmoColor() const { return gizmoColor_; }
    void SetGizmoColor(Color c) { gizmoColor_ = c; }
    bool gizmosEnabled() const { return gizmosEnabled_; }
    void SetGizmosEnabled(bool on) { gizmosEnabled_ = on; }

private:
    /// Adds the mesh unless it lies outside the view; true when it was added.
    bool CollectMesh(const mat4& world, Mesh mesh, const Renderer& r, const vec4 planes[6],
                     const vec3& eye, const vec3& forward, float flash, bool skinned,
                     RenderList& out) const;
    void UpdateNumbers(float dt);
    void DetachAll();

    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SkinnedMeshRenderer*> skinned_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleEffect*> effects_;
    std::vector<ParticleEffect*> uiEffects_;
    std::vector<Light*> lights_;
    std::vector<FloatingNumber> numbers_;
    std::vector<GizmoLine> gizmos_;
    std::vector<Ref<ParticleEffect>> finished_;
    Color gizmoColor_ = Color::White();
    bool gizmosEnabled_ = true;
    uint32_t particleSeeds_ = 0;
    uint64_t numberRng_ = 0x2545F4914F6CDD1Dull;
};

}  // namespace platform
