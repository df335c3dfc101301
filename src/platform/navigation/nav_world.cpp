#include "platform/navigation/nav_world.h"

#include "platform/files/files.h"
#include "platform/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene.h"
#include "platform/transform.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

// The agent radius the crowd is set up for: its neighbour grid has cells of three times this,
// about the span a neighbour query covers, so that a packed wave fills each cell with few
// agents. Larger agents still work, at some cost.
constexpr float kMaxAgentRadius = 0.6f;
// Search nodes of the world's own query (placement, destinations, moving a path's end).
constexpr int kQueryNodes = 2048;
// How far from an object's feet (or a destination) a navmesh point is looked for.
constexpr vec3 kPlacementExtents{2.f, 4.f, 2.f};
// A destination that drifts further than this from where its path was planned is planned
// anew; smaller moves slide the end of the current path along the surface.
constexpr float kReplanDrift = 3.f;
// A slid path end that misses the requested point by more than this (a wall in between) is
// replaced by a full plan.
constexpr float kAdjustTolerance = 0.05f;
// Seconds between new attempts for a destination no path was found to.
constexpr float kRetryInterval = 0.5f;
// Arrival slack beyond the stopping distance, and how much further the destination must move
// before a resting agent walks again (no start-stop jitter around the threshold).
constexpr float kArriveSlack = 0.02f;
constexpr float kResumeSlack = 0.25f;
// Smallest share of the crowd's own end-of-path slowdown that is compensated.
constexpr float kMinCrowdSlowdown = 0.05f;
// From this many agents the crowd is steered every other frame, over the time of both, and from
// the second number every third: a packed wave is its heaviest load, and its agents carry on
// along their velocities in between.
constexpr int kHalfRateAgents = 32;
constexpr int kThirdRateAgents = 64;

int FramesPerSteer(int agents) {
    return agents >= kThirdRateAgents ? 3 : agents >= kHalfRateAgents ? 2 : 1;
}
// Below this speed (m/s) an agent is not turned toward its movement.
constexpr float kTurnMinSpeed = 0.1f;

const float* F(const vec3& v) {
    return &v.x;
}
vec3 V(const float* f) {
    return vec3(f[0], f[1], f[2]);
}

float Distance2D(vec3 a, vec3 b) {
    return glm::length(vec2(a.x - b.x, a.z - b.z));
}

