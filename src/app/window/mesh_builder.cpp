/*
 * Generates the vertices and triangle indices of the engine's basic shapes in code. BuildMesh
 * picks a shape and its slice counts for a level of detail and calls a builder in the mesh
 * namespace. The round solids describe a profile that Lathe spins around Y, with Disc closing flat
 * ends, while the others lay out their own vertices. All triangles go through Triangle, which
 * settles the winding from an outward direction, so builders needn't care about corner order. Each
 * builder calls Finish last, because the extents are measured from the vertices already added.
 */
#include "app/window/mesh_builder.h"

#include <cmath>
#include <initializer_list>

namespace app {

using platform::vec2;
using platform::vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a triangle, flipping it when needed so that its front faces along `outward`: with
// the left-handed view and projection, front faces read counter-clockwise on screen, which is
// a negative cross product against the outward normal.
void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, vec3 outward) {
    vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1). For an outward side
    // of +Z the dot product is 1, so b and c are swapped; for -Z they stay. Only the sign counts,
    // so outward needn't have unit length.
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A quad of four vertex indices in ring order; its outward side is the mean vertex normal.
void Quad4(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // The sum serves as the mean, since only its direction matters. The corners must run around
    // the ring, because both triangles share the diagonal from a to c.
    vec3 n =
        m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal + m.vertices[d].normal;
    Triangle(m, a, b, c, n);
    Triangle(m, a, c, d, n);
}

// Returns the new vertex's index, for use in triangles.
uint32_t Add(MeshData& m, vec3 p, vec3 n, vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Takes the largest distance from the origin on each axis, not half the width, so the box is
// symmetric about the origin even if a mesh isn't. An empty mesh gives zero.
void Finish(MeshData& m) {
    vec3 h(0);
    for (const MeshVertex& v : m.vertices) h = glm::max(h, glm::abs(v.position));
    m.halfExtents = h;
}

// A lathe around Y: `profile` gives (radius, y) points from bottom to top and their 2D normals.
struct ProfilePoint {
    float r, y;
    // The normal's outward and upward parts; Lathe turns the outward part to each slice's
    // direction.
    float nr, ny;
    // The texture coordinate along the profile; the one around it comes from the slice.
    float v;
};

void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
    // Indices count from here, so a lathe can be appended to a mesh that already has vertices.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        // Runs to slices inclusive: the last column repeats the first one's position but has u =
        // 1. Sharing one column would squeeze the whole texture backwards into the last slice.
        for (int s = 0; s <= slices; ++s) {
            float a = 2 * kPi * s / slices;
            vec3 dir(std::sin(a), 0, std::cos(a));
            vec3 n = glm::normalize(dir * p.nr + vec3(0, p.ny, 0));
            Add(m, dir * p.r + vec3(0, p.y, 0), n, vec2(static_cast<float>(s) / slices, p.v));
        }
    }
    // A ring holds slices + 1 vertices because of the repeated column. With 8 slices a row is 9,
    // and ring 1 starts at base + 9.
    const uint32_t row = slices + 1;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < slices; ++s) {
            uint32_t a = base + static_cast<uint32_t>(i) * row + s;
            uint32_t b = a + 1, c = a + row + 1, d = a + row;
            // Degenerate rings (the tip of a cone, a pole) still give one good triangle.
            vec3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal +
                     m.vertices[d].normal;
            // Where a ring shrinks to a point, two corners of the quad coincide and one triangle
            // has no area. A closed lower ring drops the first triangle, a closed upper ring the
            // second. The small threshold is needed because a cosine at a pole comes out tiny in
            // floats, not exactly 0.
            if (profile[i].r > 1e-6f) Triangle(m, a, b, c, n);
            if (profile[i + 1].r > 1e-6f) Triangle(m, a, c, d, n);
        }
    }
}

