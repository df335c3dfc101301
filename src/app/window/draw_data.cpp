/*
 * Sorts mesh instances into opaque batches per mesh and ordered runs of blended ones, hands out
 * reusable ribbon and text slots, and projects world points to the screen. Clear starts a new
 * frame: it resets the contents but leaves the view and light as they were.
 */
#include "app/window/draw_data.h"

namespace app {

using platform::vec3;
using platform::vec4;

void DrawData::Clear() {
    for (auto& v : opaque_) v.clear();
    casting_ = {};
    blended_.clear();
    runs_.clear();
    particles.clear();
    bars.clear();
    debugLines.clear();
    // Only the counts drop to zero; the slots live on so their point and text storage can be
    // reused.
    ribbonCount_ = 0;
    textCount_ = 0;
}

void DrawData::AddMesh(Mesh mesh, const platform::mat4& model, const SurfaceLook& look,
                       bool castsShadow) {
    const int m = static_cast<int>(mesh);
    if (m <= static_cast<int>(Mesh::None) || m >= kMeshCount) return;
    InstanceData d{model,
                   look.color,
                   look.patternColor,
                   vec4(look.textureScale, look.textureOffset),
                   vec4(static_cast<float>(look.pattern), look.unlit ? 1.f : 0.f,
                        castsShadow ? 1.f : 0.f, look.smoothness),
                   vec4(look.emission, 0),
                   vec4(look.flashColor, look.flash)};
    SurfaceBlend blend = look.blend;
    if (blend == SurfaceBlend::Opaque && look.color.a < 0.999f) blend = SurfaceBlend::Transparent;
    if (blend == SurfaceBlend::Opaque) {
        // Casters stay in front (the shadow pass draws only them); opaque order is free.
        std::vector<InstanceData>& v = opaque_[m];
        v.push_back(d);
        if (castsShadow) {
            // Swaps the new caster with the first non-caster: with 2 casters among 5 entries,
            // indices 2 and 4 trade places and the count becomes 3.
            if (casting_[m] + 1 < v.size()) std::swap(v[casting_[m]], v.back());
            ++casting_[m];
        }
        return;
    }
    if (blend == SurfaceBlend::Transparent && look.color.a <= 0) return;  // nothing to see
    // Only the last run can grow, which keeps the order: meshes A, A, B, A give three runs.
    if (runs_.empty() || runs_.back().mesh != mesh || runs_.back().blend != blend)
        runs_.push_back({mesh, blend, static_cast<uint32_t>(blended_.size()), 0});
    blended_.push_back(d);
    ++runs_.back().count;
}

// The reference holds until the next AddRibbon, which may grow the vector and move the slots.
Ribbon& DrawData::AddRibbon() {
    if (ribbonCount_ == ribbons_.size()) ribbons_.emplace_back();
    Ribbon& r = ribbons_[ribbonCount_++];
    // The point buffer is set aside so that resetting the fields to their defaults does not free
    // it.
    std::vector<Ribbon::Point> keep;
    keep.swap(r.points);
    r = Ribbon{};
    r.points.swap(keep);
    r.points.clear();
    return r;
}

WorldText& DrawData::AddText() {
    if (textCount_ == texts_.size()) texts_.emplace_back();
    WorldText& t = texts_[textCount_++];
    std::string keep;
    keep.swap(t.text);
    t = WorldText{};
    t.text.swap(keep);
    t.text.clear();
    return t;
}

size_t DrawData::instanceCount() const {
    size_t n = blended_.size();
    for (const auto& v : opaque_) n += v.size();
    return n;
}

vec3 ProjectToScreen(const ViewSetup& view, vec3 world) {
    vec4 clip = view.projection * view.view * vec4(world, 1);
    // At or behind the eye the division is meaningless; depth -1 marks the point as not visible.
    if (clip.w <= 1e-6f) return vec3(0, 0, -1);
    vec3 ndc = vec3(clip) / clip.w;
    const vec4& vp = view.viewport;
    float x = vp.x + (ndc.x * 0.5f + 0.5f) * vp.z;
    // In a 540 × 960 view at the origin, ndc (0, 0.5) gives x 270 and yUp 720, so y 240 from the
    // top.
    float yUp = vp.y + (ndc.y * 0.5f + 0.5f) * vp.w;
    return vec3(x, view.screenHeight - yUp, ndc.z * 0.5f + 0.5f);
}

}  // namespace app
