#pragma once
// The physics service of one engine: rigid bodies, colliders, joints, trigger contacts and ray
// casts on Bullet. The engine steps it at the fixed rate and delivers the contacts right after
// each step, outside any Bullet callback; Physics is the game-facing side.
#include <memory>

namespace platform {

namespace physics_detail {
class BulletWorld;
}

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step: pending changes, transforms in, forces, the simulation, transforms out,
    /// then the trigger pairs that began or stopped to overlap are noted.
    void Simulate(float fixedDelta);
    /// Delivers the trigger enter/exit events noted since the last delivery.
    void DispatchContacts();
    /// The scene is about to be torn down: no trigger events are delivered until it is gone.
    void OnSceneUnloading();
    void OnSceneUnloaded();

    /// Sizes of the Bullet world, for tests and benchmarks that check that nothing grows.
    struct Counts {
        int objects = 0;    // collision objects and bodies in the world
        int proxies = 0;    // broadphase proxies, parked ones included
        int parked = 0;     // proxies kept for objects out of the world
        int pairs = 0;      // overlapping broadphase pairs
        int manifolds = 0;  // contact manifolds
        friend bool operator==(const Counts&, const Counts&) = default;
    };
    /// The sizes as they are now.
    Counts counts() const;

    physics_detail::BulletWorld& bullet() { return *bullet_; }

private:
    std::unique_ptr<physics_detail::BulletWorld> bullet_;
};

}  // namespace platform
