#pragma once
// Bakes a Detour navmesh from a scene's static geometry with Recast. The input is a triangle
// soup; the output is a single-tile dtNavMesh owned by the result.
#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;

namespace platform {

class Scene;

/// The agent the navmesh is carved for and the voxel resolution of the bake.
struct NavBakeSettings {
    float cellSize = 0.15f;   // xz voxel size; the agent radius is a whole number of cells
    float cellHeight = 0.1f;  // y voxel size
    float agentRadius = 0.45f;
    float agentHeight = 2.f;
    float agentClimb = 0.4f;
    float maxSlope = 45.f;        // degrees
    float minRegionSize = 1.2f;   // islands with a side below this (m) are dropped
    float mergeRegionSize = 3.f;  // regions below this side (m) merge with neighbours
    float maxEdgeLength = 12.f;
    float maxSimplificationError = 1.3f;
    /// A bake wider than this many cells on a side coarsens the cell size to fit.
    int maxCellsPerSide = 2048;
    friend bool operator==(const NavBakeSettings&, const NavBakeSettings&) = default;
};

/// Triangles in world space, wound so that a face's normal (v1 - v0) x (v2 - v0) points out.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    int boxCount = 0;

    /// Adds the 12 triangles of the box of full size `size` around the local point `center`
    /// placed by `localToWorld` (rotation, non-uniform and negative scale allowed).
    void AddBox(const mat4& localToWorld, vec3 center, vec3 size);
    bool empty() const { return triangles.empty(); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

/// Frees a navmesh with Detour's allocator.
struct NavMeshDeleter {
    void operator()(dtNavMesh* navMesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBakeResult {
    NavMeshPtr navMesh;  // empty when nothing is walkable
    int polygonCount = 0;
    double milliseconds = 0;
};

class NavMeshBaker {
public:
    /// Every enabled, non-trigger BoxCollider on an active object with no RigidBody on it or
    /// a parent: the scene's static geometry.
    static NavGeometry CollectStaticGeometry(Scene& scene);
    /// Runs the Recast pipeline on `geometry`. Failures are logged and give no navmesh.
    static NavBakeResult Bake(const NavGeometry& geometry, const NavBakeSettings& settings = {});
};

}  // namespace platform
