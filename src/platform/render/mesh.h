#pragma once
// The primitive meshes every model is built from. The front end generates each one once; its
// size in local units is fixed here so that content can place and scale parts exactly.
#include "platform/math.h"

#include <cstdint>
#include <string_view>

namespace platform {

/// A primitive mesh in its local frame (x right, y up, z forward). Each face maps the main
/// texture once (u to the right, v up as seen from outside); curved faces wrap u around y.
enum class Mesh : uint8_t {
    None,       ///< draws nothing
    Cube,       ///< 1 × 1 × 1, centred on the origin
    BevelCube,  ///< the Cube with its edges rounded by kBevelRadius (the toy-block look)
    Sphere,     ///< diameter 1, centred
    Capsule,    ///< along y: height 2 including the caps, radius 0.5
    Cylinder,   ///< along y: height 2, radius 0.5, flat caps
    Cone,       ///< base of radius 0.5 at y = −0.5, apex at y = +0.5
    Plane,      ///< 1 × 1 in the xz plane at y = 0, facing +y (one-sided)
    Quad,       ///< 1 × 1 in the xy plane at z = 0, facing −z (toward a camera looking +z)
    Wedge,      ///< a ramp in the Cube's box: full bottom and back (z = +0.5) faces, the top
                ///< sloping down to the front bottom edge
    Torus,      ///< ring lying in the xz plane: centre-line radius 0.4, tube radius 0.1
    Count
};

/// Edge radius of Mesh::BevelCube, in local units.
inline constexpr float kBevelRadius = 0.1f;

/// Centre and half size of the mesh's local axis-aligned box.
struct MeshBox {
    vec3 center{0};
    vec3 extents{0};
};

/// The local box of a primitive (zero for None).
MeshBox MeshLocalBox(Mesh mesh);
/// Radius of the sphere around the origin that holds the mesh, in local units.
float MeshLocalRadius(Mesh mesh);
/// The mesh's name ("Cube", "BevelCube", ...), "None" for anything unknown.
std::string_view MeshName(Mesh mesh);

}  // namespace platform
