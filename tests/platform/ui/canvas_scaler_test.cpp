// Canvas sizing: the scaler's factor for the level UI's reference resolutions, and the
// canvas tree following a screen change.
#include "ui_fixture.h"

namespace ui_test {
namespace {

// The level UI's rule: reference width by aspect (height / width).
vec2 ReferenceFor(vec2 screen) {
    float aspect = screen.y / screen.x;
    if (aspect < 1.6f) return {4100, 1440};
    if (aspect < 1.95f) return {3000, 1440};
    return {2560, 1440};
}

struct ScalerCase {
    int width, height;
    float match;
    vec2 canvas;  // expected canvas size in units
};

TEST(CanvasScaler, ReferenceResolutionsByAspectGiveTheExpectedCanvas) {
    const ScalerCase cases[] = {
        // match width (the default): the canvas is the reference width wide, and about
        // 5300-5700 units tall on every common phone
        {1536, 2048, 0, {4100, 4100 * 2048.f / 1536}},  // 4:3 tablet
        {1080, 1920, 0, {3000, 3000 * 1920.f / 1080}},  // 16:9
        {1080, 2400, 0, {2560, 2560 * 2400.f / 1080}},  // 20:9
        {540, 960, 0, {3000, 3000 * 960.f / 540}},      // the desktop window, half size
        // match height: always 1440 tall, the reference width has no effect
        {1080, 1920, 1, {1440 * 1080.f / 1920, 1440}},
        {1080, 2400, 1, {1440 * 1080.f / 2400, 1440}},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        testing_support::TestWorld world(ScreenConfig(c.width, c.height));
        Canvas& canvas = CreateUICanvas(world.scene(), "Canvas");
        auto& scaler = *canvas.sceneObject().GetComponent<CanvasScaler>();
        scaler.SetMatchWidthOrHeight(c.match);
        scaler.SetReferenceResolution(ReferenceFor(vec2(c.width, c.height)));
        vec2 size = canvas.rectTransform()->rectSize();
        EXPECT_NEAR(size.x, c.canvas.x, 0.05f);
        EXPECT_NEAR(size.y, c.canvas.y, 0.05f);
        EXPECT_NEAR(canvas.scaleFactor() * size.x, c.width, 0.01f)
            << "the canvas covers the screen";
    }
}

TEST(CanvasScaler, HalfMatchBlendsTheTwoRatiosGeometrically) {
    // width ratio 0.5, height ratio 2: the log-space midpoint is 1
    EXPECT_NEAR(CanvasScaler::ScaleFactorFor({500, 2000}, {1000, 1000}, 0.5f), 1.f, 1e-5f);
    EXPECT_NEAR(CanvasScaler::ScaleFactorFor({500, 2000}, {1000, 1000}, 0.25f), std::exp2(-0.5f),
                1e-5f);
    // out-of-range match is clamped; unusable sizes give 1 instead of inf or NaN
    EXPECT_NEAR(CanvasScaler::ScaleFactorFor({500, 2000}, {1000, 1000}, 7), 2.f, 1e-5f);
    EXPECT_EQ(CanvasScaler::ScaleFactorFor({500, 2000}, {0, 1000}, 0), 1.f);
    EXPECT_EQ(CanvasScaler::ScaleFactorFor({0, 0}, {1000, 1000}, 0), 1.f);
}

TEST(CanvasScaler, ScreenChangeResizesTheCanvasAndStretchedChildrenFollow) {
    testing_support::TestWorld world(ScreenConfig(1080, 1920));
    Canvas& canvas = CreateUICanvas(world.scene(), "Canvas");
    RectTransform& safe = CreateUISafeArea(world.scene(), canvas.transform());
    // a badge pinned 100 units below the safe area's top edge, centred
    RectTransform& badge = CreateUIRect(world.scene(), "Badge", safe, {400, 200});
    badge.SetAnchors({0.5f, 1}, {0.5f, 1});
    badge.SetAnchoredPosition({0, -100});

    auto check = [&](int w, int h) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        vec2 size = canvas.rectTransform()->rectSize();
        EXPECT_NEAR(size.x, 3000, 0.01f);
        EXPECT_NEAR(size.y, 3000.f * h / w, 0.05f);
        EXPECT_NEAR(safe.rectSize().y, size.y * 0.9f, 0.05f);
        // the badge's centre in canvas space: top of the canvas minus the margin and 100
        EXPECT_NEAR(badge.position().y, size.y * 0.5f - size.y * 0.05f - 100, 0.05f);
        // and in pixels it stays inside the safe band
        auto centre = world.engine().ui().ScreenCenter(badge);
        ASSERT_TRUE(centre);
        EXPECT_LT(centre->y, h * 0.95f);
    };
    world.Step();
    check(1080, 1920);
    world.input().SetScreenSize(1080, 2400);
    world.Step();  // the UI system resizes canvases at the start of the frame
    check(1080, 2400);
}

TEST(CanvasScaler, ConstantPixelSizeAndDisabledScaler) {
    testing_support::TestWorld world(ScreenConfig(800, 1600));
    Canvas& canvas = CreateUICanvas(world.scene(), "Canvas");
    auto& scaler = *canvas.sceneObject().GetComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.constantScaleFactor = 2;
    canvas.Refresh();
    EXPECT_EQ(canvas.rectTransform()->rectSize(), vec2(400, 800));
    scaler.SetEnabled(false);
    EXPECT_EQ(canvas.rectTransform()->rectSize(), vec2(800, 1600));
}

}  // namespace
}  // namespace ui_test
