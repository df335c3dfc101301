/*
 * These static calls keep no state of their own: colour, switch and lines live in the render world
 * of the running engine. With no engine, setters and draws do nothing, the colour reads white and
 * enabled() is false.
 */
#include "platform/render/gizmos.h"

#include "platform/engine.h"
#include "platform/render/render_world.h"

namespace platform {

namespace {
RenderWorld* World() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->render() : nullptr;
}
}  // namespace

Color Gizmos::color() {
    RenderWorld* w = World();
    return w ? w->gizmoColor() : Color::White();
}

void Gizmos::SetColor(Color c) {
    if (RenderWorld* w = World()) w->SetGizmoColor(c);
}

bool Gizmos::enabled() {
    RenderWorld* w = World();
    return w && w->gizmosEnabled();
}

void Gizmos::SetEnabled(bool on) {
    if (RenderWorld* w = World()) w->SetGizmosEnabled(on);
}

void Gizmos::DrawLine(vec3 from, vec3 to) {
    if (RenderWorld* w = World()) w->AddGizmoLine(from, to);
}

void Gizmos::DrawWireCube(vec3 c, vec3 size) {
    RenderWorld* w = World();
    // Skips the corner work when the lines would be dropped.
    if (!w || !w->gizmosEnabled()) return;
    vec3 h = size * 0.5f;
    vec3 p[8];
    // Bits 0, 1 and 2 of the index choose the +x, +y and +z side, so corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        p[i] = c + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    // The two corners of each pair differ in exactly one bit, so each line runs along one axis.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 5}, {5, 4}, {4, 0}, {0, 2}, {1, 3},
                                          {5, 7}, {4, 6}, {2, 3}, {3, 7}, {7, 6}, {6, 2}};
    for (auto& e : kEdges) w->AddGizmoLine(p[e[0]], p[e[1]]);
}

}  // namespace platform