// A fan around its own centre vertex. The rim vertices aren't shared with the side wall, since
// they need the flat normal (0, ny, 0); sharing would smear the shading over the edge. Pass ny as
// 1 for a top and -1 for a bottom.
void Disc(MeshData& m, float radius, float y, float ny, int slices) {
    uint32_t centre = Add(m, vec3(0, y, 0), vec3(0, ny, 0), vec2(0.5f));
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= slices; ++s) {
        float a = 2 * kPi * s / slices;
        Add(m, vec3(std::sin(a) * radius, y, std::cos(a) * radius), vec3(0, ny, 0),
            vec2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)));
    }
    for (int s = 0; s < slices; ++s) Triangle(m, centre, first + s, first + s + 1, vec3(0, ny, 0));
}

}  // namespace

namespace mesh {

MeshData Box(float bevel, int bevelSegments) {
    // Each face is a grid whose lines crowd into the bevel; a grid point is pushed onto the
    // rounded box (the inner box grown by the bevel radius), so the flat middle stays flat.
    MeshData m;
    const float h = 0.5f, inner = h - bevel;
    std::vector<float> ticks;
    // With no bevel two grid lines are left, so each face is a single quad with 4 vertices.
    if (bevel <= 0 || bevelSegments <= 0) {
        ticks = {-h, h};
    } else {
        // Lines sit only inside the two bevel strips. A bevel of 0.1 with one segment gives -0.5,
        // -0.4, 0.4, 0.5, which is 16 vertices and 9 quads a face, the middle quad spanning the
        // flat part.
        for (int i = 0; i <= bevelSegments; ++i) ticks.push_back(-h + bevel * i / bevelSegments);
        for (int i = 0; i <= bevelSegments; ++i) ticks.push_back(inner + bevel * i / bevelSegments);
    }
    const int n = static_cast<int>(ticks.size());
    // Outward normal and "up" of each face as seen from outside; right = cross(normal, up) in
    // the left-handed world.
    const vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                              {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
                              {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const auto& f : faces) {
        const vec3 normal = f[0], up = f[1], right = glm::cross(normal, up);
        // Faces don't share vertices, so each has its own texture square and, without a bevel,
        // hard edges. With a bevel, neighbouring faces compute the same positions and normals
        // along their common edge, and the shading runs on smoothly.
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                vec3 p = normal * h + right * ticks[i] + up * ticks[j];
                vec3 nrm = normal;
                if (bevel > 0) {
                    // The nearest point of the inner box is the centre of the rounding. With a
                    // bevel of 0.1 the corner (0.5, 0.5, 0.5) has its centre at 0.4 on each axis
                    // and moves in to about 0.458; a point in the flat middle differs only along
                    // the face normal and stays put.
                    vec3 c = glm::clamp(p, vec3(-inner), vec3(inner));
                    vec3 d = p - c;
                    nrm = glm::length(d) > 1e-6f ? glm::normalize(d) : normal;
                    p = c + nrm * bevel;
                }
                // Texture coordinates come from the grid lines, not from the pushed position, so
                // they still reach 0 and 1 at the rounded edges.
                Add(m, p, nrm, vec2((ticks[i] + h) / (2 * h), (ticks[j] + h) / (2 * h)));
            }
        }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                uint32_t a = base + j * n + i;
                Quad4(m, a, a + 1, a + n + 1, a + n);
            }
    }
    Finish(m);
    return m;
}

// The profile is a half circle of radius 0.5 from the bottom pole to the top. With 4 stacks the
// angles are -90, -45, 0, 45 and 90 degrees, so 5 rings. Slices and stacks are divisors and must
// be at least 1.
MeshData Sphere(int slices, int stacks) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        float t = -kPi / 2 + kPi * i / stacks;
        profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t),
                           static_cast<float>(i) / stacks});
    }
    MeshData m;
    Lathe(m, profile, slices);
    Finish(m);
    return m;
}

