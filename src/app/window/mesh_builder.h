#pragma once
// The engine's primitive meshes (platform::Mesh), built on the CPU (no GL needed) in the sizes
// mesh.h fixes: cube 1 × 1 × 1 (BevelCube with edges rounded by kBevelRadius), sphere diameter
// 1, capsule and cylinder 2 high with radius 0.5, cone from y = −0.5 to its apex at +0.5,
// plane 1 × 1 on XZ facing +Y, quad 1 × 1 on XY facing −Z, wedge in the cube's box, torus in
// the XZ plane. Flat faces map the texture once (u right, v up as seen from outside); curved
// ones wrap u around y. Triangles are wound so that their front faces the outside.
#include "platform/math.h"
#include "platform/render/mesh.h"

#include <cstdint>
#include <vector>

namespace app {

using platform::Mesh;
constexpr int kMeshCount = static_cast<int>(Mesh::Count);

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

/// How finely curved shapes are divided. Coarse halves the slices and stacks of the curved
/// shapes and rounds box edges with one step: about a quarter of the triangles, for renderers
/// that shade vertices on the CPU. Small is for a shape whose curves are only a few pixels
/// round, where finer steps could not be seen: eight slices around, boxes with square edges,
/// the plane as one cell. Tiny goes down to six slices and four stacks for curves smaller
/// still.
enum class MeshDetail : uint8_t { Fine, Coarse, Small, Tiny };

/// The mesh of a primitive (empty for Mesh::None).
MeshData BuildMesh(Mesh mesh, MeshDetail detail = MeshDetail::Fine);

/// The radius, in the shape's local units, of the curve its slices follow: what decides how
/// many slices it needs on screen (a limb's sides, not its length). The BevelCube and the
/// Plane are measured by their whole size: the bevel's shading shows the pieces a box is
/// built of long before its curve could be seen, and the plane's cells carry the lighting of a
/// vertex-lit renderer. Shapes without curves have none.
float RoundingRadius(Mesh mesh);

namespace mesh {
MeshData Box(float bevel, int bevelSegments);
MeshData Sphere(int slices, int stacks);
MeshData Capsule(float radius, float height, int slices, int capStacks);
MeshData Cylinder(float radius, float height, int slices);
MeshData Cone(float radius, float height, int slices);
MeshData Grid(float size, int cells);
MeshData Quad();
MeshData Wedge();
MeshData Torus(float ringRadius, float tubeRadius, int slices, int sides);
}  // namespace mesh

}  // namespace app
