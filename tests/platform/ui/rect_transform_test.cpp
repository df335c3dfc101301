// Anchors, pivots and stretching in a parent that changes size; the anchored position as the
// stored placement through re-parenting and Transform moves.
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Checks how anchors, pivots, offsets and parent size combine into a rectangle, and how the
// anchored position reacts to moves and re-parenting. The fixture supplies a 400 by 200 parent,
// Child adds elements under it or under another given parent, and InParent converts the outcome to
// lower-left based coordinates for comparison. The usual pattern is to place a child, resize the
// parent and read the child again with no update call in between.
class RectTransforms : public testing::Test {
protected:
    testing_support::TestWorld world;
    // Must stay below world: members are initialised in declaration order, and this one creates
    // its object in that world's scene.
    RectTransform& parent = *world.scene().CreateUIObject("Parent").rectTransform();

    RectTransform& Child(std::string name, RectTransform* p = nullptr) {
        return *world.scene().CreateUIObject(std::move(name), p ? p : &parent).rectTransform();
    }
    void SetUp() override { parent.SetSizeDelta({400, 200}); }
};

// Lower-left corner and size of `r` in its parent's space measured from the parent's
// lower-left corner.
Rect InParent(const RectTransform& r, const RectTransform& p) {
    Rect own = r.rect();
    // The local position is where the pivot lies, own.min() leads from there to the lower-left
    // corner, and subtracting the parent's minimum moves the origin to its corner. For the
    // bottom-right case: (140, -60) + (-50, -25) - (-200, -100) = (290, 15). Rotation and scale
    // are not taken into account.
    vec2 ll = vec2(r.localPosition()) + own.min() - p.rect().min();
    return {ll.x, ll.y, own.width, own.height};
}

