// World, screen, viewport and canvas conversions on real cameras and canvases.
#include "helpers/vector_extensions.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;
using Vardo::Helpers::VectorExtensions;

namespace {

// Compares component by component, so a failure names the axis that is off. The default tolerance
// allows for float error in the camera matrices.
void ExpectNear(vec3 got, vec3 want, const char* what, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

// The canvases are built by member initialisers that use the world, so the world has to stay
// declared before them. No camera exists at the start; a test that needs one makes it, and the
// test of the missing camera relies on that.
class CanvasConversions : public ::testing::Test {
protected:
    TestWorld world;  // a 1080 x 1920 screen
    /// A root screen-space canvas without a scaler: the size of the screen.
    Canvas& screenCanvas = world.scene().CreateUIObject("Canvas").AddComponent<Canvas>();
    /// A world-space canvas of 300 x 500 units.
    Canvas& smallCanvas = MakeWorldCanvas(vec2(300, 500));

    // The canvas has no parent rectangle to stretch against, so its size delta is its whole size.
    Canvas& MakeWorldCanvas(vec2 size) {
        Canvas& c = world.scene().CreateUIObject("World Canvas").AddComponent<Canvas>();
        c.renderMode = RenderMode::WorldSpace;
        c.rectTransform()->SetSizeDelta(size);
        return c;
    }
    // The tag alone decides which camera the conversions fall back on when none is passed. A
    // camera made with main set to false must be handed over explicitly.
    Camera& MakeCamera(const char* name, vec3 position, vec3 euler, bool main) {
        SceneObject& o = world.Create(name);
        if (main) o.SetTag("MainCamera");
        o.transform().SetPositionAndRotation(position, Euler(euler));
        return o.AddComponent<Camera>();
    }
};

TEST_F(CanvasConversions, ViewportAndCanvasSpace) {
    world.Step();
    // The expected points below are worked out for this exact size, so a different canvas would
    // make all of them meaningless.
    ASSERT_EQ(screenCanvas.rectTransform()->rectSize(), vec2(1080, 1920));
    struct Case {
        vec3 viewport, canvas;
    };
    // The canvas origin is its centre, so a point is (viewport - 0.5) * size. For (0.25, 0.75)
    // that is -0.25 * 1080 = -270 and 0.25 * 1920 = 480. Nothing is clamped: 1.5 gives 1 * 1080 =
    // 1080.
    for (Case c : {
             Case{vec3(0.5f, 0.5f, 7), vec3(0)},  // z is ignored
             Case{vec3(1, 0, 0), vec3(540, -960, 0)}, Case{vec3(0, 1, 0), vec3(-540, 960, 0)},
             Case{vec3(0.25f, 0.75f, 0), vec3(-270, 480, 0)},
             Case{vec3(1.5f, -0.5f, 0), vec3(1080, -1920, 0)},  // outside the screen too
         }) {
        ExpectNear(VectorExtensions::ViewPortToCanvasPoint(c.viewport, screenCanvas), c.canvas,
                   "viewport to canvas");
        // The way back restores x and y but not z: the first case goes in with a depth of 7 and
        // returns with 0.
        ExpectNear(VectorExtensions::CanvasToViewPort(c.canvas, screenCanvas),
                   vec3(c.viewport.x, c.viewport.y, 0), "canvas to viewport");
    }
    // The same viewport corner lands at 0.5 * 300 = 150 and 0.5 * 500 = 250 here, so the size is
    // taken from the canvas that is passed and not from the screen.
    ExpectNear(VectorExtensions::ViewPortToCanvasPoint(vec3(1, 1, 0), smallCanvas),
               vec3(150, 250, 0), "the canvas's own size");
}

TEST_F(CanvasConversions, WorldToCanvasPointUsesTheMainCameraByDefault) {
    Camera& main = MakeCamera("main", vec3(0, 10, 0), vec3(50, -90, 0), true);
    Camera& side = MakeCamera("side", vec3(100, 0, 0), vec3(0), false);
    // A point on the camera's forward axis projects to the centre of the view, which is the origin
    // of a canvas of any size. That lets both canvases share one expected value.
    const vec3 inFrontOfMain = main.transform().position() + main.transform().forward() * 20.f;
    // The side camera isn't rotated and looks along +z, so this point lies 35 units straight ahead
    // of it.
    const vec3 inFrontOfSide = vec3(100, 0, 35);
    for (Canvas* canvas : {&screenCanvas, &smallCanvas}) {
        ExpectNear(VectorExtensions::WorldToCanvasPoint(inFrontOfMain, *canvas), vec3(0),
                   "straight in front of the main camera");
        ExpectNear(VectorExtensions::WorldToCanvasPoint(inFrontOfSide, *canvas, &side), vec3(0),
                   "straight in front of the given camera");
    }
    // The same point without a camera argument goes through the main camera, which looks
    // elsewhere, so it must not come out at the origin.
    const vec3 off = VectorExtensions::WorldToCanvasPoint(inFrontOfSide, screenCanvas);
    EXPECT_GT(glm::length(off), 1.f) << "the default is the main camera, not the side one";

    // a point up and to the right of the view centre lands up and to the right on the canvas
    const vec3 upRight = inFrontOfSide + vec3(1, 1, 0);
    const vec3 p = VectorExtensions::WorldToCanvasPoint(upRight, screenCanvas, &side);
    EXPECT_GT(p.x, 0);
    EXPECT_GT(p.y, 0);
    EXPECT_EQ(p.z, 0);
}

// A pixel is first taken as a fraction of the 1080 x 1920 screen and then scaled to the canvas.
// Pixel (1080, 1920) is (1, 1) and gives (540, 960) on the full-size canvas; pixel (0, 0) gives
// (-150, -250) on the 300 x 500 one. The depth of 5 is dropped.
TEST_F(CanvasConversions, ScreenToCanvasPoint) {
    Camera& main = MakeCamera("main", vec3(0), vec3(0), true);
    ExpectNear(VectorExtensions::ScreenToCanvasPoint(vec3(540, 960, 0), screenCanvas), vec3(0),
               "the screen centre");
    ExpectNear(VectorExtensions::ScreenToCanvasPoint(vec3(1080, 1920, 5), screenCanvas, &main),
               vec3(540, 960, 0), "the top-right pixel");
    ExpectNear(VectorExtensions::ScreenToCanvasPoint(vec3(0, 0, 0), smallCanvas),
               vec3(-150, -250, 0), "the bottom-left pixel on a smaller canvas");
}

TEST_F(CanvasConversions, CanvasToWorldPointMeasuresFromTheRayOrigin) {
    Camera& cam = MakeCamera("cam", vec3(0, 0, -10), vec3(0), false);
    cam.nearClipPlane = 0.5f;
    // the centre ray starts on the near plane (z = -9.5) and the distance is |-10 - 0| = 10
    ExpectNear(VectorExtensions::CanvasToWorldPoint(vec3(0), 0, screenCanvas, cam),
               vec3(0, 0, 0.5f), "the canvas centre");
    // The distance is |-10 - (-30)| = 20, and from the ray's start at z = -9.5 that reaches 10.5.
    ExpectNear(VectorExtensions::CanvasToWorldPoint(vec3(0), -30, screenCanvas, cam),
               vec3(0, 0, 10.5f), "a depth behind the camera counts by its distance");

    // Canvas point (540, 960) is viewport (1, 1). Its ray is slanted, so the 10 units are measured
    // along the ray and not as depth in front of the camera.
    const vec3 corner =
        VectorExtensions::CanvasToWorldPoint(vec3(540, 960, 0), 0, screenCanvas, cam);
    const Ray ray = cam.ViewportPointToRay(vec3(1, 1, 0));
    EXPECT_NEAR(glm::length(corner - ray.origin), 10.f, 1e-3f);
    // The expected depth is the point's own depth, which leaves only x and y to be compared.
    ExpectNear(cam.WorldToViewportPoint(corner), vec3(1, 1, cam.WorldToViewportPoint(corner).z),
               "it lies on the corner's ray");
}

TEST_F(CanvasConversions, MissingCameraOrRectTransformIsLoggedAndGivesZero) {
    // The expected messages are announced before the calls that log them. The third one comes from
    // adding a Canvas to a plain object, before any conversion runs.
    testing_support::ExpectError("WorldToCanvasPoint: no camera given and no main camera");
    testing_support::ExpectError("ScreenToCanvasPoint: no camera given and no main camera");
    testing_support::ExpectError("Canvas on 'not a UI object' needs a UI object (a RectTransform)");
    testing_support::ExpectError(
        "ViewPortToCanvasPoint: canvas 'not a UI object' has no RectTransform");
    EXPECT_EQ(VectorExtensions::WorldToCanvasPoint(vec3(1, 2, 3), screenCanvas), vec3(0));
    EXPECT_EQ(VectorExtensions::ScreenToCanvasPoint(vec3(1, 2, 3), screenCanvas), vec3(0));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "no main camera"));

    Canvas& flat = world.Create("not a UI object").AddComponent<Canvas>();
    EXPECT_EQ(VectorExtensions::ViewPortToCanvasPoint(vec3(1, 1, 0), flat), vec3(0));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "has no RectTransform"));
}

}  // namespace
