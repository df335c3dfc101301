#pragma once
// The navmesh of the active scene and its crowd of agents (placeholder until the navigation
// service lands).
namespace platform {

class Scene;

class NavWorld {
public:
    NavWorld();
    ~NavWorld();
    /// Bakes the navmesh of a freshly built scene, before it is woken.
    void OnSceneBuilt(Scene& scene);
    /// Advances the agents and writes their positions.
    void Update(float deltaTime);
    void OnSceneUnloaded();
};

}  // namespace platform
