#include "content/layers.h"

#include "platform/physics/physics.h"
#include "platform/tags.h"

using namespace platform;

namespace content {

void DefineLayersAndTags() {
    LayerMask::SetLayerName(layers::kPlayer, "Player");
    LayerMask::SetLayerName(layers::kEnemy, "Enemy");
    LayerMask::SetLayerName(layers::kPickup, "Pickup");
    LayerMask::SetLayerName(layers::kProjectile, "Projectile");
    LayerMask::SetLayerName(layers::kDead, "Dead");
    for (std::string_view tag : tags::kAll) Tag::Get(tag);
}

void ConfigureCollisionMatrix() {
    using namespace layers;
    // The dead stop touching the living and the character; they still rest on the ground.
    Physics::IgnoreLayerCollision(kDead, kEnemy);
    Physics::IgnoreLayerCollision(kDead, kPlayer);
    Physics::IgnoreLayerCollision(kDead, kProjectile);
    Physics::IgnoreLayerCollision(kDead, kPickup);
    // The crowd keeps the living enemies apart (each one's agent owns its place); their bodies
    // only stop the character and the level, and a packed wave has no pushes among itself to
    // solve.
    Physics::IgnoreLayerCollision(kEnemy, kEnemy);
    // Loose things bounce on the level and nothing else.
    for (int other : {kPlayer, kEnemy, kPickup, kProjectile})
        Physics::IgnoreLayerCollision(kPickup, other);
    // Bullets leave the character they come from alone, and one another.
    Physics::IgnoreLayerCollision(kProjectile, kPlayer);
    Physics::IgnoreLayerCollision(kProjectile, kProjectile);
}

}  // namespace content