bool InFlight(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Avoidance quality levels (the crowd's parameter slots).
constexpr unsigned char kAvoidOpen = 0;
constexpr unsigned char kAvoidPacked = 1;
// Neighbours from which an agent counts as packed in.
constexpr int kPackedNeighbours = 3;
// Neighbours and walls are looked for within this many agent radii.
constexpr float kQueryRadii = 4;

void ConfigureAvoidance(dtCrowd& crowd) {
    // In the open: two rings of five directions and one refinement, eleven samples. The crowd's
    // default (seven directions refined five times, 75 samples) costs several times as much for
    // little visible gain in an open arena.
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd.setObstacleAvoidanceParams(kAvoidOpen, &p);
    // Packed in a wave around its target, an agent has little room to choose from: one ring,
    // six samples.
    p.adaptiveRings = 1;
    crowd.setObstacleAvoidanceParams(kAvoidPacked, &p);
}

std::atomic<uint64_t> g_libraryAllocations{0};

// Bakes of this process, most recently used first. The key is the whole input of a bake (the
// triangles and the settings), compared exactly: a level's boxes are a few kilobytes.
struct CachedBake {
    NavBakeSettings settings;
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::shared_ptr<dtNavMesh> navMesh;
    int polygonCount = 0;
};
constexpr size_t kCachedBakes = 4;
NavWorld::BakeCounts g_bakeCounts;

std::vector<CachedBake>& BakeCache() {
    static std::vector<CachedBake> cache;
    return cache;
}

const CachedBake* FindBake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    std::vector<CachedBake>& cache = BakeCache();
    auto it = std::find_if(cache.begin(), cache.end(), [&](const CachedBake& c) {
        return c.settings == settings && c.vertices == geometry.vertices &&
               c.triangles == geometry.triangles;
    });
    if (it == cache.end()) return nullptr;
    std::rotate(cache.begin(), it, it + 1);
    return &cache.front();
}

void KeepBake(NavGeometry&& geometry, const NavBakeSettings& settings,
              std::shared_ptr<dtNavMesh> navMesh, int polygonCount) {
    std::vector<CachedBake>& cache = BakeCache();
    if (cache.size() >= kCachedBakes) cache.pop_back();
    cache.insert(cache.begin(),
                 CachedBake{settings, std::move(geometry.vertices), std::move(geometry.triangles),
                            std::move(navMesh), polygonCount});
}

// ---- the bake kept in the data folder ----
//
// One file per scene, "navmesh-<scene>.bin": a header, then Detour's tile data as the bake made
// it. The header names the input the tile was baked from (a hash of the settings and the
// triangles), so a file of other geometry or settings is stale, and a checksum of the tile, so a
// damaged file is told from a good one; either is baked anew and the file replaced (written
// whole or not at all, so a crash mid-write leaves the old file).

constexpr char kKeptMagic[8] = {'L', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kKeptFormat = 1;
// A level's navmesh is some tens of kilobytes; a file far larger than this is not ours.
constexpr size_t kKeptMaxBytes = 64u << 20;

struct KeptHeader {
    char magic[8];
    uint32_t format;
    uint32_t detourVersion;
    uint64_t key;
    uint64_t checksum;
    uint32_t polygonCount;
    uint32_t dataSize;
};

/// 64-bit FNV-1a.
class Hash {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

uint64_t BakeKey(const NavGeometry& g, const NavBakeSettings& s) {
    Hash h;
    for (float f :
         {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope,
          s.minRegionSize, s.mergeRegionSize, s.maxEdgeLength, s.maxSimplificationError})
        h.Add(f);
    h.Add(s.maxCellsPerSide);
    h.Add(g.vertices.size());
    h.Add(g.vertices.data(), g.vertices.size() * sizeof(float));
    h.Add(g.triangles.size());
    h.Add(g.triangles.data(), g.triangles.size() * sizeof(int));
    return h.value();
}

uint64_t Checksum(const void* data, size_t size) {
    Hash h;
    h.Add(data, size);
    return h.value();
}

std::optional<Files::Path> KeptPath(const std::string& sceneName) {
    const Files::Path folder = Files::DataFolder();
    if (folder.empty()) return std::nullopt;
    std::string name = "navmesh-";
    for (char c : sceneName)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    return Files::JoinInside(folder, name + ".bin");
}

struct KeptBake {
    std::shared_ptr<dtNavMesh> navMesh;
    int polygonCount = 0;
};

std::shared_ptr<dtNavMesh> AdoptTile(const char* bytes, size_t size) {
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, bytes, size);
    NavMeshPtr nav(dtAllocNavMesh());
    if (!nav || dtStatusFailed(nav->init(data, static_cast<int>(size), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return std::shared_ptr<dtNavMesh>(std::move(nav));
}

/// The bake kept at `path` for `key`; none when there is no file, or when it is stale or
/// damaged (logged: the caller bakes anew and replaces it).
std::optional<KeptBake> LoadKeptBake(const Files::Path& path, uint64_t key) {
    if (!Files::Exists(path)) return std::nullopt;
    FileText read = Files::Read(path, kKeptMaxBytes);
    if (!read.text) {
        Log::Warning("navmesh: cannot read the kept bake '{}' ({}); baking anew", path.string(),
                     read.error);
        return std::nullopt;
    }
    const std::string& bytes = *read.text;
    auto damaged = [&](const char* why) {
        Log::Warning("navmesh: the kept bake '{}' is damaged ({}); baking anew", path.string(),
                     why);
        return std::nullopt;
    };
    KeptHeader h{};
    if (bytes.size() < sizeof h) return damaged("shorter than its header");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kKeptMagic, sizeof h.magic) != 0) return damaged("not a navmesh");
    if (h.format != kKeptFormat || h.detourVersion != DT_NAVMESH_VERSION) {
        Log::Info("navmesh: the kept bake '{}' is of another format; baking anew", path.string());
        return std::nullopt;
    }
    if (h.key != key) {
        Log::Info("navmesh: the kept bake '{}' is of other geometry or settings; baking anew",
                  path.string());
        return std::nullopt;
    }
    if (h.dataSize == 0 || bytes.size() - sizeof h != h.dataSize)
        return damaged("its size does not match");
    const char* tile = bytes.data() + sizeof h;
    if (Checksum(tile, h.dataSize) != h.checksum) return damaged("its checksum does not match");
    std::shared_ptr<dtNavMesh> nav = AdoptTile(tile, h.dataSize);
    if (!nav) return damaged("Detour refuses its tile");
    return KeptBake{std::move(nav), static_cast<int>(h.polygonCount)};
}

void KeepBakeInFile(const Files::Path& path, uint64_t key, const dtNavMesh& nav, int polygonCount) {
    const dtMeshTile* tile = nav.getTile(0);
    if (!tile || !tile->data || tile->dataSize <= 0) return;
    KeptHeader h{};
    std::memcpy(h.magic, kKeptMagic, sizeof h.magic);
    h.format = kKeptFormat;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.key = key;
    h.checksum = Checksum(tile->data, static_cast<size_t>(tile->dataSize));
    h.polygonCount = static_cast<uint32_t>(polygonCount);
    h.dataSize = static_cast<uint32_t>(tile->dataSize);
    std::string bytes(sizeof h + h.dataSize, '\0');
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + sizeof h, tile->data, h.dataSize);
    if (FileStatus s = Files::WriteAtomic(path, bytes); !s)
        Log::Warning("navmesh: cannot keep the bake in '{}': {}", path.string(), s.error);
}

void* CountedDetourAlloc(size_t size, dtAllocHint) {
    g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* CountedRecastAlloc(size_t size, rcAllocHint) {
    g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void LibraryFree(void* p) {
    std::free(p);
}

}  // namespace

NavWorld::NavWorld() {
    // Same malloc/free underneath, so blocks allocated before this point free correctly.
    dtAllocSetCustom(CountedDetourAlloc, LibraryFree);
    rcAllocSetCustom(CountedRecastAlloc, LibraryFree);
}

NavWorld::~NavWorld() {
    Clear();
}

NavWorld::BakeCounts NavWorld::bakeCounts() {
    return g_bakeCounts;
}

void NavWorld::ForgetProcessBakes() {
    BakeCache().clear();
}

uint64_t NavWorld::libraryAllocations() {
    return g_libraryAllocations.load(std::memory_order_relaxed);
}

void NavWorld::Clear() {
    for (Slot& slot : slots_) {
        if (NavAgent* agent = slot.agent.get()) {
            agent->world_ = nullptr;
            agent->crowdIndex_ = -1;
        }
        slot = Slot{};
    }
    activeAgents_ = 0;
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
    navMesh_.reset();
    polygonCount_ = 0;
    stats_ = {};
    lastSnap_ = {};
    clock_ = 0;
    unsteered_ = 0;
    coasted_ = 0;
}

void NavWorld::OnSceneUnloaded() {
    Clear();
}

void NavWorld::OnSceneBuilt(Scene& scene) {
    Clear();
    NavGeometry geometry = NavMeshBaker::CollectStaticGeometry(scene);
    if (geometry.empty()) {
        Log::Info("navmesh: scene '{}' has no static geometry; no navmesh", scene.name());
        return;
    }
    const int boxCount = geometry.boxCount;
    if (const CachedBake* cached = FindBake(geometry, settings_)) {
        navMesh_ = cached->navMesh;
        polygonCount_ = cached->polygonCount;
        ++g_bakeCounts.reused;
        Log::Info(
            "navmesh: scene '{}' reuses the bake of the same geometry: {} polygons from {} "
            "boxes",
            scene.name(), polygonCount_, boxCount);
    } else {
        // The first load of a process: the data folder may keep the bake of an earlier one.
        const std::optional<Files::Path> keptPath = KeptPath(scene.name());
        const uint64_t key = keptPath ? BakeKey(geometry, settings_) : 0;
        std::optional<KeptBake> kept = keptPath ? LoadKeptBake(*keptPath, key) : std::nullopt;
        if (kept) {
            navMesh_ = std::move(kept->navMesh);
            polygonCount_ = kept->polygonCount;
            ++g_bakeCounts.loaded;
            Log::Info("navmesh: scene '{}' loads its kept bake: {} polygons from {} boxes",
                      scene.name(), polygonCount_, boxCount);
        } else {
            NavBakeResult baked = NavMeshBaker::Bake(geometry, settings_);
            if (!baked.navMesh) {
                Log::Warning(
                    "navmesh: nothing walkable in the {} static boxes of scene '{}'; no navmesh",
                    boxCount, scene.name());
                return;
            }
            navMesh_ = std::shared_ptr<dtNavMesh>(std::move(baked.navMesh));
            polygonCount_ = baked.polygonCount;
            ++g_bakeCounts.baked;
            Log::Info("navmesh: scene '{}' baked in {:.1f} ms: {} polygons from {} boxes",
                      scene.name(), baked.milliseconds, polygonCount_, boxCount);
            if (keptPath) KeepBakeInFile(*keptPath, key, *navMesh_, polygonCount_);
        }
        KeepBake(std::move(geometry), settings_, navMesh_, polygonCount_);
    }
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || dtStatusFailed(query_->init(navMesh_.get(), kQueryNodes)) || !crowd_ ||
        !crowd_->init(kMaxAgents, kMaxAgentRadius, navMesh_.get())) {
        Log::Error("navmesh: cannot set up the crowd for scene '{}'", scene.name());
        Clear();
        return;
    }
    ConfigureAvoidance(*crowd_);
}

std::optional<vec3> NavWorld::SamplePosition(vec3 point, float maxDistance) const {
    vec3 nearest;
    uint32_t ref = 0;
    if (!FindNearest(point, vec3(std::max(maxDistance, 0.f)), nearest, ref)) return std::nullopt;
    return nearest;
}

bool NavWorld::FindNearest(vec3 point, vec3 halfExtents, vec3& nearest, uint32_t& ref) const {
    if (!query_) return false;
    dtPolyRef found = 0;
    float out[3];
    if (dtStatusFailed(
            query_->findNearestPoly(F(point), F(halfExtents), crowd_->getFilter(0), &found, out)) ||
        !found) {
        return false;
    }
    nearest = V(out);
    ref = found;
    return true;
}

// ---- agents joining and leaving ----

bool NavWorld::AddAgent(NavAgent& agent) {
    if (agent.world_) return true;
    auto offMesh = [&](const char* why) {
        if (!agent.warnedOffMesh_)
            Log::Warning("NavAgent '{}': {}; the agent stays put", agent.name(), why);
        agent.warnedOffMesh_ = true;
        return false;
    };
    if (!crowd_) return offMesh("the scene has no navmesh");
    Transform& t = agent.transform();
    vec3 feet = t.position() - vec3(0, agent.baseOffset, 0);
    vec3 nearest;
    uint32_t ref = 0;
    if (!FindNearest(feet, kPlacementExtents, nearest, ref)) return offMesh("no navmesh nearby");

    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.f);
    params.maxSpeed = std::max(agent.speed, 0.f);
    params.collisionQueryRange = params.radius * kQueryRadii;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    int index = crowd_->addAgent(F(nearest), &params);
    if (index < 0) {
        Log::Warning("NavAgent '{}': the crowd is full ({} agents); the agent stays put",
                     agent.name(), kMaxAgents);
        return false;
    }
    Slot& slot = slots_[static_cast<size_t>(index)];
    slot = Slot{};
    slot.agent = Ref<NavAgent>(&agent);
    agent.world_ = this;
    agent.crowdIndex_ = index;
    agent.warnedOffMesh_ = false;
    ++activeAgents_;
    t.SetPosition(nearest + vec3(0, agent.baseOffset, 0));
    return true;
}

void NavWorld::RemoveAgent(NavAgent& agent) {
    if (agent.world_ != this || agent.crowdIndex_ < 0) return;
    int index = agent.crowdIndex_;
    if (crowd_) crowd_->removeAgent(index);
    slots_[static_cast<size_t>(index)] = Slot{};
    agent.world_ = nullptr;
    agent.crowdIndex_ = -1;
    --activeAgents_;
}

// ---- destinations ----

bool NavWorld::SetDestination(NavAgent& agent, vec3 target) {
    Slot& slot = slots_[static_cast<size_t>(agent.crowdIndex_)];
    // A crowd chasing one character asks for the same point many times a frame.
    if (!lastSnap_.valid || !glm::all(glm::equal(lastSnap_.query, target))) {
        lastSnap_.query = target;
        lastSnap_.found = FindNearest(target, kPlacementExtents, lastSnap_.nearest, lastSnap_.ref);
        lastSnap_.valid = true;
    }
    if (!lastSnap_.found) return false;
    const vec3 nearest = lastSnap_.nearest;
    const uint32_t ref = lastSnap_.ref;
    if (slot.hasDestination && slot.destinationRef == ref &&
        glm::all(glm::equal(slot.destination, nearest))) {
        return true;
    }
    slot.destination = nearest;
    slot.destinationRef = ref;
    slot.hasDestination = true;
    slot.destinationDirty = true;
    return true;
}

void NavWorld::ResetPath(NavAgent& agent) {
    int index = agent.crowdIndex_;
    Slot& slot = slots_[static_cast<size_t>(index)];
    crowd_->resetMoveTarget(index);
    slot.hasDestination = slot.destinationDirty = slot.planned = slot.holding = false;
    slot.remaining = 0;
}

bool NavWorld::Warp(NavAgent& agent, vec3 position) {
    vec3 feet = position - vec3(0, agent.baseOffset, 0);
    vec3 nearest;
    uint32_t ref = 0;
    if (!FindNearest(feet, kPlacementExtents, nearest, ref)) return false;
    // The crowd has no teleport: the agent is re-added at the new point under a new index.
    Slot kept = slots_[static_cast<size_t>(agent.crowdIndex_)];
    RemoveAgent(agent);
    agent.transform().SetPosition(nearest + vec3(0, agent.baseOffset, 0));
    if (!AddAgent(agent)) return false;
    Slot& slot = slots_[static_cast<size_t>(agent.crowdIndex_)];
    if (kept.hasDestination) {
        slot.destination = kept.destination;
        slot.destinationRef = kept.destinationRef;
        slot.hasDestination = slot.destinationDirty = true;
    }
    return true;
}

void NavWorld::Plan(int index, Slot& slot) {
    crowd_->requestMoveTarget(index, slot.destinationRef, F(slot.destination));
    slot.planAnchor = slot.destination;
    slot.plannedAt = clock_;
    slot.planned = true;
    slot.destinationDirty = false;
    slot.holding = false;
    slot.endKnown = false;
    ++stats_.fullPlans;
}

void NavWorld::ApplyDestination(int index, Slot& slot) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    const unsigned char state = ag->targetState;
    if (!slot.planned || state == DT_CROWDAGENT_TARGET_NONE ||
        state == DT_CROWDAGENT_TARGET_VELOCITY ||
        Distance(slot.destination, slot.planAnchor) > kReplanDrift) {
        Plan(index, slot);
        return;
    }
    if (state == DT_CROWDAGENT_TARGET_FAILED) {
        // No path: retry now and then, not on every call of a destination that moves.
        if (clock_ - slot.plannedAt >= kRetryInterval) Plan(index, slot);
        return;
    }
    // A search is under way for a nearby point: let it finish, then slide its end.
    if (InFlight(state)) return;

    // Valid path: move its end along the surface, as a target walking around would. A
    // path that ends short of an unreachable destination keeps sliding as close as it can.
    const bool moved =
        ag->corridor.moveTargetPosition(F(slot.destination), query_, crowd_->getFilter(0));
    if (!moved || (!ag->partial &&
                   Distance2D(V(ag->corridor.getTarget()), slot.destination) > kAdjustTolerance)) {
        Plan(index, slot);
        return;
    }
    ag->targetRef = ag->corridor.getLastPoly();
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    slot.destinationDirty = false;
    ++stats_.adjustments;
}