MeshData Capsule(float radius, float height, int slices, int capStacks) {
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. The height must be
    // at least twice the radius, or the caps would cross.
    const float half = height / 2 - radius;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capStacks; ++i) {
        float t = -kPi / 2 + (kPi / 2) * i / capStacks;
        float y = -half + radius * std::sin(t);
        profile.push_back({radius * std::cos(t), y, std::cos(t), std::sin(t), 0});
    }
    // Starts again at angle 0, so there is one widest ring at -half and another at +half; the
    // strip Lathe builds between them is the straight wall.
    for (int i = 0; i <= capStacks; ++i) {
        float t = (kPi / 2) * i / capStacks;
        float y = half + radius * std::sin(t);
        profile.push_back({radius * std::cos(t), y, std::cos(t), std::sin(t), 0});
    }
    // Spreads v evenly over the height, not over the rings: with height 2, y = -0.5 gets 0.25 and
    // the caps aren't stretched over the whole texture.
    for (ProfilePoint& p : profile) p.v = (p.y + height / 2) / height;
    MeshData m;
    Lathe(m, profile, slices);
    Finish(m);
    return m;
}

MeshData Cylinder(float radius, float height, int slices) {
    MeshData m;
    Lathe(m, {{radius, -height / 2, 1, 0, 0}, {radius, height / 2, 1, 0, 1}}, slices);
    Disc(m, radius, height / 2, 1, slices);
    Disc(m, radius, -height / 2, -1, slices);
    Finish(m);
    return m;
}

MeshData Cone(float radius, float height, int slices) {
    MeshData m;
    float len = std::sqrt(radius * radius + height * height);
    // The side's normal is perpendicular to its slope. Radius 0.5 and height 1 give a length of
    // about 1.118, so the normal is about 0.894 outward and 0.447 up.
    float nr = height / len, ny = radius / len;
    Lathe(m, {{radius, -height / 2, nr, ny, 0}, {0, height / 2, nr, ny, 1}}, slices);
    Disc(m, radius, -height / 2, -1, slices);
    Finish(m);
    return m;
}

// A flat square in the XZ plane facing +Y. Four cells a side make 25 vertices and 16 quads; cells
// must be at least 1, as it divides.
MeshData Grid(float size, int cells) {
    MeshData m;
    const int n = cells + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            Add(m, vec3((u - 0.5f) * size, 0, (v - 0.5f) * size), vec3(0, 1, 0), vec2(u, v));
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            uint32_t a = j * n + i;
            Quad4(m, a, a + 1, a + n + 1, a + n);
        }
    Finish(m);
    return m;
}

