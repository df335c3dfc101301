#pragma once
// Small builders shared by the render tests.
#include "platform/render/render.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace render_test {

inline void ExpectNear(platform::vec3 a, platform::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

/// The layer named "Player" (named on first use when content has not named it).
inline int PlayerLayer() {
    int l = platform::LayerMask::NameToLayer("Player");
    if (l < 0) {
        platform::LayerMask::SetLayerName(8, "Player");
        l = 8;
    }
    return l;
}

/// A camera tagged "MainCamera" at a placement, with a brain when asked.
inline platform::Camera& MakeMainCamera(testing_support::TestWorld& world,
                                        platform::vec3 position = platform::vec3(0),
                                        platform::vec3 euler = platform::vec3(0),
                                        bool brain = false) {
    platform::SceneObject& o = world.Create("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPositionAndRotation(position, platform::Euler(euler));
    platform::Camera& c = o.AddComponent<platform::Camera>();
    if (brain) o.AddComponent<platform::CameraBrain>();
    return c;
}

}  // namespace render_test
