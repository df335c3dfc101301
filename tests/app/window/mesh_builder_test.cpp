// The procedural meshes: closed, consistently wound outward, with unit normals, the expected
// size and, for the solids, the expected volume.
// Built only with the window front end (SDL2, GL and Dear ImGui found at configure time).
#if __has_include(<imgui.h>)
#include "app/window/mesh_builder.h"

#include <gtest/gtest.h>

using app::Mesh;
using app::MeshData;
using platform::vec3;

namespace {

// Signed volume from the triangles; with the renderer's winding (front faces have a negative
// cross product against the outward normal) a closed mesh gives minus its volume.
double SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

TEST(MeshBuilder, EveryShapeIsWellFormedAtEveryDetail) {
    EXPECT_TRUE(app::BuildMesh(Mesh::None).vertices.empty());
    for (app::MeshDetail detail :
         {app::MeshDetail::Fine, app::MeshDetail::Coarse, app::MeshDetail::Small,
          app::MeshDetail::Tiny})
        for (int s = 1; s < app::kMeshCount; ++s) {
            MeshData m = app::BuildMesh(static_cast<Mesh>(s), detail);
            SCOPED_TRACE(s * 10 + static_cast<int>(detail));
            ASSERT_FALSE(m.vertices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
            for (const auto& v : m.vertices) {
                EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
                EXPECT_GE(v.uv.x, -1e-5);
                EXPECT_LE(v.uv.x, 1 + 1e-5);
            }
        }
}

TEST(MeshBuilder, SizesFollowTheEngineUnits) {
    struct Case {
        Mesh shape;
        vec3 half;
    };
    const Case cases[] = {{Mesh::Cube, {0.5f, 0.5f, 0.5f}},   {Mesh::BevelCube, {0.5f, 0.5f, 0.5f}},
                          {Mesh::Sphere, {0.5f, 0.5f, 0.5f}}, {Mesh::Capsule, {0.5f, 1, 0.5f}},
                          {Mesh::Cylinder, {0.5f, 1, 0.5f}},  {Mesh::Cone, {0.5f, 0.5f, 0.5f}},
                          {Mesh::Plane, {0.5f, 0, 0.5f}},     {Mesh::Quad, {0.5f, 0.5f, 0}},
                          {Mesh::Wedge, {0.5f, 0.5f, 0.5f}},  {Mesh::Torus, {0.5f, 0.1f, 0.5f}}};
    for (const Case& c : cases) {
        vec3 h = app::BuildMesh(c.shape).halfExtents;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(h[k], c.half[k], 1e-3) << static_cast<int>(c.shape);
    }
}

TEST(MeshBuilder, SolidsAreClosedAndWoundOutward) {
    constexpr double kPi = 3.14159265358979;
    struct Case {
        Mesh shape;
        double volume;
        double tolerance;
    };
    const Case cases[] = {
        {Mesh::Cube, 1, 1e-5},
        {Mesh::BevelCube, 0.976, 0.01},  // the rounded edges shave a little off
        {Mesh::Sphere, kPi / 6, 0.02},
        {Mesh::Capsule, kPi * 0.25 * 1 + 4.0 / 3 * kPi * 0.125, 0.03},
        {Mesh::Cylinder, kPi * 0.25 * 2, 0.03},
        {Mesh::Cone, kPi * 0.25 / 3, 0.01},
        {Mesh::Wedge, 0.5, 1e-5},
        {Mesh::Torus, 2 * kPi * kPi * 0.4 * 0.01, 0.005},  // 12 sides shave 5 %
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(-SignedVolume(app::BuildMesh(c.shape)), c.volume, c.tolerance)
            << static_cast<int>(c.shape);
        // Coarse shapes are as closed and as outward, a little smaller, with a fraction of the
        // triangles of the curved ones.
        const MeshData coarse = app::BuildMesh(c.shape, app::MeshDetail::Coarse);
        EXPECT_NEAR(-SignedVolume(coarse), c.volume, c.volume * 0.15) << static_cast<int>(c.shape);
        EXPECT_LE(coarse.indices.size(), app::BuildMesh(c.shape).indices.size());
        // Small ones too (low culls back faces, so an inward face would vanish), with fewer
        // triangles still.
        const MeshData small = app::BuildMesh(c.shape, app::MeshDetail::Small);
        EXPECT_NEAR(-SignedVolume(small), c.volume, c.volume * 0.25) << static_cast<int>(c.shape);
        EXPECT_LE(small.indices.size(), coarse.indices.size()) << static_cast<int>(c.shape);
        const MeshData tiny = app::BuildMesh(c.shape, app::MeshDetail::Tiny);
        EXPECT_NEAR(-SignedVolume(tiny), c.volume, c.volume * 0.35) << static_cast<int>(c.shape);
        EXPECT_LE(tiny.indices.size(), small.indices.size()) << static_cast<int>(c.shape);
    }
    for (Mesh curved : {Mesh::Sphere, Mesh::Capsule, Mesh::Cylinder, Mesh::Cone})
        EXPECT_LT(app::BuildMesh(curved, app::MeshDetail::Tiny).indices.size(),
                  app::BuildMesh(curved, app::MeshDetail::Small).indices.size())
            << static_cast<int>(curved);
    for (Mesh curved : {Mesh::BevelCube, Mesh::Sphere, Mesh::Capsule, Mesh::Torus})
        EXPECT_LE(app::BuildMesh(curved, app::MeshDetail::Coarse).indices.size() * 3,
                  app::BuildMesh(curved).indices.size())
            << static_cast<int>(curved);
}

TEST(MeshBuilder, FlatShapesFaceTheirNormal) {
    for (Mesh s : {Mesh::Plane, Mesh::Quad}) {
        MeshData m = app::BuildMesh(s);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            vec3 n = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                m.vertices[m.indices[i + 2]].position - a.position);
            EXPECT_LT(glm::dot(n, a.normal), 0) << static_cast<int>(s);
        }
    }
}

}  // namespace

#endif
