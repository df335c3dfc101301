/*
 * A light registers with the engine's render world while enabled, and its direction is read from
 * the transform on each call.
 */
#include "platform/render/light.h"

#include "platform/engine.h"
#include "platform/render/render_world.h"
#include "platform/transform.h"

namespace platform {

Light::~Light() {
    // Covers destruction while still registered.
    if (world_) world_->Unregister(*this);
}

vec3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    if (Engine* e = Engine::currentOrNull()) e->render().Register(*this);
}

void Light::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace platform
