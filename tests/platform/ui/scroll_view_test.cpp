// Scroll views: normalized position, clamped drags, inertia, clipping, taps versus drags on
// tiles, and a grid of tiles reordered by sibling index.
#include "ui_fixture.h"

namespace ui_test {
namespace {

// A 600 x 800 view centred on the screen (pixels x 200..800, y 600..1400) over a content
// 2000 units tall: 1200 units hidden.
class ScrollViews : public testing::Test {
protected:
    UIWorld w;
    ScrollView& scroll = CreateUIScrollView(w.scene(), "Cards", w.canvas->transform(), {600, 800});
    RectTransform& content = *scroll.content;

    void SetUp() override {
        content.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 2000);
    }
    float scrolled() const { return content.anchoredPosition().y; }  // 0 at the top
};

TEST_F(ScrollViews, NormalizedPositionMapsTopToOneAndBottomToZero) {
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    const std::pair<float, float> cases[] = {{0, 1200},    {0.5f, 600}, {1, 0},
                                             {0.25f, 900}, {2, 0},      {-1, 1200}};
    for (auto [set, want] : cases) {
        SCOPED_TRACE(set);
        scroll.SetVerticalNormalizedPosition(set);
        EXPECT_NEAR(scrolled(), want, 1e-3f);
        EXPECT_NEAR(scroll.verticalNormalizedPosition(), Clamp01(set), 1e-5f);
    }
}

TEST_F(ScrollViews, DragsMoveTheContentAndStopAtTheEnds) {
    scroll.inertia = false;
    w.Drag({500, 900}, {500, 1200});  // finger up 300: the content follows
    EXPECT_NEAR(scrolled(), 300, 1e-3f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.75f, 1e-4f);
    w.Drag({500, 1200}, {500, 600});  // down 600: stops at the top
    EXPECT_NEAR(scrolled(), 0, 1e-3f);
    w.Drag({500, 700}, {500, 1390});
    w.Drag({500, 700}, {500, 1390});  // twice 690 up: stops at the bottom
    EXPECT_NEAR(scrolled(), 1200, 1e-3f);
    w.Drag({500, 1000}, {800, 1000});  // sideways: a vertical view does not move
    EXPECT_NEAR(content.anchoredPosition().x, 0, 1e-4f);
}

TEST_F(ScrollViews, AFlickCoastsOnThenStopsAndNeverLeavesTheBounds) {
    w.Down({500, 700});
    for (int i = 1; i <= 4; ++i) w.Move({500, 700 + 60.f * i});
    w.Up({500, 940});
    float atRelease = scrolled();
    EXPECT_GT(scroll.velocity().y, 0);
    w.world.StepSeconds(0.2f);
    EXPECT_GT(scrolled(), atRelease) << "inertia carries it on";
    w.world.StepSeconds(5);
    EXPECT_EQ(scroll.velocity(), vec2(0)) << "and it comes to rest";
    float rest = scrolled();
    EXPECT_LE(rest, 1200);
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(scrolled(), rest);

    // a hard flick toward the end stops exactly at the end; it also coasts while paused
    Time::SetTimeScale(0);
    scroll.SetVerticalNormalizedPosition(0.2f);
    w.Down({500, 700});
    for (int i = 1; i <= 3; ++i) w.Move({500, 700 + 200.f * i});
    w.Up({500, 1300});
    w.world.StepSeconds(3);
    EXPECT_NEAR(scrolled(), 1200, 1e-3f);
    EXPECT_EQ(scroll.velocity().y, 0);
    Time::SetTimeScale(1);
}

TEST_F(ScrollViews, AContentSmallerThanTheViewStaysPinnedToItsTop) {
    content.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    scroll.inertia = false;
    w.Drag({500, 900}, {500, 1200});
    EXPECT_NEAR(scrolled(), 0, 1e-3f);
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scrolled(), 0, 1e-3f);
}

