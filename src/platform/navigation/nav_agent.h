#pragma once
// An agent of the scene's navigation crowd. While it is enabled on an active object it owns
// its object's position: on enabling it snaps to the nearest navmesh point (the object's y
// becomes the surface height plus baseOffset), and after every crowd update its position is
// written to the transform, which may be turned toward the movement. Disabling it (or
// deactivating or destroying its object, or removing the component) takes it out of the crowd
// where it stands and forgets its path. Without a navmesh nearby it stays put with a warning.
// The movement settings are read every frame, so builders and game code may change them.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class NavWorld;

class NavAgent : public Behaviour {
public:
    /// Top speed in m/s.
    float speed = 3.5f;
    /// Largest change of velocity in m/s².
    float acceleration = 8.f;
    /// Turning rate toward the movement in degrees per second.
    float angularSpeed = 120.f;
    /// Turns the object toward its horizontal movement.
    bool updateRotation = true;
    /// Radius the crowd keeps around the agent (the navmesh is carved for its own radius).
    float radius = 0.45f;
    float height = 2.f;
    /// The agent comes to rest once its path to the destination is this short.
    float stoppingDistance = 0.f;
    /// Height of the object's pivot above the navmesh surface.
    float baseOffset = 0.f;
    /// Brakes to a stop and holds there, keeping the path, while true.
    bool isStopped = false;

    /// Sets the point to walk to (snapped to the navmesh). Calling it every frame with a
    /// moving point is cheap: small moves slide the end of the current path instead of
    /// planning anew. False, and the old destination kept, when the agent is not on the
    /// navmesh or no navmesh point is near `target`.
    bool SetDestination(vec3 target);
    /// Clears the destination; the agent brakes to a stop.
    void ResetPath();
    /// Moves the agent to the navmesh point nearest `position` at once (its object's pivot
    /// lands baseOffset above it) and plans anew to its destination. False when no navmesh
    /// point is near.
    bool Warp(vec3 position);

    /// The destination as snapped to the navmesh (the agent's position without one).
    vec3 destination() const;
    /// World velocity in m/s (zero off the navmesh).
    vec3 velocity() const;
    /// Length of the path still ahead; while the full path is being searched, the known part
    /// plus the straight line from its end. Zero without a destination.
    float remainingDistance() const;
    /// A path to the destination is known (including while resting at the stopping distance).
    bool hasPath() const;
    /// The path to the destination is still being searched.
    bool pathPending() const;
    /// The agent is in the crowd (enabled, active and placed on a navmesh).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnDetached() override;

private:
    friend class NavWorld;
    NavWorld* world_ = nullptr;  // the world whose crowd holds the agent, while it does
    int crowdIndex_ = -1;
    bool warnedOffMesh_ = false;
};

}  // namespace platform
