// The procedural meshes: closed, consistently wound outward, with unit normals, the expected
// size and, for the solids, the expected volume.
#include "app/window/mesh_builder.h"

#include <gtest/gtest.h>

using app::MeshData;
using app::MeshShape;
using platform::vec3;

namespace {

// Signed volume from the triangles; with the renderer's winding (front faces have a negative
// cross product against the outward normal) a closed mesh gives minus its volume.
double SignedVolume(const MeshData& m) {
    double v = 0;
    // Testing i + 2 skips an incomplete last triangle and avoids the unsigned wrap that size() - 2
    // would give on an empty mesh.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // Each triangle spans a tetrahedron with the origin, of signed volume a·(b×c)/6. On a
        // closed mesh the parts outside the surface cancel, so it does not matter where the origin
        // lies.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

TEST(MeshBuilder, EveryShapeIsWellFormed) {
    for (int s = 0; s < app::kMeshShapeCount; ++s) {
        MeshData m = app::BuildMesh(static_cast<MeshShape>(s));
        SCOPED_TRACE(s);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
            // The small slack lets rounding land just outside 0 to 1.
            EXPECT_GE(v.uv.x, -1e-5);
            EXPECT_LE(v.uv.x, 1 + 1e-5);
        }
    }
}

TEST(MeshBuilder, SizesFollowTheEngineUnits) {
    struct Case {
        MeshShape shape;
        vec3 half;
    };
    // These are half sizes: the capsule's 1 in y means a total height of 2 with its caps included,
    // and a flat shape has 0 along its normal.
    const Case cases[] = {
        {MeshShape::Cube, {0.5f, 0.5f, 0.5f}},   {MeshShape::BevelledCube, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Sphere, {0.5f, 0.5f, 0.5f}}, {MeshShape::Capsule, {0.5f, 1, 0.5f}},
        {MeshShape::Cylinder, {0.5f, 1, 0.5f}},  {MeshShape::Cone, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Plane, {5, 0, 5}},           {MeshShape::Quad, {0.5f, 0.5f, 0}}};
    for (const Case& c : cases) {
        vec3 h = app::BuildMesh(c.shape).halfExtents;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(h[k], c.half[k], 1e-3) << static_cast<int>(c.shape);
    }
}

TEST(MeshBuilder, SolidsAreClosedAndWoundOutward) {
    constexpr double kPi = 3.14159265358979;
    struct Case {
        MeshShape shape;
        double volume;
        double tolerance;
    };
    // Volumes follow from the sizes above. The capsule is a cylinder of radius 0.5 and height 1
    // (0.785) plus a full sphere (0.524), about 1.309. Curved shapes get a wider tolerance because
    // flat facets only approximate them.
    const Case cases[] = {
        {MeshShape::Cube, 1, 1e-5},
        {MeshShape::BevelledCube, 0.99, 0.012},  // the rounded edges shave a little off
        {MeshShape::Sphere, kPi / 6, 0.02},
        {MeshShape::Capsule, kPi * 0.25 * 1 + 4.0 / 3 * kPi * 0.125, 0.03},
        {MeshShape::Cylinder, kPi * 0.25 * 2, 0.03},
        {MeshShape::Cone, kPi * 0.25 / 3, 0.01},
    };
    // The minus sign turns the renderer's winding into a positive volume, so a mesh wound inward
    // misses by twice its volume.
    for (const Case& c : cases)
        EXPECT_NEAR(-SignedVolume(app::BuildMesh(c.shape)), c.volume, c.tolerance)
            << static_cast<int>(c.shape);
}

TEST(MeshBuilder, FlatShapesFaceTheirNormal) {
    for (MeshShape s : {MeshShape::Plane, MeshShape::Quad}) {
        MeshData m = app::BuildMesh(s);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            vec3 n = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                m.vertices[m.indices[i + 2]].position - a.position);
            // A flat shape encloses no volume, so each triangle is checked against its vertex
            // normal. The strict comparison also rejects a degenerate triangle, whose cross
            // product is zero.
            EXPECT_LT(glm::dot(n, a.normal), 0) << static_cast<int>(s);
        }
    }
}

}  // namespace
