/*
 * Stores the ribbon's points and guards access by index; whether they are world or local positions
 * is decided on reading, by useWorldSpace.
 */
#include "platform/render/line_renderer.h"

#include "platform/log.h"
#include "platform/transform.h"

namespace platform {

// A new line already has two points, one unit apart along z.
LineRenderer::LineRenderer() : Renderer(RendererKind::Line), positions_{vec3(0), vec3(0, 0, 1)} {
    castShadows = false;
}

void LineRenderer::SetPositionCount(int count) {
    // Points below the new count keep their values.
    positions_.resize(count > 0 ? static_cast<size_t>(count) : 0, vec3(0));
}

void LineRenderer::SetPosition(int index, vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer '{}': SetPosition({}) outside the {} points", name(), index,
                   positionCount());
        return;
    }
    positions_[index] = position;
}

vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return vec3(0);
    return positions_[index];
}

void LineRenderer::SetPositions(std::span<const vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
}

vec3 LineRenderer::GetWorldPosition(int index) const {
    vec3 p = GetPosition(index);
    // In local mode a bad index yields the transformed local origin, not the world origin.
    return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace platform
