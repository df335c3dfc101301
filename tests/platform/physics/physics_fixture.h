#pragma once
// A TestWorld stepping physics once per frame, with helpers to place colliders and bodies and
// a behaviour that records the trigger calls it receives.
#include "platform/physics/character_joint.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace platform;

/// Trigger calls as "receiver+other" (enter) and "receiver-other" (exit), in delivery order.
inline std::vector<std::string>* g_contacts = nullptr;

struct ContactLog : Behaviour {
    void OnTriggerEnter(Collider& other) override { Note('+', other); }
    void OnTriggerExit(Collider& other) override { Note('-', other); }
    void Note(char what, Collider& other) {
        if (g_contacts) g_contacts->push_back(name() + what + other.name());
    }
};

inline void ExpectNear(vec3 a, vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Time::SetFixedDeltaTime(testing_support::TestWorld::kFrame);  // one step per frame
        g_contacts = &contacts;
    }
    ~PhysicsTest() override { g_contacts = nullptr; }

    static constexpr float kStep = testing_support::TestWorld::kFrame;

    /// An object with a box collider of `size` at `position` (static unless a body is added).
    SceneObject& Box(const std::string& name, vec3 position, vec3 size = vec3(1),
                     Transform* parent = nullptr) {
        SceneObject& o = world.Create(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    SceneObject& Trigger(const std::string& name, vec3 position, vec3 size = vec3(1),
                         Transform* parent = nullptr) {
        SceneObject& o = Box(name, position, size, parent);
        o.GetComponent<BoxCollider>()->SetTrigger(true);
        return o;
    }
    /// A static floor whose top face is at y = 0.
    SceneObject& Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
    RigidBody& Body(SceneObject& o, bool kinematic = false) {
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.SetKinematic(kinematic);
        return rb;
    }
    ContactLog& Log(SceneObject& o) { return o.AddComponent<ContactLog>(); }

    testing_support::TestWorld world;
    std::vector<std::string> contacts;
};

}  // namespace physics_test
