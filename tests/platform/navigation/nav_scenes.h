#pragma once
// Scenes for the navigation tests: a 40 x 40 m ground (top at y = 0) inside four walls, with
// optional obstacles, and small helpers to place boxes and agents.
#include "platform/core.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

#include <functional>

namespace nav_test {

using namespace platform;

inline SceneObject& AddBox(Scene& s, const char* name, vec3 position, vec3 size,
                           vec3 euler = vec3(0), Transform* parent = nullptr) {
    SceneObject& o = s.CreateObject(name, parent);
    if (parent)
        o.transform().SetLocalPosition(position);
    else
        o.transform().SetPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

/// Ground and walls of the arena.
inline void BuildArena(Scene& s) {
    AddBox(s, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    AddBox(s, "WallN", {0, 1, 20}, {40, 2, 0.5f});
    AddBox(s, "WallS", {0, 1, -20}, {40, 2, 0.5f});
    AddBox(s, "WallE", {20, 1, 0}, {0.5f, 2, 40});
    AddBox(s, "WallW", {-20, 1, 0}, {0.5f, 2, 40});
}

/// The arena with a 2 x 2 x 16 m wall across its middle (x in [-1, 1], z in [-8, 8]).
inline void BuildArenaWithBarrier(Scene& s) {
    BuildArena(s);
    AddBox(s, "Barrier", {0, 1, 0}, {2, 2, 16});
}

inline NavAgent& AddAgent(Scene& s, const char* name, vec3 position) {
    SceneObject& o = s.CreateObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<NavAgent>();
}

inline float Flat(vec3 a, vec3 b) {
    return glm::length(vec2(a.x - b.x, a.z - b.z));
}

inline NavWorld& Nav() {
    return Engine::current().navigation();
}

}  // namespace nav_test
