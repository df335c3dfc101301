/*
 * Holds the registered renderers, effects and lights, advances effects and floating numbers, and
 * gathers what one camera should draw. Registered items carry a pointer back to the world and
 * their index in its list, so removal needs no search, but both must be kept in step with the
 * list. Update simulates the effects, then the numbers, and runs stop actions last. Collect only
 * reads that state: it culls meshes against the camera's planes and fills a RenderList. Gizmo
 * lines pile up from one BeginFrame to the next.
 */
#include "platform/render/render_world.h"

#include "platform/registry_list.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The six planes (inward normals, normalised) of the view volume of an OpenGL-style
// view-projection matrix: left, right, bottom, top, near, far.
void FrustumPlanes(const mat4& m, vec4 planes[6]) {
    // glm indexes by column first, so r0 to r3 are the matrix rows. The clip rule -w <= x then
    // reads as dot(r3 + r0, p) >= 0, and the other five planes follow the same way.
    vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(vec3(planes[i]));
        if (len > 0) planes[i] /= len;
    }
}

bool OnLayer(uint32_t mask, int layer) {
    // The range test comes first because a shift by 32 or more, or by a negative count, is
    // undefined.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Unit(uint64_t& state) {
    return static_cast<float>(SplitMix(state) >> 40) / 16777216.f;
}

float OutQuad(float t) {
    return 1.f - (1.f - t) * (1.f - t);
}

// Places a number at age `age` along its rise, pop and fade.
void Pose(FloatingNumber& n) {
    float t = n.lifetime > 0 ? Clamp01(n.age / n.lifetime) : 1.f;
    n.position = n.origin + vec3(0, n.riseHeight * OutQuad(t), 0);
    constexpr float kPop = 0.2f;
    // The size goes from popScale to 1 in the first fifth of life: popScale 1.5 at t = 0.1 gives
    // 1.5 - 0.5 * 0.75 = 1.125.
    float scale = t < kPop ? n.popScale + (1.f - n.popScale) * OutQuad(t / kPop) : 1.f;
    n.size = n.baseSize * scale;
    float alpha = 1.f;
    if (t > n.fadeStart)
        alpha = n.fadeStart < 1.f ? 1.f - (t - n.fadeStart) / (1.f - n.fadeStart) : 0.f;
    alpha = Clamp01(alpha);
    n.color = n.baseColor;
    n.color.a *= alpha;
    n.outlineColor.a = alpha;
}

}  // namespace

void RenderList::Clear() {
    camera = nullptr;
    opaque.clear();
    transparent.clear();
    blobs.clear();
    lines.clear();
    particles.clear();
    numbers = {};
    gizmos = {};
    culled = 0;
}

RenderWorld::RenderWorld() {
    meshRenderers_.reserve(1024);
    skinned_.reserve(64);
    lines_.reserve(16);
    effects_.reserve(128);
    uiEffects_.reserve(16);
    lights_.reserve(4);
    numbers_.reserve(kMaxFloatingNumbers);
    gizmos_.reserve(1024);
    finished_.reserve(64);
}

RenderWorld::~RenderWorld() {
    DetachAll();
}

void RenderWorld::DetachAll() {
    // Objects may outlive the world, so their back pointers are cleared; ~ParticleEffect, for one,
    // then finds null and does not call in.
    auto detach = [](auto& list) {
        for (auto* item : list) {
            item->world_ = nullptr;
            item->worldIndex_ = -1;
        }
        list.clear();
    };
    detach(meshRenderers_);
    detach(skinned_);
    detach(lines_);
    detach(effects_);
    detach(uiEffects_);
    detach(lights_);
}

// ---- registration ----

void RenderWorld::Register(Renderer& r) {
    r.world_ = this;
    auto index = [](auto& x) -> int32_t& { return x.worldIndex_; };
    switch (r.kind()) {
        case RendererKind::Mesh:
            detail::DenseAdd(meshRenderers_, static_cast<MeshRenderer&>(r), index);
            break;
        case RendererKind::SkinnedMesh:
            detail::DenseAdd(skinned_, static_cast<SkinnedMeshRenderer&>(r), index);
            break;
        case RendererKind::Line:
            detail::DenseAdd(lines_, static_cast<LineRenderer&>(r), index);
            break;
    }
}

