#include "app/window/draw_data.h"

namespace app {

using platform::vec3;
using platform::vec4;

void DrawData::Clear() {
    for (auto& v : instances_) v.clear();
    for (auto& v : blended_) v.clear();
    particles.clear();
    texts.clear();
    bars.clear();
    ribbonCount_ = 0;
}

void DrawData::AddMesh(MeshShape shape, const platform::mat4& model, const SurfaceLook& look,
                         bool castsShadow) {
    int s = static_cast<int>(shape);
    if (s < 0 || s >= kMeshShapeCount) return;
    auto& target = look.color.a < 0.999f ? blended_[s] : instances_[s];
    if (look.color.a <= 0) return;
    target.push_back(InstanceData{model, look.color, look.patternColor,
                                  vec4(look.textureScale, look.textureOffset),
                                  vec4(static_cast<float>(look.pattern), look.emission, look.flash,
                                       castsShadow ? 1.f : 0.f)});
}

Ribbon& DrawData::AddRibbon() {
    if (ribbonCount_ == ribbons_.size()) ribbons_.emplace_back();
    Ribbon& r = ribbons_[ribbonCount_++];
    r.points.clear();
    r.width = 0.2f;
    r.color = vec4(1);
    r.patternColor = vec4(1, 1, 1, 0);
    r.pattern = SurfacePattern::None;
    r.textureScale = platform::vec2(1);
    r.textureOffset = platform::vec2(0);
    return r;
}

size_t DrawData::instanceCount() const {
    size_t n = 0;
    for (const auto& v : instances_) n += v.size();
    for (const auto& v : blended_) n += v.size();
    return n;
}

vec3 ProjectToScreen(const ViewSetup& view, vec3 world) {
    vec4 clip = view.projection * view.view * vec4(world, 1);
    if (clip.w <= 1e-6f) return vec3(0, 0, -1);
    vec3 ndc = vec3(clip) / clip.w;
    const vec4& vp = view.viewport;
    float x = vp.x + (ndc.x * 0.5f + 0.5f) * vp.z;
    float yUp = vp.y + (ndc.y * 0.5f + 0.5f) * vp.w;
    // The overlay's pixels run down from the top of the full screen (viewport from bottom-left).
    float screenH = vp.y + vp.w;
    return vec3(x, screenH - yUp, ndc.z * 0.5f + 0.5f);
}

}  // namespace app