void NavWorld::MeasureRemaining(int index, Slot& slot) {
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    slot.endKnown = false;
    if (!slot.hasDestination) {
        slot.remaining = 0;
        return;
    }
    vec3 from = V(ag->npos);
    if (ag->targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        slot.remaining = Distance(from, slot.destination);
        return;
    }
    float length = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        vec3 corner = V(&ag->cornerVerts[i * 3]);
        length += Distance(from, corner);
        from = corner;
    }
    const bool reachesEnd =
        ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (reachesEnd) {
        // The path's end slides over the surface and keeps its old height; the gap to the
        // destination (none unless it is out of reach) is measured flat.
        vec3 end = V(ag->corridor.getTarget());
        if (ag->ncorners == 0) length += Distance(from, end);
        slot.toPathEnd = length;
        length += Distance2D(end, slot.destination);
    } else {
        // Beyond the known corners, the straight line to the destination.
        length += Distance(from, slot.destination);
        slot.toPathEnd = length;
    }
    slot.remaining = length;
    slot.endKnown =
        reachesEnd && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !slot.destinationDirty;
}

float NavWorld::EffectiveSpeed(int index, Slot& slot, const NavAgent& agent) {
    float top = std::max(agent.speed, 0.f);
    if (agent.isStopped || !slot.hasDestination) return 0;
    if (!slot.endKnown) {
        slot.holding = false;
        return top;
    }
    // The agent rests at the stopping distance, or at the end of its path when the
    // destination is out of reach and the path stops short of it.
    const float stop = std::max(agent.stoppingDistance, 0.f);
    const float ahead = std::min(slot.remaining - stop, slot.toPathEnd);
    if (slot.holding) {
        if (ahead <= kArriveSlack + kResumeSlack) return 0;
        slot.holding = false;
    } else if (ahead <= kArriveSlack) {
        slot.holding = true;
        return 0;
    }
    // Brake so that the agent comes to rest there, not beyond.
    if (agent.acceleration > 0) top = std::min(top, std::sqrt(2 * agent.acceleration * ahead));
    // The crowd slows an agent linearly within two radii of its path's end, which would
    // make it creep toward the point for seconds; its cap is undone so that the braking
    // curve above decides alone.
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float range = ag->params.radius * 2;
        const float toEnd = dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
        if (toEnd < range) top /= std::max(toEnd / range, kMinCrowdSlowdown);
    }
    return top;
}