void RenderWorld::Unregister(Renderer& r) {
    // Runs from ~Renderer too, so `r` is never cast down to its kind.
    auto remove = [&r](auto& list) {
        int32_t i = r.worldIndex_;
        r.worldIndex_ = -1;
        r.world_ = nullptr;
        // A stale index, out of range or naming another renderer, leaves the list alone. Otherwise
        // the last entry fills the gap and takes over the index, so removal changes the list's
        // order.
        if (i < 0 || static_cast<size_t>(i) >= list.size() || static_cast<Renderer*>(list[i]) != &r)
            return;
        auto* last = list.back();
        list[i] = last;
        last->worldIndex_ = i;
        list.pop_back();
    };
    switch (r.kind()) {
        case RendererKind::Mesh:
            remove(meshRenderers_);
            break;
        case RendererKind::SkinnedMesh:
            remove(skinned_);
            break;
        case RendererKind::Line:
            remove(lines_);
            break;
    }
}

void RenderWorld::Register(ParticleEffect& e) {
    e.world_ = this;
    detail::DenseAdd(e.ui_ ? uiEffects_ : effects_, e,
                     [](ParticleEffect& x) -> int32_t& { return x.worldIndex_; });
}

void RenderWorld::Unregister(ParticleEffect& e) {
    detail::DenseRemove(e.ui_ ? uiEffects_ : effects_, e,
                        [](ParticleEffect& x) -> int32_t& { return x.worldIndex_; });
    e.world_ = nullptr;
}

void RenderWorld::Register(Light& l) {
    l.world_ = this;
    detail::DenseAdd(lights_, l, [](Light& x) -> int32_t& { return x.worldIndex_; });
}

void RenderWorld::Unregister(Light& l) {
    detail::DenseRemove(lights_, l, [](Light& x) -> int32_t& { return x.worldIndex_; });
    l.world_ = nullptr;
}

// s is a copy, so SplitMix moves only that copy and the counter goes up by one per call; the seed
// depends on the counter alone. Zero becomes 1.
uint32_t RenderWorld::NextParticleSeed() {
    uint64_t s = ++particleSeeds_;
    uint32_t seed = static_cast<uint32_t>(SplitMix(s));
    return seed ? seed : 1u;
}

// ---- lights ----

Light* RenderWorld::mainLight() const {
    // The directional light with the lowest slot wins, so the choice does not depend on the order
    // of lights_.
    Light* best = nullptr;
    for (Light* l : lights_)
        if (l->type == LightType::Directional && (!best || l->slot() < best->slot())) best = l;
    return best;
}

LightingInfo RenderWorld::lighting() const {
    LightingInfo info;
    if (const Light* l = mainLight()) {
        info.direction = l->direction();
        info.color = l->color;
        info.intensity = l->intensity;
        info.ambientColor = l->ambientColor;
        info.shadowStrength = l->shadowStrength;
    }
    return info;
}

// ---- the frame ----

void RenderWorld::BeginFrame() {
    gizmos_.clear();
    gizmoColor_ = Color::White();
}

void RenderWorld::Update(float deltaTime, float unscaledDeltaTime) {
    finished_.clear();
    for (auto* list : {&effects_, &uiEffects_}) {
        for (size_t i = 0; i < list->size(); ++i) {
            ParticleEffect* e = (*list)[i];
            float dt = e->main.useUnscaledTime ? unscaledDeltaTime : deltaTime;
            // Simulate must stand first in the test, since every effect has to advance whatever
            // its stop action.
            if (e->Simulate(dt) && e->main.stopAction != ParticleStopAction::None)
                finished_.push_back(Ref<ParticleEffect>(e));
        }
    }
    // Runs before the early return, and on scaled time, so numbers stand still when deltaTime is
    // zero.
    UpdateNumbers(deltaTime);
    if (finished_.empty()) return;
    // Stop actions run after the walk: deactivating an object unregisters its effects.
    for (size_t i = 0; i < finished_.size(); ++i) {
        // Fetched anew for each entry, because an earlier stop action can have destroyed this
        // effect, for one when two effects share an object.
        ParticleEffect* e = finished_[i].get();
        if (!e) continue;
        SceneObject& obj = e->sceneObject();
        if (e->main.stopAction == ParticleStopAction::Destroy)
            obj.scene().Destroy(obj);
        else
            obj.SetActive(false);
    }
    finished_.clear();
}

