#pragma once
// Procedural primitive meshes, built on the CPU (no GL needed) in the engine's units:
// cube 1 × 1 × 1, sphere diameter 1, capsule and cylinder 2 high with radius 0.5, cone 1 high
// with base radius 0.5, plane 10 × 10 on XZ facing +Y, quad 1 × 1 on XY facing −Z. All are
// centred on the origin. Triangles are wound so that their front faces the outside.
#include "platform/math.h"

#include <cstdint>
#include <vector>

namespace app {

enum class MeshShape : uint8_t {
    Cube,
    BevelledCube,
    Sphere,
    Capsule,
    Cylinder,
    Cone,
    Plane,
    Quad,
    Count
};
constexpr int kMeshShapeCount = static_cast<int>(MeshShape::Count);

struct MeshVertex {
    platform::vec3 position;
    platform::vec3 normal;
    platform::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    /// Half extents of the bounds around the origin.
    platform::vec3 halfExtents{0};
};

/// The mesh of a shape.
MeshData BuildMesh(MeshShape shape);

namespace mesh {
MeshData Box(float bevel, int bevelSegments);
MeshData Sphere(int slices, int stacks);
MeshData Capsule(float radius, float height, int slices, int capStacks);
MeshData Cylinder(float radius, float height, int slices);
MeshData Cone(float radius, float height, int slices);
MeshData Grid(float size, int cells);
MeshData Quad();
}  // namespace mesh

}  // namespace app