MeshData Wedge() {
    // Full bottom and back (z = +0.5) faces; the slope runs from the back's top edge down to
    // the front bottom edge.
    MeshData m;
    const float h = 0.5f;
    // Builds one flat face as a fan from its first corner, so the corners must form a convex ring,
    // with a texture coordinate for each. Each face adds its own vertices, which keeps the edges
    // sharp.
    auto face = [&m](std::initializer_list<vec3> corners, std::initializer_list<vec2> uvs, vec3 n) {
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        auto uv = uvs.begin();
        for (vec3 c : corners) Add(m, c, n, *uv++);
        for (uint32_t k = 1; k + 1 < corners.size(); ++k)
            Triangle(m, base, base + k, base + k + 1, n);
    };
    face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
         vec3(0, -1, 0));
    face({{h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         vec3(0, 0, 1));
    // The slope rises equally in y and z, so its normal points up and to the front in equal parts.
    face({{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
         glm::normalize(vec3(0, 1, -1)));
    face({{h, -h, -h}, {h, -h, h}, {h, h, h}}, {{0, 0}, {1, 0}, {1, 1}}, vec3(1, 0, 0));
    face({{-h, -h, h}, {-h, -h, -h}, {-h, h, h}}, {{0, 0}, {1, 0}, {0, 1}}, vec3(-1, 0, 0));
    Finish(m);
    return m;
}

MeshData Torus(float ringRadius, float tubeRadius, int slices, int sides) {
    MeshData m;
    for (int s = 0; s <= slices; ++s) {
        float a = 2 * kPi * s / slices;
        vec3 dir(std::sin(a), 0, std::cos(a));
        // Both loops run one step past the last segment, repeating the seam around the ring and
        // the one around the tube for the texture.
        for (int k = 0; k <= sides; ++k) {
            float b = 2 * kPi * k / sides;
            // At b = 0 the normal points away from the ring's axis, at 90 degrees straight up. The
            // same vector scaled by tubeRadius places the vertex on the tube.
            vec3 n = dir * std::cos(b) + vec3(0, std::sin(b), 0);
            Add(m, dir * ringRadius + n * tubeRadius, n,
                vec2(static_cast<float>(s) / slices, static_cast<float>(k) / sides));
        }
    }
    const uint32_t row = sides + 1;
    for (int s = 0; s < slices; ++s)
        for (int k = 0; k < sides; ++k) {
            uint32_t a = s * row + k;
            Quad4(m, a, a + row, a + row + 1, a + 1);
        }
    Finish(m);
    return m;
}

MeshData Quad() {
    MeshData m;
    const vec3 n(0, 0, -1);
    Add(m, vec3(-0.5f, -0.5f, 0), n, vec2(0, 0));
    Add(m, vec3(0.5f, -0.5f, 0), n, vec2(1, 0));
    Add(m, vec3(0.5f, 0.5f, 0), n, vec2(1, 1));
    Add(m, vec3(-0.5f, 0.5f, 0), n, vec2(0, 1));
    Quad4(m, 0, 1, 2, 3);
    Finish(m);
    return m;
}

}  // namespace mesh

MeshData BuildMesh(Mesh m, MeshDetail detail) {
    // Slices around the curved shapes: the fine count, half of it, or Small's and Tiny's few.
    const bool fine = detail == MeshDetail::Fine;
    // Tiny implies small, so the tests on small below cover both levels, and the helper must ask
    // for tiny first.
    const bool tiny = detail == MeshDetail::Tiny, small = tiny || detail == MeshDetail::Small;
    auto n = [fine, small, tiny](int count, int few, int fewest) {
        return tiny ? fewest : small ? few : fine ? count : count / 2;
    };
    switch (m) {
        case Mesh::Cube:
            return mesh::Box(0, 0);
        case Mesh::BevelCube:
            // At the low levels the bevel is dropped for a plain box of the same outer size.
            // Otherwise three segments give 64 vertices a face and one segment gives 16.
            return small ? mesh::Box(0, 0) : mesh::Box(platform::kBevelRadius, fine ? 3 : 1);
        case Mesh::Sphere:
            return mesh::Sphere(n(24, 8, 6), n(16, 6, 4));
        case Mesh::Capsule:
            return mesh::Capsule(0.5f, 2, n(24, 8, 6), n(6, 2, 2));
        case Mesh::Cylinder:
            return mesh::Cylinder(0.5f, 2, n(24, 8, 6));
        case Mesh::Cone:
            return mesh::Cone(0.5f, 1, n(24, 8, 6));
        case Mesh::Plane:
            return mesh::Grid(1, small ? 1 : 4);
        case Mesh::Quad:
            return mesh::Quad();
        case Mesh::Wedge:
            return mesh::Wedge();
        case Mesh::Torus:
            // A thinner tube than six sides would lose a third of its body.
            return mesh::Torus(0.4f, 0.1f, n(32, 12, 12), fine ? 12 : small ? 6 : 8);
        case Mesh::None:
        case Mesh::Count:
            break;
    }
    return {};
}

// The radii repeat the sizes BuildMesh passes to the builders, so a change there must be made here
// too. Shapes with no rounding give 0.
float RoundingRadius(Mesh m) {
    switch (m) {
        case Mesh::Sphere:
        case Mesh::Capsule:
        case Mesh::Cylinder:
        case Mesh::Cone:
            return 0.5f;
        case Mesh::Torus:
            return 0.4f;  // the ring; its tube is rounder still
        case Mesh::BevelCube:
        case Mesh::Plane:
            return platform::MeshLocalRadius(m);
        case Mesh::Cube:
        case Mesh::Quad:
        case Mesh::Wedge:
        case Mesh::None:
        case Mesh::Count:
            break;
    }
    return 0;
}

}  // namespace app
