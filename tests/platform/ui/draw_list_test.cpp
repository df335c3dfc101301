// What the front end is given to draw: canvases in order, pixel rectangles with scale and
// rotation, clipping, fills, text sizes and state looks.
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Builds small UI scenes, asks the UI system for a draw list and checks its canvases, items and
// pixel geometry. Find links a widget to its item by comparing image and text pointers, and its
// null result doubles as the check that a graphic was left out. Tests that change a widget build
// the list again and look the item up afresh instead of reading the earlier one.
const UIDrawItem* Find(const UIDrawList& list, const Graphic& g) {
    for (const UIDrawItem& item : list.items)
        if (item.image == &g || item.text == &g) return &item;
    return nullptr;
}

TEST(DrawList, CanvasesBottomToTopAndItemsInHierarchyOrder) {
    UIWorld w;  // overlay, order 0
    Canvas& popup = w.MakeCanvas("Popup", 10);
    w.MakeCanvas("Low", -5);
    // Order 99 is above that of every overlay here, yet this canvas is expected before them: the
    // render mode is decided first and the sorting order only ranks canvases within it.
    Canvas& cam = w.MakeCanvas("Camera", 99);
    cam.renderMode = RenderMode::ScreenSpaceCamera;
    Canvas& world3d = CreateUICanvas(w.scene(), "Life Bar");
    world3d.renderMode = RenderMode::WorldSpace;
    Image& panel = w.Box("Panel", {500, 1000}, {400, 400});
    Image& icon = w.Box("Icon", {500, 1000}, {100, 100}, &panel.transform());
    Image& later = w.Box("Later", {500, 1000}, {50, 50});
    w.Box("Popup Image", {500, 1000}, {50, 50}, &popup.transform());
    Canvas& hidden = w.MakeCanvas("Hidden", 20);
    w.Box("Hidden Image", {500, 1000}, {50, 50}, &hidden.transform());
    // The canvas has an image, and empty canvases such as Low are still listed, so its absence
    // below comes from being disabled.
    hidden.SetEnabled(false);

    const UIDrawList& list = w.ui().BuildDrawList();
    std::vector<std::string> order;
    for (const UIDrawCanvas& c : list.canvases) order.push_back(c.canvas->name());
    // World space comes first, then the camera canvas, then the overlays by rising order: -5, 0,
    // 10.
    EXPECT_EQ(order, (std::vector<std::string>{"Life Bar", "Camera", "Low", "Canvas", "Popup"}));
    // A canvas owns a run of the shared item array, starting at firstItem. The run is depth first
    // with parents ahead of children, so Icon precedes Later as a child of Panel.
    const UIDrawCanvas& main = list.canvases[3];
    ASSERT_EQ(main.itemCount, 3u);
    EXPECT_EQ(list.items[main.firstItem].image, &panel);
    EXPECT_EQ(list.items[main.firstItem + 1].image, &icon);
    EXPECT_EQ(list.items[main.firstItem + 2].image, &later);
    EXPECT_EQ(list.screenWidth, UIWorld::kW);
}

TEST(DrawList, PixelRectanglesIncludeScaleRotationAndTheCanvasScale) {
    testing_support::TestWorld world(ScreenConfig(1080, 1920));
    Canvas& canvas = CreateUICanvas(world.scene(), "Canvas");  // 3000 wide: 0.36 px per unit
    Image& coin = CreateUIImage(world.scene(), "Coin", canvas.transform(), {500, 250});
    coin.rectTransform()->SetAnchoredPosition({1000, -500});
    TextLabel& label =
        CreateUIText(world.scene(), "Count", canvas.transform(), {800, 200}, "12/25", 100);

    const UIDrawList& list = world.engine().ui().BuildDrawList();
    const UIDrawItem* item = Find(list, coin);
    ASSERT_TRUE(item);
    const float s = 1080.f / 3000;
    // With s = 0.36 the coin's centre is at (900, 780) and its size is 180 by 90, which puts the
    // lower-left corner at (810, 735).
    ExpectRect(item->bounds, {540 + (1000 - 250) * s, 960 + (-500 - 125) * s, 500 * s, 250 * s});
    EXPECT_NEAR(item->pixelsPerUnit, s, 1e-5f);
    EXPECT_NEAR(Find(list, label)->fontSize, 100 * s, 1e-3f);
    EXPECT_EQ(Find(list, label)->kind, UIDrawItem::Kind::Text);

    // a pop animation scales about the pivot; a turn is reported and the corners follow it
    coin.transform().SetLocalScale({1.5f, 1.5f, 1});
    coin.transform().SetLocalEulerAngles({0, 0, 90});
    item = Find(world.engine().ui().BuildDrawList(), coin);
    EXPECT_NEAR(item->rotation, 90, 1e-3f);
    // The reported size includes the scale but not the turn: 500 * 1.5 * 0.36 = 270 wide and 135
    // tall. The bounds enclose the turned corners, so their width is 135.
    EXPECT_NEAR(item->size.x, 750 * s, 1e-3f);
    EXPECT_NEAR(item->size.y, 375 * s, 1e-3f);
    EXPECT_NEAR(item->bounds.width, 375 * s, 1e-3f);  // turned: the bounds swap
    EXPECT_NEAR(item->bounds.center().x, 540 + 1000 * s, 1e-3f);
    EXPECT_NEAR(item->fontSize, 0, 0);
}