TEST_F(RectTransforms, PointAnchorsKeepTheirDistanceToTheAnchoredEdgeWhenTheParentResizes) {
    struct Case {
        const char* what;
        vec2 anchor, pivot, anchored;
        Rect at400x200, at800x600;
    };
    const Case cases[] = {
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {10, -20},
         {10, 200 - 20 - 50, 100, 50},
         {10, 600 - 20 - 50, 100, 50}},
        {"bottom-right, centre pivot",
         {1, 0},
         {0.5f, 0.5f},
         {-60, 40},
         {400 - 60 - 50, 40 - 25, 100, 50},
         {800 - 60 - 50, 40 - 25, 100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 75, 100, 50}, {350, 275, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the parent at 800 by 600.
        parent.SetSizeDelta({400, 200});
        RectTransform& r = Child(c.what);
        r.SetAnchors(c.anchor, c.anchor);
        r.SetPivot(c.pivot);
        r.SetSizeDelta({100, 50});
        r.SetAnchoredPosition(c.anchored);
        ExpectRect(InParent(r, parent), c.at400x200);
        parent.SetSizeDelta({800, 600});
        ExpectRect(InParent(r, parent), c.at800x600);
        EXPECT_EQ(r.anchoredPosition(), c.anchored) << "the stored placement is unchanged";
    }
}

TEST_F(RectTransforms, StretchedChildrenResizeWithTheParentAndPassItOn) {
    RectTransform& panel = Child("Panel");
    panel.StretchToParent(10, 20, 30, 40);  // left, right, top, bottom
    ExpectRect(InParent(panel, parent), {10, 40, 400 - 30, 200 - 70});

    RectTransform& bar = Child("Bar", &panel);  // full-width strip along the panel's bottom
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetPivot({0.5f, 0});
    // On the stretched x axis the size delta is added to the anchor span, so -20 leaves 10 units
    // free on each side. On y the anchors coincide and 30 is the height itself.
    bar.SetSizeDelta({-20, 30});
    bar.SetAnchoredPosition({0, 5});
    RectTransform& fixed = Child("Fixed", &panel);  // a fixed box at the panel's right edge
    fixed.SetAnchors({1, 0.5f}, {1, 0.5f});
    fixed.SetSizeDelta({50, 50});

    parent.SetSizeDelta({1000, 500});
    ExpectRect(InParent(panel, parent), {10, 40, 1000 - 30, 500 - 70});
    ExpectRect(InParent(bar, panel), {10, 5, 970 - 20, 30});
    // The pivot is on the panel's right edge, so half of the box sticks out beyond it.
    ExpectRect(InParent(fixed, panel), {970 - 25, (430 - 50) / 2.f, 50, 50});
    // world placement follows: the bar's lower-left corner in the parent's space
    vec3 corners[4];
    bar.GetWorldCorners(corners);
    vec2 ll = vec2(parent.InverseTransformPoint(corners[0])) - parent.rect().min();
    // Margins add up through the levels: the panel's 10 plus the bar's 10 across, the panel's 40
    // plus the bar's 5 upwards.
    EXPECT_NEAR(ll.x, 10 + 10, 1e-3f);
    EXPECT_NEAR(ll.y, 40 + 5, 1e-3f);
}

TEST_F(RectTransforms, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform& r = Child("R");
    r.SetAnchors({0.25f, 0}, {0.75f, 1});
    r.SetPivot({0.2f, 0.7f});
    r.SetOffsetMin({5, 6});
    r.SetOffsetMax({-7, -8});
    EXPECT_NEAR(r.offsetMin().x, 5, 1e-4f);
    EXPECT_NEAR(r.offsetMin().y, 6, 1e-4f);
    EXPECT_NEAR(r.offsetMax().x, -7, 1e-4f);
    EXPECT_NEAR(r.offsetMax().y, -8, 1e-4f);
    // The anchors span x 100 to 300 and the full height. The offsets then cut 5 + 7 from the width
    // and 6 + 8 from the height, whatever the uneven pivot.
    ExpectRect(InParent(r, parent), {100 + 5, 6, 200 - 12, 200 - 14});
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_NEAR(r.rectSize().x, 150, 1e-4f);
    // The anchors stay as they are, so the width of 150 is stored as its difference from their 200
    // unit span.
    EXPECT_NEAR(r.sizeDelta().x, 150 - 200, 1e-4f);
}

TEST_F(RectTransforms, PivotMovesTheRectangleAroundThePosition) {
    RectTransform& r = Child("R");
    r.SetSizeDelta({100, 40});
    r.SetPivot({0, 0});
    ExpectRect(r.rect(), {0, 0, 100, 40});
    r.SetPivot({1, 0.5f});
    // The rectangle is measured from the pivot, so its minimum is minus pivot times size: -1 * 100
    // and -0.5 * 40.
    ExpectRect(r.rect(), {-100, -20, 100, 40});
    EXPECT_EQ(vec2(r.localPosition()), vec2(0)) << "point anchors: the pivot stays put";
}

TEST_F(RectTransforms, TransformMovesUpdateTheAnchoredPosition) {
    RectTransform& r = Child("R");
    r.SetAnchors({0, 0}, {0, 0});  // anchored to the parent's lower-left corner
    r.SetAnchoredPosition({30, 40});
    EXPECT_EQ(vec2(r.localPosition()), vec2(-200 + 30, -100 + 40));
    r.SetLocalPosition({0, 0, 5});
    // Local (0, 0) is the parent's centre, which is (200, 100) away from its lower-left corner,
    // where the anchors are.
    EXPECT_EQ(r.anchoredPosition(), vec2(200, 100));
    r.SetPosition(parent.TransformPoint({10, 10, 0}));
    EXPECT_EQ(r.anchoredPosition(), vec2(210, 110));
    EXPECT_EQ(r.localPosition().z, 0);
}

TEST_F(RectTransforms, ReparentingKeepsAnchoredPlacementOrWorldPlacement) {
    RectTransform& other = *world.scene().CreateUIObject("Other").rectTransform();
    other.SetSizeDelta({1000, 1000});
    other.SetLocalPosition({500, 0, 0});

    // without world position: a prefab tile keeps its anchored position in the new parent
    RectTransform& tile = *world.scene().CreateUIObject("Tile").rectTransform();
    tile.SetAnchors({0, 1}, {0, 1});
    tile.SetPivot({0, 1});
    tile.SetSizeDelta({80, 80});
    tile.SetAnchoredPosition({10, -10});
    tile.SetParent(&parent, false);
    EXPECT_EQ(tile.anchoredPosition(), vec2(10, -10));
    ExpectRect(InParent(tile, parent), {10, 200 - 10 - 80, 80, 80});

    // with world position: same place and same visible size, even for a stretched element
    RectTransform& strip = Child("Strip");
    strip.StretchToParent(0, 0, 0, 0);
    vec3 before[4];
    strip.GetWorldCorners(before);
    strip.SetParent(&other, true);
    vec3 after[4];
    strip.GetWorldCorners(after);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
    }
    other.SetSizeDelta({1100, 1000});
    // Keeping 400 units of width under a 1000 wide parent makes the size delta -600, and the
    // anchors stay stretched. At 1100 the width is therefore 1100 - 600 = 500.
    EXPECT_NEAR(strip.rectSize().x, 400 + 100, 1e-3f) << "and it stretches with its new parent";
}

TEST_F(RectTransforms, AnchorTweenMovesTheElement) {
    RectTransform& r = Child("R");
    Tween::AnchorPos(r, {100, 0}, 0.5f).SetEase(Ease::Linear);
    world.StepSeconds(0.25f);
    // Halfway through a linear tween the value is about 50. The tolerance of 2 equals 0.01 s of
    // movement at 200 units per second, which allows for time advancing in whole frames.
    EXPECT_NEAR(r.anchoredPosition().x, 50, 2);
    world.StepSeconds(0.3f);
    EXPECT_EQ(r.anchoredPosition(), vec2(100, 0));
    EXPECT_EQ(vec2(r.localPosition()), vec2(100, 0));
}

}  // namespace
}  // namespace ui_test
