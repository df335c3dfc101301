#include "platform/physics/collider.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

#include <algorithm>

namespace platform {

void Collider::SetTrigger(bool trigger) { isTrigger_ = trigger; }

RigidBody* Collider::attachedRigidbody() const { return GetComponentInParent<RigidBody>(); }

namespace {
// Bounds of a local box (centre c, half size h) under the transform.
Bounds BoxBounds(const Transform& t, vec3 c, vec3 h) {
    const mat4& m = t.localToWorldMatrix();
    vec3 wc = vec3(m * vec4(c, 1));
    vec3 e(0);
    for (int i = 0; i < 3; ++i) {
        vec3 axis = vec3(m[i]) * h[i];
        e += glm::abs(axis);
    }
    return {wc, e};
}
}  // namespace

Bounds BoxCollider::bounds() const { return BoxBounds(transform(), center, size * 0.5f); }

Bounds SphereCollider::bounds() const {
    vec3 s = glm::abs(transform().lossyScale());
    float r = radius * std::max({s.x, s.y, s.z});
    return {transform().TransformPoint(center), vec3(r)};
}

Bounds CapsuleCollider::bounds() const {
    vec3 h(radius);
    h[std::clamp(direction, 0, 2)] = std::max(height * 0.5f, radius);
    return BoxBounds(transform(), center, h);
}

}  // namespace platform
