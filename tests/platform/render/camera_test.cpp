// Camera projection and the world / viewport / screen conversions.
#include "render_test_util.h"

using namespace platform;
using render_test::ExpectNear;
using testing_support::TestWorld;

namespace {

// Checks how a camera turns world points into viewport and screen points and back, and how the
// engine picks and orders cameras. MakeCamera places a camera tagged as the main one in the
// fixture's world, and each test then changes its settings and asks again. The conversions are
// read straight after a change, without a Step between. Viewport x and y run from 0 to 1 over the
// camera's rectangle, screen x and y are pixels from the bottom left, and z is the distance in
// front of the camera in world units.
class CameraConversions : public ::testing::Test {
protected:
    // The tag makes the result a candidate for Camera::main(). Tests that loop over both
    // projections call this twice, so two such cameras then share the world.
    Camera& MakeCamera(vec3 position, vec3 euler, bool ortho = false) {
        SceneObject& o = world.Create("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPositionAndRotation(position, Euler(euler));
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = ortho;
        return c;
    }
    TestWorld world;  // 1080 × 1920 screen
};

TEST_F(CameraConversions, APointStraightAheadIsTheViewportCentreAtItsDistance) {
    for (bool ortho : {false, true}) {
        Camera& c = MakeCamera({4, 7, -2}, {50, -90, 0}, ortho);
        vec3 p = c.transform().position() + c.transform().forward() * 12.f;
        ExpectNear(c.WorldToViewportPoint(p), {0.5f, 0.5f, 12.f});
        // Half of 1080 × 1920 is {540, 960}; the distance passes through unchanged.
        ExpectNear(c.WorldToScreenPoint(p), {540.f, 960.f, 12.f}, 1e-2f);
    }
}

TEST_F(CameraConversions, TheViewIsLeftHandedWithTheAspectOfTheScreen) {
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    c.fieldOfView = 90;  // tan(45°) = 1: the view edges are at |y| = z, |x| = aspect × z
    // 0.5625: at z = 5 the right edge is at x = 2.8125, and at z = 2 the bottom-left corner is at
    // {-1.125, -2}.
    float aspect = 1080.f / 1920.f;
    EXPECT_FLOAT_EQ(c.aspect(), aspect);
    ExpectNear(c.WorldToViewportPoint({0, 5, 5}), {0.5f, 1.f, 5.f});
    ExpectNear(c.WorldToViewportPoint({aspect * 5, 0, 5}), {1.f, 0.5f, 5.f});
    ExpectNear(c.WorldToViewportPoint({-aspect * 2, -2, 2}), {0.f, 0.f, 2.f});
    EXPECT_LT(c.WorldToViewportPoint({0, 0, -3}).z, 0) << "behind the camera";

    // near maps to clip z −1 and far to +1 (OpenGL)
    mat4 vp = c.viewProjectionMatrix();
    // The camera sits unrotated at the origin, so world z is the distance from the eye. Clip z has
    // to be divided by w before it can be compared with ±1.
    vec4 n = vp * vec4(0, 0, c.nearClipPlane, 1), f = vp * vec4(0, 0, c.farClipPlane, 1);
    EXPECT_NEAR(n.z / n.w, -1.f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.f, 1e-4f);
}

TEST_F(CameraConversions, ThePlayCameraShowsWorldMinusXUpAndPlusZRight) {
    // above the arena on its +x side, pitched down 50°, looking toward −x
    Camera& c = MakeCamera({12, 14, 0}, {50, -90, 0});
    // The origin serves as the reference. A step along −x stays in the camera's vertical plane, so
    // x holds and y grows; a step along +z runs level across the view, so y holds and x grows.
    vec3 centre = c.WorldToViewportPoint({0, 0, 0});
    vec3 towardMinusX = c.WorldToViewportPoint({-1, 0, 0});
    vec3 towardPlusZ = c.WorldToViewportPoint({0, 0, 1});
    EXPECT_GT(towardMinusX.y, centre.y);
    EXPECT_NEAR(towardMinusX.x, centre.x, 1e-4f);
    EXPECT_GT(towardPlusZ.x, centre.x);
    EXPECT_NEAR(towardPlusZ.y, centre.y, 1e-2f);
}

TEST_F(CameraConversions, CamerasDrawInAscendingDepth) {
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& ui = world.Create("ui").AddComponent<Camera>();
    Camera& sky = world.Create("sky").AddComponent<Camera>();
    // Created in the order main, ui, sky, so the expected list cannot come from creation order.
    // main keeps its default depth, which has to lie between −1 and 5.
    ui.depth = 5;
    sky.depth = -1;
    std::vector<Camera*> order;
    world.engine().cameras().GetCamerasByDepth(order);
    EXPECT_EQ(order, (std::vector<Camera*>{&sky, &main, &ui}));
}

TEST_F(CameraConversions, ViewportAndWorldRoundTripInBothProjections) {
    // Edges, corners and inner points, with z above zero throughout: at distance 0 a perspective
    // view shrinks to the eye and has no way back.
    const vec3 points[] = {{0, 0, 1}, {0.1f, 0.9f, 3}, {1, 1, 25}, {0.75f, 0.2f, 0.5f}};
    for (bool ortho : {false, true}) {
        Camera& c = MakeCamera({1, 10, 3}, {50, -90, 0}, ortho);
        c.orthographicSize = 6;
        for (vec3 v : points) {
            SCOPED_TRACE(testing::Message() << "ortho " << ortho << " v " << v.x << "," << v.y);
            vec3 w = c.ViewportToWorldPoint(v);
            ExpectNear(c.WorldToViewportPoint(w), v);
            // The route through pixels must reach the same world point as the direct one.
            vec3 s = c.ViewportToScreenPoint(v);
            ExpectNear(c.ScreenToWorldPoint(s), w);
        }
    }
}

TEST_F(CameraConversions, ScreenAndViewportFollowThePixelRectangle) {
    // screen and viewport are the same point in two forms, so each row is checked in both
    // directions. rect is x, y, width and height as fractions of the screen.
    struct Case {
        vec4 rect;
        vec3 screen;
        vec3 viewport;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {0, 0, 4}, {0, 0, 4}},  // bottom-left origin
        {{0, 0, 1, 1}, {1080, 1920, 0}, {1, 1, 0}},
        {{0, 0, 1, 1}, {270, 1440, 2}, {0.25f, 0.75f, 2}},
        {{0.5f, 0, 0.5f, 1}, {810, 960, 0}, {0.5f, 0.5f, 0}},  // right half of the screen
        {{0.5f, 0.5f, 0.5f, 0.5f}, {540, 960, 1}, {0, 0, 1}},
    };
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    for (const Case& k : cases) {
        // With the right half, {0.5, 0, 0.5, 1}, the rectangle starts at pixel 540 and is 540
        // wide, so pixel 810 is (810 − 540) / 540 = 0.5.
        c.rect = k.rect;
        ExpectNear(c.ScreenToViewportPoint(k.screen), k.viewport);
        ExpectNear(c.ViewportToScreenPoint(k.viewport), k.screen, 1e-2f);
    }
}

TEST_F(CameraConversions, RaysStartOnTheNearPlaneAndPassThroughThePixel) {
    Camera& c = MakeCamera({2, 9, 0}, {50, -90, 0});
    Ray centre = c.ScreenPointToRay(vec2(540, 960));
    ExpectNear(centre.direction, c.transform().forward(), 1e-4f);
    ExpectNear(centre.origin, c.transform().position() + c.transform().forward() * c.nearClipPlane);

    // a corner ray runs through the corner's world point at any depth
    Ray corner = c.ViewportPointToRay({1, 0, 0});
    EXPECT_NEAR(glm::length(corner.direction), 1.f, 1e-5f);
    // In perspective a viewport corner at growing distances traces one straight line, so near,
    // middle and far points must lie in the same direction from the ray's origin.
    for (float z : {1.f, 8.f, 40.f}) {
        vec3 target = c.ViewportToWorldPoint({1, 0, z});
        vec3 toTarget = glm::normalize(target - corner.origin);
        ExpectNear(toTarget, corner.direction, 1e-4f);
    }

    c.orthographic = true;
    Ray a = c.ViewportPointToRay({0, 0, 0}), b = c.ViewportPointToRay({1, 1, 0});
    ExpectNear(a.direction, c.transform().forward(), 1e-5f);
    ExpectNear(b.direction, c.transform().forward(), 1e-5f);
    EXPECT_GT(glm::length(a.origin - b.origin), 1.f) << "orthographic rays are parallel";
}

TEST_F(CameraConversions, CullingMaskBitsNameTheDrawnLayers) {
    int player = render_test::PlayerLayer();
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    c.cullingMask = LayerMask::kEverything & ~LayerMask::GetMask({"Player"});
    EXPECT_FALSE(c.IsLayerVisible(player));
    EXPECT_TRUE(c.IsLayerVisible(0));
    c.cullingMask |= LayerMask::GetMask({"Player"});
    EXPECT_TRUE(c.IsLayerVisible(player));
    // The mask is back at everything here, so these two are refused for lying outside bits 0 to 31
    // and not for a cleared bit.
    EXPECT_FALSE(c.IsLayerVisible(-1));
    EXPECT_FALSE(c.IsLayerVisible(32));
}

TEST_F(CameraConversions, MainIsTheEnabledCameraTaggedMainCamera) {
    SceneObject& other = world.Create("Other");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";

    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &c);
    // The untagged camera stays enabled throughout, yet it never steps in for the main one,
    // whether that is disabled, inactive or destroyed.
    c.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    c.SetEnabled(true);
    c.sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    c.sceneObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &c);
    Destroy(c.sceneObject());
    world.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraConversions, DegenerateSettingsStayFinite) {
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Taken as they are, a field of view of 0 means dividing by tan(0), and near 0 with far −5 is
    // an empty, reversed range.
    c.nearClipPlane = 0;
    c.farClipPlane = -5;
    c.fieldOfView = 0;
    mat4 p = c.projectionMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
    // At the eye the perspective divide would be by a w of zero.
    vec3 v = c.WorldToViewportPoint({0, 0, 0});  // the eye itself
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

}  // namespace
