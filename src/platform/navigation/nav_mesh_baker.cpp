/*
 * Turns a scene's static box colliders into triangles and bakes them with Recast into a Detour
 * navmesh of one tile. Bake goes from triangles to voxels, regions, contours, polygons and a
 * detail mesh, and each stage reads what an earlier one built, so their order is fixed. The
 * navmesh is put into the result only at the very end; a bake that stops early returns without
 * one, which callers must check for.
 */
#include "platform/navigation/nav_mesh_baker.h"

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// Forwards Recast's own warnings and errors to the engine log; progress lines are dropped.
class BakeContext : public rcContext {
public:
    // True switches Recast's logging on; without it doLog would not be called.
    BakeContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        std::string_view text(msg, static_cast<size_t>(len));
        if (category == RC_LOG_ERROR)
            Log::Error("navmesh bake: {}", text);
        else
            Log::Warning("navmesh bake: {}", text);
    }
};

// Recast objects must go back through their own free functions. These deleters let unique_ptr do
// that on every early return of Bake.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A polygon takes 2 * nvp entries, its corners first and then its neighbour data; unused corner
// slots hold RC_MESH_NULL_IDX. With nvp 6, polygon 2 starts at entry 24, and a triangle there
// gives 3.
int PolyCornerCount(const rcPolyMesh& mesh, int poly) {
    const unsigned short* p = &mesh.polys[poly * mesh.nvp * 2];
    int n = 0;
    while (n < mesh.nvp && p[n] != RC_MESH_NULL_IDX) ++n;
    return n;
}

// Polygon flag every walkable polygon carries; Detour's default filter needs a non-zero flag.
constexpr unsigned short kWalkFlag = 1;

}  // namespace

// The navmesh comes from Detour's allocator, so a plain delete would not match it.
void NavMeshDeleter::operator()(dtNavMesh* navMesh) const {
    dtFreeNavMesh(navMesh);
}

void NavGeometry::AddBox(const mat4& m, vec3 center, vec3 size) {
    vec3 h = size * 0.5f;
    // Indices are offset by the corners already stored, so boxes share the arrays: two earlier
    // boxes hold 48 floats, which makes base 16.
    int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: corner 5 is 101 in binary, so it lies at +x, -y, +z.
        vec3 local = center + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vec3 w = vec3(m * vec4(local, 1));
        vertices.insert(vertices.end(), {w.x, w.y, w.z});
    }
    // Each face as four corner indices (bit 0 = +x, bit 1 = +y, bit 2 = +z) and its local axis.
    struct Face {
        int a, b, c, d;
        vec3 axis;
    };
    // Corners go round the edge of each face, so a-b-c and a-c-d cover it without overlap.
    static constexpr Face kFaces[6] = {
        {0, 2, 6, 4, {-1, 0, 0}}, {1, 3, 7, 5, {1, 0, 0}},  {0, 1, 5, 4, {0, -1, 0}},
        {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 5, 7, 6, {0, 0, 1}},
    };
    const glm::mat3 linear(m);
    auto vertex = [&](int i) {
        size_t k = static_cast<size_t>(base + i) * 3;
        return vec3(vertices[k], vertices[k + 1], vertices[k + 2]);
    };
    for (const Face& f : kFaces) {
        // The outward direction of a face maps through the linear part; comparing the
        // triangle's normal with it fixes the winding under mirroring scales.
        vec3 outward = linear * f.axis;
        vec3 n = glm::cross(vertex(f.b) - vertex(f.a), vertex(f.c) - vertex(f.a));
        // Recast takes a triangle as walkable only if its normal points up enough. For an unscaled
        // box the top face 2, 3, 7 has a normal along -y, so it is flipped to 2, 6, 7, 3.
        bool flip = glm::dot(n, outward) < 0;
        int q[4] = {f.a, f.b, f.c, f.d};
        // Swapping b and d reverses the winding and keeps the a-c diagonal.
        if (flip) std::swap(q[1], q[3]);
        triangles.insert(triangles.end(), {base + q[0], base + q[1], base + q[2]});
        triangles.insert(triangles.end(), {base + q[0], base + q[2], base + q[3]});
    }
    ++boxCount;
}

NavGeometry NavMeshBaker::CollectStaticGeometry(Scene& scene) {
    NavGeometry geometry;
    for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>()) {
        // Triggers do not block movement and a box with a rigidbody may move, so neither belongs
        // in a fixed mesh.
        if (!box->enabled() || box->isTrigger() || box->attachedRigidbody()) continue;
        geometry.AddBox(box->transform().localToWorldMatrix(), box->center, box->size);
    }
    return geometry;
}

