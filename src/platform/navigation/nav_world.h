#pragma once
// The navmesh of the active scene and its crowd of agents. The navmesh comes from the scene's
// static box colliders, after the scene is built and before it is woken; it lives until the
// scene is unloaded. A bake is kept for the rest of the process and reused by any later scene
// whose static geometry and settings are the same (a retry, the next level), so only the first
// load of a level pays for it. Agents join the crowd while they are enabled; Update advances the
// crowd on the scaled clock and writes each agent's position (and optionally rotation) to its
// transform. Steady-state frames allocate nothing: the crowd, its path queue and the agent
// slots are sized once per navmesh.
#include "platform/math.h"
#include "platform/navigation/nav_mesh_baker.h"
#include "platform/object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace platform {

class Scene;
class NavAgent;

class NavWorld {
public:
    /// Agents the crowd holds at once; further agents stay put with a warning.
    static constexpr int kMaxAgents = 256;

    /// Counters of the crowd's work since the navmesh was baked (for tests and tuning).
    struct Stats {
        uint64_t fullPlans = 0;    // requests that start a path search from scratch
        uint64_t adjustments = 0;  // destinations moved along the surface of the current path
    };

    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Bakes the navmesh of a freshly built scene, before it is woken.
    void OnSceneBuilt(Scene& scene);
    /// Advances the agents by `deltaTime` scaled seconds and writes their positions. A crowd of
    /// many agents is steered every other or every third frame; in between they carry on at their
    /// velocities.
    void Update(float deltaTime);
    /// Drops the navmesh and the crowd (the scene's agents have left it by then).
    void OnSceneUnloaded();

    /// Bakes made so far in this process, loads that reused one of them, and loads that read
    /// the bake kept in the data folder by an earlier process.
    struct BakeCounts {
        int baked = 0;
        int reused = 0;
        int loaded = 0;
    };
    static BakeCounts bakeCounts();
    /// Forgets the bakes this process keeps, as if it had just started (the data folder's are
    /// kept).
    static void ForgetProcessBakes();

    /// The settings the next bake uses.
    NavBakeSettings& bakeSettings() { return settings_; }
    bool hasNavMesh() const { return navMesh_ != nullptr; }
    int polygonCount() const { return polygonCount_; }
    /// Agents in the crowd now.
    int activeAgentCount() const { return activeAgents_; }
    const Stats& stats() const { return stats_; }
    /// Heap allocations Recast and Detour have made in this process (they allocate through
    /// malloc, which operator-new counters do not see).
    static uint64_t libraryAllocations();
    /// The navmesh point nearest to `point` within `maxDistance` on each axis, if any.
    std::optional<vec3> SamplePosition(vec3 point, float maxDistance) const;

private:
    friend class NavAgent;

    // Per crowd index: the agent and the state of its destination.
    struct Slot {
        Ref<NavAgent> agent;
        vec3 destination{0};
        uint32_t destinationRef = 0;
        vec3 planAnchor{0};    // destination at the last full plan
        double plannedAt = 0;  // crowd clock at the last full plan
        float remaining = 0;   // path length to the destination after the last update
        float toPathEnd = 0;   // the part of it along the path (short of an unreachable one)
        bool hasDestination = false;
        bool destinationDirty = false;
        bool planned = false;   // the crowd has been given a move target since then
        bool holding = false;   // inside the stopping distance, waiting for the target to leave
        bool endKnown = false;  // `remaining` reaches the end of the path, not a corner
    };

    bool AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    bool SetDestination(NavAgent& agent, vec3 target);
    void ResetPath(NavAgent& agent);
    bool Warp(NavAgent& agent, vec3 position);
    vec3 Velocity(const NavAgent& agent) const;
    float RemainingDistance(const NavAgent& agent) const;
    bool HasPath(const NavAgent& agent) const;
    bool PathPending(const NavAgent& agent) const;
    vec3 Destination(const NavAgent& agent) const;

    void Clear();
    bool FindNearest(vec3 point, vec3 halfExtents, vec3& nearest, uint32_t& ref) const;
    void SyncParams(int index, const NavAgent& agent, float maxSpeed);
    void ApplyDestination(int index, Slot& slot);
    void Plan(int index, Slot& slot);
    void MeasureRemaining(int index, Slot& slot);
    float EffectiveSpeed(int index, Slot& slot, const NavAgent& agent);
    /// Writes the agent's place `ahead` seconds along its velocity from where the crowd has it,
    /// and turns it toward its movement for `deltaTime`.
    void WriteTransform(int index, NavAgent& agent, float deltaTime, float ahead);

    // The last destination snapped to the navmesh; valid until the navmesh changes.
    struct Snap {
        vec3 query{0};
        vec3 nearest{0};
        uint32_t ref = 0;
        bool found = false;
        bool valid = false;
    };

    NavBakeSettings settings_;
    Snap lastSnap_;
    double clock_ = 0;                    // scaled seconds the crowd has run since the bake
    float unsteered_ = 0;                 // scaled seconds since the crowd was last updated
    int coasted_ = 0;                     // frames since the crowd was last updated
    std::shared_ptr<dtNavMesh> navMesh_;  // shared with the process's bake cache
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    int polygonCount_ = 0;
    int activeAgents_ = 0;
    Stats stats_;
    std::array<Slot, kMaxAgents> slots_{};
};

}  // namespace platform
