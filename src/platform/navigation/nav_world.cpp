#include "platform/navigation/nav_world.h"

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
#include <cmath>
#include <cstdlib>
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
// From this many agents the crowd is steered every other frame, over the time of both: a packed
// wave is its heaviest load, and its agents carry on along their velocities in between.
constexpr int kHalfRateAgents = 32;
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
    coasted_ = false;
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
        KeepBake(std::move(geometry), settings_, navMesh_, polygonCount_);
        Log::Info("navmesh: scene '{}' baked in {:.1f} ms: {} polygons from {} boxes", scene.name(),
                  baked.milliseconds, polygonCount_, boxCount);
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
    if (activeAgents_ >= kHalfRateAgents && !coasted_) {
        coasted_ = true;
        for (int i = 0; i < kMaxAgents; ++i)
            if (NavAgent* agent = slots_[static_cast<size_t>(i)].agent.get())
                WriteTransform(i, *agent, deltaTime, unsteered_);
        return;
    }
    coasted_ = false;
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