TEST(DrawList, ClipFillAndStateLooks) {
    UIWorld w;
    ScrollView& scroll = CreateUIScrollView(w.scene(), "Scroll", w.canvas->transform(), {600, 800});
    Image& tile = CreateUIImage(w.scene(), "Tile", *scroll.content, {100, 100});
    Image& bar = w.Box("Bar", {500, 300}, {400, 40});
    bar.type = Image::Type::Filled;
    bar.SetFillAmount(0.25f);
    Image& right = w.Box("Right", {500, 200}, {400, 40});
    right.type = Image::Type::Filled;
    right.fillOrigin = 1;
    right.SetFillAmount(0.5f);
    Image& gone = w.Box("Gone", {500, 100}, {40, 40});
    gone.color.a = 0;  // an empty equip slot's icon: not drawn, still hit
    int clicks = 0;
    Button& buy = w.MakeButton("Buy", {500, 1700}, {300, 120}, &clicks);
    Sprite locked = Sprite::Create("test/locked", SpriteShape::Lock, Color::Hex(0x888888));
    buy.transition = Button::Transition::SpriteSwap;
    buy.disabledSprite = locked;
    buy.SetInteractable(false);

    const UIDrawList& list = w.ui().BuildDrawList();
    const UIDrawItem* t = Find(list, tile);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->clipped);
    // The scroll view sits at the screen centre (500, 1000), so its 600 by 800 rectangle starts at
    // 500 - 300 and 1000 - 400.
    ExpectRect(t->clip, {200, 600, 600, 800});
    EXPECT_FALSE(Find(list, bar)->clipped);
    // Both bars span x 300 to 700. A quarter fill from the left covers 300 to 400; with fillOrigin
    // 1 a half fill is held to the right end and covers 500 to 700.
    ExpectRect(Find(list, bar)->fillBounds, {300, 280, 100, 40});
    ExpectRect(Find(list, right)->fillBounds, {500, 180, 200, 40});
    EXPECT_EQ(Find(list, gone), nullptr);
    EXPECT_EQ(w.ui().Raycast({500, 100}), &gone);
    const UIDrawItem* b = Find(list, *buy.sceneObject().GetComponent<Image>());
    EXPECT_EQ(b->sprite, locked);
    buy.SetInteractable(true);
    b = Find(w.ui().BuildDrawList(), *buy.sceneObject().GetComponent<Image>());
    EXPECT_EQ(b->sprite, UIRoundedSprite()) << "the image's own sprite again";
}

TEST(DrawList, AutoSizedTextShrinksToItsRectangle) {
    UIWorld w;
    TextLabel& label =
        CreateUIText(w.scene(), "Price", w.canvas->transform(), {300, 100}, "1", 200);
    label.autoSize = true;
    label.fontSizeMin = 20;
    label.fontSizeMax = 200;
    float one = label.ResolvedFontSize();
    label.text = "1234567890";
    // The size is worked out from the current text on each call, so assigning the text is enough
    // and no refresh is needed.
    float ten = label.ResolvedFontSize();
    EXPECT_LE(ten, one);
    EXPECT_LE(TextLabel::EstimateExtent(label.text, ten, true).x, 300 + 1e-3f);
    label.text = std::string(200, 'x');
    EXPECT_FLOAT_EQ(label.ResolvedFontSize(), 20) << "never below the minimum";
}

TEST(DrawList, WorldSpaceCanvasesGiveWorldCornersAndTakeNoPointer) {
    testing_support::TestWorld world;
    Canvas& bars = CreateUICanvas(world.scene(), "Bars");
    bars.renderMode = RenderMode::WorldSpace;
    RectTransform& rt = *bars.rectTransform();
    rt.SetSizeDelta({2, 0.5f});
    rt.SetPosition({10, 3, 0});
    Image& fill = CreateUIImage(world.scene(), "Fill", rt, {0, 0});
    // Created with zero size and then stretched, the image takes the canvas's full 2 by 0.5 units.
    fill.rectTransform()->StretchToParent();
    const UIDrawList& list = world.engine().ui().BuildDrawList();
    const UIDrawItem* item = Find(list, fill);
    ASSERT_TRUE(item);
    // The canvas is centred on (10, 3), so corner 0 lies on the left edge at 10 - 1 and corner 2
    // on the top edge at 3 + 0.25.
    EXPECT_NEAR(item->worldCorners[0].x, 9, 1e-4f);
    EXPECT_NEAR(item->worldCorners[2].y, 3.25f, 1e-4f);
    EXPECT_EQ(rt.rectSize(), vec2(2, 0.5f)) << "not sized to the screen";
    EXPECT_FALSE(world.engine().ui().ScreenCenter(fill));
}

}  // namespace
}  // namespace ui_test
