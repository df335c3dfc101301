// The level's screens on every phone and tablet shape: every control a player can press on the
// start screen, the card screens and the stat page lies inside the screen and is reachable, and
// the canvas follows a change of shape while the level runs.
#include "content/game.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"
#include "ui/in_game_ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using testing_support::TestWorld;

struct Shape {
    const char* name;
    int width, height;
};

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    static EngineConfig Sized(int width, int height) {
        EngineConfig c;
        c.screenWidth = width;
        c.screenHeight = height;
        return c;
    }

    ScreenShapes() : world(Sized(GetParam().width, GetParam().height)) {
        testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
        content::RegisterGame(world.engine());
        world.engine().LoadSceneNow(content::kLevelSceneIndex);
        world.Step(3);
    }

    Button* ButtonAt(const std::string& path) {
        SceneObject* o = world.scene().Find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }

    /// Every button now shown (bought or not yet affordable) lies inside the screen, to a
    /// pixel; returns how many were checked.
    int ExpectControlsOnScreen(const char* screen) {
        const Shape& s = GetParam();
        int checked = 0;
        for (Button* b : world.scene().FindObjectsOfType<Button>()) {
            // Cards in the scrolling collection may lie past its window: they scroll.
            if (!b->isActiveAndEnabled() || b->GetComponentInParent<ScrollView>()) continue;
            std::optional<Rect> r = world.engine().ui().ScreenRect(*b);
            if (!r) continue;
            // The full-screen tap-to-start control and the veils are the screen itself.
            if (r->width >= s.width * 0.99f) continue;
            ++checked;
            const std::string what = std::string(screen) + ": " + b->sceneObject().name;
            EXPECT_GE(r->x, -1) << what;
            EXPECT_GE(r->y, -1) << what;
            EXPECT_LE(r->x + r->width, s.width + 1) << what;
            EXPECT_LE(r->y + r->height, s.height + 1) << what;
        }
        return checked;
    }

    TestWorld world;
};

TEST_P(ScreenShapes, EveryControlOfTheStartAndCardScreensFitsTheScreen) {
    EXPECT_GE(ExpectControlsOnScreen("start"), 4) << "cards and the three upgrades";

    Button* cards = ButtonAt("Canvas/TapToStartPanel/Safe Area/CardsButtonSlot/CardsButton");
    ASSERT_NE(cards, nullptr);
    cards->onClick.Invoke();
    world.Step(3);
    EXPECT_GE(ExpectControlsOnScreen("cards"), 5) << "tabs, close and the two packs";
    Button* close = ButtonAt("Canvas/CardsAndStats/Safe Area/Top/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(world.engine().ui().IsReachable(*close));
    // The top strip behind the coin counter meets the screens' ground across the whole width,
    // however far the HUD is scaled: nothing of the level shows between them.
    SceneObject* strip = world.scene().Find("Canvas/Safe Area/ShopHeader");
    SceneObject* ground = world.scene().Find("Canvas/CardsAndStats/Background");
    ASSERT_TRUE(strip && ground);
    ASSERT_TRUE(strip->activeInHierarchy()) << "shown with the card screens";
    std::optional<Rect> sr = world.engine().ui().ScreenRect(*strip->GetComponent<Image>());
    std::optional<Rect> gr = world.engine().ui().ScreenRect(*ground->GetComponent<Image>());
    ASSERT_TRUE(sr && gr);
    EXPECT_LE(sr->y, gr->y + gr->height) << "the strip reaches down to the ground";
    EXPECT_LE(sr->x, 0);
    EXPECT_GE(sr->x + sr->width, GetParam().width);

    Button* stats = ButtonAt("Canvas/CardsAndStats/Safe Area/Top/StatsTab");
    ASSERT_NE(stats, nullptr);
    stats->onClick.Invoke();
    world.Step(3);
    EXPECT_GE(ExpectControlsOnScreen("stats"), 3) << "tabs and close at least";
}

INSTANTIATE_TEST_SUITE_P(PhonesAndTablets, ScreenShapes,
                         ::testing::Values(Shape{"phone_16_9", 1080, 1920},
                                           Shape{"phone_9_19_5", 1080, 2340},
                                           Shape{"phone_9_21", 1080, 2520},
                                           Shape{"tablet_3_4", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenShapeChange, TheCanvasFollowsTheWindowWhileTheLevelRuns) {
    testing_support::ExpectError(testing_support::kNewGameError);  // a fresh data folder
    EngineConfig config;
    config.screenWidth = 1080;
    config.screenHeight = 1920;
    TestWorld world(config);
    content::RegisterGame(world.engine());
    world.engine().LoadSceneNow(content::kLevelSceneIndex);
    world.Step(3);
    SceneObject* canvas = world.scene().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution(), vec2(3000, 1440));
    const struct {
        int w, h;
        vec2 reference;
    } steps[] = {
        {1080, 2400, {2560, 1440}}, {1536, 2048, {4100, 1440}}, {1080, 1920, {3000, 1440}}};
    for (const auto& s : steps) {
        world.input().SetScreenSize(s.w, s.h);
        world.Step(2);
        EXPECT_EQ(scaler->referenceResolution(), s.reference) << s.w << "x" << s.h;
        EXPECT_EQ(scaler->referenceResolution(), InGameUI::ReferenceResolutionFor(s.w, s.h));
    }
}

}  // namespace
