#pragma once
// Debug lines for the current frame. Whatever is drawn between two frames is kept until the
// next frame starts, so the front end draws what the last frame asked for.
#include "platform/math.h"

namespace platform {

struct GizmoLine {
    vec3 from{0};
    vec3 to{0};
    Color color;
};

class Gizmos {
public:
    /// The colour of the lines drawn next (white at the start of every frame).
    static Color color();
    static void SetColor(Color color);
    /// Off: draw calls are dropped (default on).
    static bool enabled();
    static void SetEnabled(bool enabled);

    static void DrawLine(vec3 from, vec3 to);
    static void DrawRay(vec3 from, vec3 direction) { DrawLine(from, from + direction); }
    /// The 12 edges of an axis-aligned box.
    static void DrawWireCube(vec3 center, vec3 size);
};

}  // namespace platform
