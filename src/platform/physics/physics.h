#pragma once
// Scene queries and settings of the physics service of the running engine. Queries see the
// colliders as their transforms place them now, including changes made since the last step.
#include "platform/math.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

class Collider;
class RigidBody;
class Transform;

/// The nearest solid collider along a ray. Valid for the frame it was made in.
struct RaycastHit {
    Collider* collider = nullptr;
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;
    /// The body the hit collider moves with, or nullptr.
    RigidBody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    /// Rays longer than this are cut to it.
    static constexpr float kMaxRayDistance = 10000.f;

    /// Casts from `origin` along `direction` (need not be unit length) against solid colliders
    /// on layers in `layerMask`; triggers are ignored. True with `hit` filled on a hit no
    /// farther than `maxDistance`.
    static bool Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    /// As above, without the hit details.
    static bool Raycast(vec3 origin, vec3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers);

    /// The colliders touching the sphere, in a stable order; triggers only if asked for.
    static std::vector<Collider*> OverlapSphere(vec3 center, float radius,
                                                uint32_t layerMask = kDefaultRaycastLayers,
                                                bool includeTriggers = false);

    /// The layer collision matrix: colliders on layers `a` and `b` stop (or resume) touching
    /// and reporting trigger contacts. Takes effect before the next fixed step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static vec3 gravity();
    static void SetGravity(vec3 g);
};

}  // namespace platform