void RenderWorld::OnSceneUnloaded() {
    DetachAll();
    numbers_.clear();
    gizmos_.clear();
}

// ---- floating numbers ----

void RenderWorld::SpawnNumber(const DamageNumber& style, vec3 position, std::string_view text) {
    // At the limit the oldest number gives way; it is the first, because new ones are appended and
    // UpdateNumbers keeps the order.
    if (numbers_.size() >= kMaxFloatingNumbers) numbers_.erase(numbers_.begin());
    FloatingNumber n;
    float angle = Unit(numberRng_) * 6.2831853f;
    float radius = std::max(style.spread, 0.f) * std::sqrt(Unit(numberRng_));
    n.origin = position + vec3(std::cos(angle) * radius, 0, std::sin(angle) * radius);
    n.lifetime = std::max(style.lifetime, 1e-3f);
    n.baseSize = std::max(style.size, 0.f);
    n.riseHeight = style.riseHeight;
    n.fadeStart = Clamp01(style.fadeStart);
    n.popScale = std::max(style.popScale, 0.f);
    n.baseColor = style.color;
    n.outlineColor = style.outlineColor;
    // Longer text is cut at kMaxText bytes, and chars needs one more place for the terminator.
    n.length = static_cast<uint8_t>(std::min(text.size(), FloatingNumber::kMaxText));
    std::copy_n(text.data(), n.length, n.chars.data());
    n.chars[n.length] = '\0';
    Pose(n);
    numbers_.push_back(n);
}

void RenderWorld::UpdateNumbers(float dt) {
    if (numbers_.empty()) return;
    if (!(dt > 0)) dt = 0;
    // w is the next slot to keep and r the one being read: if B of A, B, C has expired, C moves to
    // slot 1 and the list shrinks to two.
    size_t w = 0;
    for (size_t r = 0; r < numbers_.size(); ++r) {
        FloatingNumber& n = numbers_[r];
        n.age += dt;
        if (n.age >= n.lifetime) continue;
        Pose(n);
        if (w != r) numbers_[w] = n;
        ++w;
    }
    numbers_.resize(w);
}

// ---- gizmos ----

void RenderWorld::AddGizmoLine(vec3 from, vec3 to) {
    if (!gizmosEnabled_ || gizmos_.size() >= kMaxGizmoLines) return;
    gizmos_.push_back({from, to, gizmoColor_});
}

// ---- what a camera sees ----

bool RenderWorld::CollectMesh(const mat4& world, Mesh mesh, const Renderer& r, const vec4 planes[6],
                              const vec3& eye, const vec3& forward, float flash, bool skinned,
                              RenderList& out) const {
    MeshBox box = MeshLocalBox(mesh);
    vec3 center = vec3(world * vec4(box.center, 1));
    // Takes the largest axis scale, so uneven scaling cannot make the sphere too small; a scale of
    // zero counts as out of view.
    float scale = std::max(
        {glm::length(vec3(world[0])), glm::length(vec3(world[1])), glm::length(vec3(world[2]))});
    float radius = MeshLocalRadius(mesh) * scale;
    bool inside = scale > 0;
    // The sphere is dropped once it lies wholly behind one plane. Near a corner it can pass all
    // six and still be out of view, which costs a draw but loses nothing.
    for (int i = 0; i < 6 && inside; ++i)
        inside = glm::dot(vec3(planes[i]), center) + planes[i].w >= -radius;
    if (!inside) {
        ++out.culled;
        return false;
    }
    DrawItem item;
    item.skinned = skinned;
    item.localToWorld = world;
    item.mesh = mesh;
    item.castShadows = r.castShadows;
    item.flash = flash;
    item.flashColor = r.flashColor();
    item.viewDepth = glm::dot(center - eye, forward);
    const auto& mats = r.sharedMaterials();
    // Adds one item per material, or a single one when there is none; an empty slot draws with
    // Material::Missing(). A mesh with an opaque and a transparent material lands in both lists.
    size_t count = mats.empty() ? 1 : mats.size();
    for (size_t i = 0; i < count; ++i) {
        const Material* m = i < mats.size() && mats[i] ? mats[i].get() : &Material::Missing();
        item.material = m;
        (m->isTransparent() ? out.transparent : out.opaque).push_back(item);
    }
    return true;
}