TEST_F(ScrollViews, TilesClickOnATapButNotOnADragAndAreClippedToTheView) {
    int clicks = 0;
    Button& tile = CreateUIButton(w.scene(), "Tile", content, {200, 200}, "1");
    auto& rt = *tile.sceneObject().rectTransform();
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetAnchoredPosition({0, -100});  // pixels x 400..600, y 1200..1400
    tile.onClick.AddListener([&] { ++clicks; });

    w.Tap({500, 1300});
    EXPECT_EQ(clicks, 1);
    w.Down({500, 1300});
    w.Move({500, 1305});  // under the drag threshold: still a press
    EXPECT_TRUE(tile.isPressed());
    w.Move({500, 1340});  // past it: the scroll view takes over
    EXPECT_FALSE(tile.isPressed());
    EXPECT_TRUE(scroll.isDragging());
    w.Up({500, 1340});
    EXPECT_EQ(clicks, 1) << "a scroll that started on a tile does not click it";

    scroll.StopMovement();
    scroll.SetVerticalNormalizedPosition(1);
    rt.SetAnchoredPosition({0, 100});  // now above the view: pixels y 1400..1600
    EXPECT_EQ(w.ui().Raycast({500, 1500}), nullptr) << "clipped by the viewport";
    EXPECT_FALSE(w.ui().IsReachable(tile));
}

TEST_F(ScrollViews, AGridOfTilesFitsTheContentAndMovesATileToTheFront) {
    auto& grid = content.sceneObject().AddComponent<LayoutGroup>();
    grid.kind = LayoutGroup::Kind::Grid;
    grid.cellSize = {180, 180};
    grid.spacing = {15, 20};
    grid.padding = {15, 15, 10, 10};
    grid.fitContent = true;
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 10; ++i)
        tiles.push_back(&CreateUIRect(w.scene(), "Tile" + std::to_string(i), content, {50, 50}));

    // 600 wide less 30 of padding: exactly 3 columns of 180 with 2 gaps of 15
    grid.Rebuild();
    EXPECT_NEAR(content.rectSize().y, 10 + 4 * 180 + 3 * 20 + 10, 1e-3f);  // 4 rows
    auto topLeft = [&](const RectTransform& t) {
        Rect r = t.rect();
        vec2 p = vec2(t.localPosition()) + r.min() - content.rect().min();
        return vec2(p.x, content.rectSize().y - (p.y + r.height));  // measured down from the top
    };
    EXPECT_EQ(topLeft(*tiles[0]), vec2(15, 10));
    EXPECT_EQ(topLeft(*tiles[4]), vec2(15 + 195, 10 + 200));
    EXPECT_EQ(tiles[4]->rectSize(), vec2(180, 180)) << "a grid sizes its cells";

    // a bought card: scroll to the top, its tile becomes the first
    scroll.SetVerticalNormalizedPosition(0);
    tiles[7]->SetAsFirstSibling();
    scroll.SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(scrolled(), 0, 1e-3f);
    EXPECT_EQ(topLeft(*tiles[7]), vec2(15, 10));
    EXPECT_EQ(topLeft(*tiles[0]), vec2(15 + 195, 10));
    auto centre = w.ui().ScreenCenter(*tiles[7]);
    EXPECT_NEAR(centre->x, 200 + 15 + 90, 1e-3f);
    EXPECT_NEAR(centre->y, 1400 - 10 - 90, 1e-3f);

    // inactive tiles leave no gap; the engine relayouts by itself each frame
    tiles[7]->sceneObject().SetActive(false);
    w.world.Step();
    EXPECT_EQ(topLeft(*tiles[0]), vec2(15, 10));
}

TEST(LayoutGroups, RowsAndColumnsFollowTheirChildrenSizes) {
    UIWorld w;
    RectTransform& row = CreateUIRect(w.scene(), "Guns", w.canvas->transform(), {100, 120});
    auto& layout = row.sceneObject().AddComponent<LayoutGroup>();
    layout.kind = LayoutGroup::Kind::Horizontal;
    layout.spacing = {10, 0};
    layout.padding = {5, 5, 0, 0};
    layout.fitContent = true;
    layout.childAlignment = TextAlignment::MiddleCenter;
    RectTransform& a = CreateUIRect(w.scene(), "A", row, {100, 100});
    RectTransform& b = CreateUIRect(w.scene(), "B", row, {60, 40});
    w.world.Step();
    EXPECT_NEAR(row.rectSize().x, 5 + 100 + 10 + 60 + 5, 1e-3f);
    EXPECT_NEAR(b.localPosition().x - a.localPosition().x, 50 + 10 + 30, 1e-3f);
    EXPECT_NEAR(b.localPosition().y, a.localPosition().y, 1e-3f) << "centred across";
    layout.controlChildCrossSize = true;
    layout.Rebuild();
    EXPECT_NEAR(b.rectSize().y, 120, 1e-3f);
}

}  // namespace
}  // namespace ui_test
