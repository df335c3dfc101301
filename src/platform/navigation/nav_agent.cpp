/*
 * Ties a component's life to the navigation crowd: enabling it asks the engine's NavWorld to add
 * it, and disabling or detaching takes it out. While world_ is set, calls are passed on to it;
 * without it the getters fall back to the transform's position, zero or false.
 */
#include "platform/navigation/nav_agent.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_world.h"
#include "platform/transform.h"

namespace platform {

void NavAgent::OnEnable() {
    if (Engine* engine = Engine::currentOrNull()) engine->navigation().AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (world_) world_->RemoveAgent(*this);
}

void NavAgent::OnDetached() {
    // The null test lets this follow an OnDisable that has already taken the agent out.
    if (world_) world_->RemoveAgent(*this);
}

bool NavAgent::SetDestination(vec3 target) {
    if (!world_) {
        // Warns once per agent, since game code may call this every frame.
        if (!warnedOffMesh_) {
            warnedOffMesh_ = true;
            Log::Warning("NavAgent '{}': SetDestination on an agent that is not on a navmesh",
                         name());
        }
        return false;
    }
    return world_->SetDestination(*this, target);
}

void NavAgent::ResetPath() {
    if (world_) world_->ResetPath(*this);
}

bool NavAgent::Warp(vec3 position) {
    if (world_) return world_->Warp(*this, position);
    // A disabled or inactive agent is refused before its transform is touched.
    if (!isActiveAndEnabled()) return false;
    // Off the navmesh so far: try to join the crowd at the new place, else stay where it was.
    Engine* engine = Engine::currentOrNull();
    if (!engine) return false;
    const vec3 was = transform().position();
    // The transform is moved before AddAgent because joining the crowd snaps the agent from where
    // its object stands.
    transform().SetPosition(position);
    if (engine->navigation().AddAgent(*this)) return true;
    transform().SetPosition(was);
    return false;
}

vec3 NavAgent::destination() const {
    return world_ ? world_->Destination(*this) : transform().position();
}
vec3 NavAgent::velocity() const {
    return world_ ? world_->Velocity(*this) : vec3(0);
}
float NavAgent::remainingDistance() const {
    return world_ ? world_->RemainingDistance(*this) : 0.f;
}
bool NavAgent::hasPath() const {
    return world_ && world_->HasPath(*this);
}
bool NavAgent::pathPending() const {
    return world_ && world_->PathPending(*this);
}

}  // namespace platform
