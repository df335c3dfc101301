#pragma once
// Small builders shared by the animator tests: clips keyed in code, a message recorder and a
// world with one animated model.
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace anim_test {

using namespace platform;

inline float TestWorldFrame() {
    return testing_support::TestWorld::kFrame;
}

inline std::shared_ptr<AnimationClip> MakeClip(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

/// A clip that holds "Body" at a constant x (so blends and fades show up in one number).
inline std::shared_ptr<AnimationClip> HoldX(std::string name, float x, float length = 1,
                                            bool loop = true) {
    auto c = MakeClip(std::move(name), length, loop);
    c->Position("Body", 0, {x, 0, 0}).Position("Body", length, {x, 0, 0});
    return c;
}

/// Records the animation events it receives, with the object's height at each call.
struct EventRecorder : Behaviour {
    std::vector<std::string> calls;
    std::vector<float> heights;
    void Listen(const std::string& message) {
        BindMessage(message, [this, message] {
            calls.push_back(message);
            heights.push_back(transform().localPosition().y);
        });
    }
    int Count(const std::string& message) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), message));
    }
};

class AnimatorWorld : public ::testing::Test {
protected:
    AnimatorWorld()
        : model(world.Create("Model")),
          body(world.Create("Body", &model.transform())),
          recorder(model.AddComponent<EventRecorder>()),
          animator(model.AddComponent<Animator>()) {}

    void Use(std::shared_ptr<AnimatorController> c) { animator.SetController(std::move(c)); }
    float BodyX() const { return body.transform().localPosition().x; }
    AnimationSystem& system() { return world.engine().animation(); }

    testing_support::TestWorld world;
    SceneObject& model;
    SceneObject& body;
    EventRecorder& recorder;
    Animator& animator;
};

}  // namespace anim_test