void RenderWorld::Collect(const Camera& camera, RenderList& out, float cullWidening) const {
    out.Clear();
    out.camera = &camera;
    out.view = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.viewProjection = out.projection * out.view;
    out.cameraPosition = camera.transform().position();
    out.cameraForward = camera.transform().forward();
    out.backgroundColor = camera.backgroundColor;
    out.light = lighting();

    vec4 planes[6];
    mat4 cull = out.viewProjection;
    // Dividing clip x by the widening moves just the left and right planes: at 2, points with x up
    // to 2w pass. out.viewProjection stays as the camera gave it.
    if (cullWidening > 1) {
        mat4 narrow(1);
        narrow[0][0] = 1 / cullWidening;
        cull = narrow * cull;
    }
    FrustumPlanes(cull, planes);
    const uint32_t mask = camera.cullingMask;
    const vec3 eye = out.cameraPosition, fwd = out.cameraForward;

    for (const MeshRenderer* r : meshRenderers_) {
        if (r->mesh == Mesh::None || !OnLayer(mask, r->sceneObject().layer())) continue;
        CollectMesh(r->transform().localToWorldMatrix(), r->mesh, *r, planes, eye, fwd,
                    r->flashAmount(), false, out);
    }
    for (const SkinnedMeshRenderer* r : skinned_) {
        if (!OnLayer(mask, r->sceneObject().layer())) continue;
        float flash = r->flashAmount();
        bool seen = false;
        if (r->mesh != Mesh::None)
            seen = CollectMesh(r->transform().localToWorldMatrix(), r->mesh, *r, planes, eye, fwd,
                               flash, true, out);
        for (const SkinnedPart& part : r->parts()) {
            const Transform* bone = part.bone.get();
            if (!bone || part.mesh == Mesh::None) continue;
            // |= still calls CollectMesh when seen is already true; a short-circuiting || would
            // leave out the remaining parts.
            seen |= CollectMesh(bone->localToWorldMatrix() * part.offset, part.mesh, *r, planes,
                                eye, fwd, flash, true, out);
        }
        if (seen && r->castShadows) {
            const Transform& root = r->transform();
            const vec3 scale = root.lossyScale();
            // Height does not count: scale (2, 5, 1) gives a radius of 1.5.
            out.blobs.push_back({root.position(), 0.75f * std::max(scale.x, scale.z)});
        }
    }
    // Lines and effects are tested by layer alone, not against the planes. A line needs two
    // points.
    for (const LineRenderer* l : lines_)
        if (l->positionCount() >= 2 && OnLayer(mask, l->sceneObject().layer()))
            out.lines.push_back(l);
    for (const ParticleEffect* e : effects_)
        if (e->particleCount() > 0 && OnLayer(mask, e->sceneObject().layer()))
            out.particles.push_back(e);

    // Blending needs the far ones drawn first. Items of equal depth, such as two materials of one
    // mesh, come in no fixed order.
    std::sort(out.transparent.begin(), out.transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });

    // The spans view the world's own vectors and copy nothing; other cameras keep the empty ones
    // from Clear.
    if (&camera == Camera::main()) {
        out.numbers = numbers_;
        out.gizmos = gizmos_;
    }
}

}  // namespace platform
