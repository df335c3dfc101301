/*
 * Fixed tables give each primitive its local box, bounding radius and name. The radius is derived
 * from the box unless a tighter value is listed, so a change to a box also changes the radius of
 * the shapes without their own case.
 */
#include "platform/render/mesh.h"

namespace platform {

MeshBox MeshLocalBox(Mesh mesh) {
    switch (mesh) {
        case Mesh::Cube:
        case Mesh::BevelCube:
        case Mesh::Sphere:
        case Mesh::Cone:
        case Mesh::Wedge:
            return {vec3(0), vec3(0.5f)};
        case Mesh::Capsule:
        case Mesh::Cylinder:
            // Extents are half sizes: a height of 2 gives 1 in y.
            return {vec3(0), vec3(0.5f, 1.f, 0.5f)};
        case Mesh::Plane:
            return {vec3(0), vec3(0.5f, 0.f, 0.5f)};
        case Mesh::Quad:
            return {vec3(0), vec3(0.5f, 0.5f, 0.f)};
        case Mesh::Torus:
            // The centre-line radius 0.4 plus the tube radius 0.1 gives 0.5 in x and z; in y only
            // the tube counts.
            return {vec3(0), vec3(0.5f, 0.1f, 0.5f)};
        case Mesh::None:
        case Mesh::Count:
            break;
    }
    return {};
}

float MeshLocalRadius(Mesh mesh) {
    switch (mesh) {
        case Mesh::Sphere:
            return 0.5f;
        case Mesh::Capsule:
            // The cap tips are the farthest points, at half the height of 2.
            return 1.f;
        case Mesh::Torus:
            return 0.5f;
        default:
            break;
    }
    MeshBox b = MeshLocalBox(mesh);
    // This is the distance to the box's farthest corner: about 0.87 for the Cube. For the Cylinder
    // it gives about 1.22, a little more than its rim needs.
    return glm::length(glm::abs(b.center) + b.extents);
}

std::string_view MeshName(Mesh mesh) {
    switch (mesh) {
        case Mesh::Cube:
            return "Cube";
        case Mesh::BevelCube:
            return "BevelCube";
        case Mesh::Sphere:
            return "Sphere";
        case Mesh::Capsule:
            return "Capsule";
        case Mesh::Cylinder:
            return "Cylinder";
        case Mesh::Cone:
            return "Cone";
        case Mesh::Plane:
            return "Plane";
        case Mesh::Quad:
            return "Quad";
        case Mesh::Wedge:
            return "Wedge";
        case Mesh::Torus:
            return "Torus";
        // Count is not a mesh, so it shares the name of None, as does a value outside the enum.
        case Mesh::None:
        case Mesh::Count:
            break;
    }
    return "None";
}

}  // namespace platform
