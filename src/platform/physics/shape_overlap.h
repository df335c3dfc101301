#pragma once
// Exact overlap tests of the collider shapes (boxes, spheres, capsules along any axis), for
// trigger contacts: a trigger needs to know whether two shapes touch, not where or how deep, so
// these closed forms replace Bullet's general contact generation for trigger pairs.
//
// Only the physics sources include this header.
#include <btBulletCollisionCommon.h>

namespace platform::physics_detail {

/// True when the shapes touch or overlap. Shapes other than boxes, spheres and capsules are
/// taken by their bounds.
bool ShapesTouch(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                 const btTransform& tb);

}  // namespace platform::physics_detail