void NavWorld::SyncParams(int index, const NavAgent& agent, float maxSpeed) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    dtCrowdAgentParams& p = ag->params;
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.f);
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = p.radius * kQueryRadii;
    p.pathOptimizationRange = p.radius * 30;
    p.obstacleAvoidanceType = ag->nneis >= kPackedNeighbours ? kAvoidPacked : kAvoidOpen;
    // Velocity sampling only pays off with neighbours to avoid (the corridor already keeps
    // the agent off walls); alone, it lags behind the desired velocity and stops the agent
    // short of its destination.
    if (ag->nneis > 0)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
        p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
}

// ---- the frame ----

void NavWorld::Update(float deltaTime) {
    if (!crowd_ || activeAgents_ == 0 || !(deltaTime > 0)) return;
    clock_ += deltaTime;
    unsteered_ += deltaTime;
    if (coasted_ + 1 < FramesPerSteer(activeAgents_)) {
        ++coasted_;
        for (int i = 0; i < kMaxAgents; ++i)
            if (NavAgent* agent = slots_[static_cast<size_t>(i)].agent.get())
                WriteTransform(i, *agent, deltaTime, unsteered_);
        return;
    }
    coasted_ = 0;
    const float steered = unsteered_;
    unsteered_ = 0;
    for (int i = 0; i < kMaxAgents; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        if (!slot.agent) {
            if (crowd_->getAgent(i)->active) {
                // Destroyed without leaving the crowd (should not happen): reclaim the index.
                crowd_->removeAgent(i);
                slot = Slot{};
                --activeAgents_;
            }
            continue;
        }
        NavAgent& agent = *slot.agent;
        if (slot.destinationDirty) ApplyDestination(i, slot);
        SyncParams(i, agent, EffectiveSpeed(i, slot, agent));
    }
    crowd_->update(steered, nullptr);
    for (int i = 0; i < kMaxAgents; ++i) {
        Slot& slot = slots_[static_cast<size_t>(i)];
        NavAgent* agent = slot.agent.get();
        if (!agent) continue;
        MeasureRemaining(i, slot);
        WriteTransform(i, *agent, deltaTime, 0);
    }
}