NavBakeResult NavMeshBaker::Bake(const NavGeometry& geometry, const NavBakeSettings& s) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    NavBakeResult result;
    if (geometry.empty()) return result;

    BakeContext ctx;
    const float* verts = geometry.vertices.data();
    const int nverts = static_cast<int>(geometry.vertices.size() / 3);
    const int* tris = geometry.triangles.data();
    const int ntris = geometry.triangleCount();

    rcConfig cfg{};
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // The fallbacks also keep the divisions by cell size below from dividing by zero.
    cfg.cs = s.cellSize > 0 ? s.cellSize : 0.15f;
    cfg.ch = s.cellHeight > 0 ? s.cellHeight : 0.1f;
    const float side = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // With a limit of 2000 cells, 600 m at 0.15 would need 4000, so the cell size becomes 0.3.
    // This comes before the conversions to cells below, which use the final size.
    if (s.maxCellsPerSide > 0 && side / cfg.cs > static_cast<float>(s.maxCellsPerSide)) {
        float coarse = side / static_cast<float>(s.maxCellsPerSide);
        Log::Warning("navmesh bake: {:.0f} m of geometry; cell size raised from {} to {:.3f}", side,
                     cfg.cs, coarse);
        cfg.cs = coarse;
    }
    // Align the voxel grid to world multiples of the cell size. Recast rounds a surface up
    // to the next cell boundary above it; with the grid starting a hair above a boundary,
    // surfaces on a boundary (y = 0, 0.5, 2 ...) keep their exact height instead of gaining
    // a cell. The extra cell below keeps the lowest geometry inside the grid.
    cfg.bmin[0] = std::floor(cfg.bmin[0] / cfg.cs) * cfg.cs;
    cfg.bmin[2] = std::floor(cfg.bmin[2] / cfg.cs) * cfg.cs;
    // With a lowest y of 0 and ch 0.1 the grid starts at -0.0999; the surface at 0 is then 0.999
    // cells up and rounds to 1.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / cfg.ch) - 1) * cfg.ch + cfg.ch * 0.001f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.f, 89.f);
    // Height and radius round up and climb rounds down, so voxels never grant more room than the
    // agent has. At ch 0.1, a height of 1.85 takes 19 cells and a climb of 0.45 takes 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    const float minCells = s.minRegionSize / cfg.cs, mergeCells = s.mergeRegionSize / cfg.cs;
    // Recast wants areas in cells, while the settings give side lengths: a side of 3 at cell size
    // 0.5 is 6 cells, so the area is 36.
    cfg.minRegionArea = static_cast<int>(minCells * minCells);
    cfg.mergeRegionArea = static_cast<int>(mergeCells * mergeCells);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        Log::Error("navmesh bake: cannot create a {} x {} heightfield", cfg.width, cfg.height);
        return result;
    }
    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterized, so they act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        return result;
    }
    // This filter can make low steps walkable again, so it runs before the two that remove ledges
    // and spots with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        return result;
    }
    // The compact heightfield holds what the later stages need, so the voxels are released early
    // to keep peak memory down.
    solid.reset();
    // Erosion comes first so that the regions cover only places where the agent's centre fits, and
    // the regions are grown from the distance field. The border size is 0 because there is no
    // neighbouring tile.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return result;
    }
    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return result;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return result;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return result;
    }
    // Stops here without an error, since Detour refuses an empty mesh and the message below would
    // then mislead.
    if (pmesh->npolys == 0) return result;
    // Recast lifts every detail vertex by one cell height; Detour keeps the polygon's own
    // corners from the polygon mesh (unlifted) and only the detail mesh's inner samples, so
    // those samples are lowered back onto the surface.
    for (int i = 0; i < dmesh->nmeshes; ++i) {
        // Four numbers per polygon: first vertex, vertex count, first triangle, triangle count.
        const unsigned int* sub = &dmesh->meshes[i * 4];
        const unsigned int corners = static_cast<unsigned int>(PolyCornerCount(*pmesh, i));
        // The polygon's corners come first and are skipped: with 4 corners and 7 vertices from 20
        // on, vertices 24 to 26 are lowered.
        for (unsigned int v = sub[0] + corners; v < sub[0] + sub[1]; ++v)
            dmesh->verts[v * 3 + 1] -= cfg.ch;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The parameters only point into pmesh and dmesh, so both must live until dtCreateNavMeshData
    // has copied them into the tile.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // Polygon vertices are stored in cells from this corner, so it must be the mesh's own.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Error("navmesh bake: the polygon mesh does not fit a navmesh tile ({} polygons)",
                   pmesh->npolys);
        return result;
    }
    NavMeshPtr nav(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the navmesh owns the tile data once init succeeds. After a failure
    // the data is still ours and is freed here.
    if (!nav || dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Log::Error("navmesh bake: the navmesh rejected its tile");
        return result;
    }
    result.navMesh = std::move(nav);
    result.polygonCount = pmesh->npolys;
    result.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return result;
}

}  // namespace platform