void NavWorld::WriteTransform(int index, NavAgent& agent, float deltaTime, float ahead) {
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    Transform& t = agent.transform();
    t.SetPosition(V(ag->npos) + V(ag->vel) * ahead + vec3(0, agent.baseOffset, 0));
    if (!agent.updateRotation) return;
    vec3 flat(ag->vel[0], 0, ag->vel[2]);
    float speed = glm::length(flat);
    if (speed < kTurnMinSpeed) return;
    quat want = LookRotation(flat / speed);
    quat now = t.rotation();
    if (Angle(now, want) < 1e-3f) return;
    t.SetRotation(RotateTowards(now, want, std::max(agent.angularSpeed, 0.f) * deltaTime));
}

// ---- reads ----

vec3 NavWorld::Velocity(const NavAgent& agent) const {
    return V(crowd_->getAgent(agent.crowdIndex_)->vel);
}

float NavWorld::RemainingDistance(const NavAgent& agent) const {
    return slots_[static_cast<size_t>(agent.crowdIndex_)].remaining;
}

bool NavWorld::HasPath(const NavAgent& agent) const {
    const Slot& slot = slots_[static_cast<size_t>(agent.crowdIndex_)];
    return slot.hasDestination &&
           crowd_->getAgent(agent.crowdIndex_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavWorld::PathPending(const NavAgent& agent) const {
    const Slot& slot = slots_[static_cast<size_t>(agent.crowdIndex_)];
    if (!slot.hasDestination) return false;
    return !slot.planned || InFlight(crowd_->getAgent(agent.crowdIndex_)->targetState);
}

vec3 NavWorld::Destination(const NavAgent& agent) const {
    const Slot& slot = slots_[static_cast<size_t>(agent.crowdIndex_)];
    if (slot.hasDestination) return slot.destination;
    return V(crowd_->getAgent(agent.crowdIndex_)->npos);
}

}  // namespace platform
