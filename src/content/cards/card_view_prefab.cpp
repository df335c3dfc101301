// The card tile template.
#include "content/cards/card_animations.h"
#include "content/cards/card_catalogue.h"
#include "content/cards/card_screen_parts.h"
#include "content/cards/card_screen_style.h"
#include "economy/cards/card_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/ui/ui.h"

namespace content::cards {

using namespace platform;
using Vardo::Cards::CardBehaviour;
using Vardo::Cards::CardRarity;

namespace {
// Matches the grid cells of the collection page and the purchase panel. The children below have
// fixed sizes and offsets, so a new tile size means changing both grids and the widgets here as
// well.
constexpr vec2 kTile{620, 800};
}

// Keeps one static Prefab and returns a copy of it. The builder captures nothing and takes its
// scene as an argument, so it is not tied to the scene that first asked for it. Children are
// created back to front, as a later sibling draws over an earlier one; moving a block changes what
// covers what.
Prefab CardViewPrefab() {
    static const Prefab prefab("CardView", [](Scene& s) -> SceneObject& {
        SceneObject& tile = s.CreateUIObject("CardView");
        tile.rectTransform()->SetSizeDelta(kTile);
        Image& root = tile.AddComponent<Image>();
        root.sprite = UIRoundedSprite();
        root.color = Color::Hex(palette::kWindowEdge);
        CardBehaviour& view = tile.AddComponent<CardBehaviour>();
        view.anim = &UIAnimator(tile, TileEnterController());

        // The index in `rarenesses` is the numeric CardRarity, so frames must be appended in enum
        // order. They start switched off, leaving the choice of frame to the view.
        for (int r = 0; r < Vardo::Cards::kCardRarityCount; ++r) {
            Image& frame =
                CreateUIImage(s, "Rarity" + std::to_string(r), root.transform(), vec2(0),
                              UIRoundedSprite(), RarityColor(static_cast<CardRarity>(r)));
            frame.rectTransform()->StretchToParent(12, 12, 12, 12);
            frame.raycastTarget = false;
            Image& inner = Panel(s, frame.transform(), "Inner", vec2(0), vec2(0),
                                 RarityShade(static_cast<CardRarity>(r)));
            // The large last inset leaves a band of frame colour at the bottom, behind the
            // progress row, which spans 40 to 170 units above the tile's lower edge.
            inner.rectTransform()->StretchToParent(26, 26, 26, 200);
            inner.raycastTarget = false;
            frame.sceneObject().SetActive(false);
            view.rarenesses.emplace_back(&frame.sceneObject());
        }

        Image& icon = CreateUIImage(s, "Icon", root.transform(), vec2(440), Sprite());
        icon.rectTransform()->SetAnchoredPosition(vec2(0, 90));
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        view.icon = &icon;

        Image& badge = CreateUIImage(s, "LevelBadge", root.transform(), vec2(190), UICircleSprite(),
                                     Color::Hex(palette::kWindowEdge));
        // The pivot is the corner itself, so this offset makes the badge stick out 20 units past
        // the tile's top left.
        Place(*badge.rectTransform(), vec2(0, 1), vec2(-20, 20), vec2(190));
        badge.raycastTarget = false;
        TextLabel& level = Label(s, badge.transform(), "Level", vec2(170, 150), vec2(0), "1", 100);
        view.levelText = &level;
        view.hideObjectsWhenItsBought.emplace_back(&badge.sceneObject());

        RectTransform& progress = CreateUIRect(s, "Progress", root.transform(), vec2(560, 130));
        Place(progress, vec2(0.5f, 0), vec2(0, 40), vec2(560, 130));
        // The bar, 430 wide and centred at -55, ends at x = 160, just where the ready arrow begins
        // (220 - 60). Widening one means moving the other.
        Slider& bar =
            Bar(s, progress, "Bar", vec2(430, 110), vec2(-55, 0), Color::Hex(palette::kBlue));
        view.upgradeSlider = &bar;
        view.upgradeText = &Label(s, bar.transform(), "Count", vec2(400, 100), vec2(0), "0/2", 80);
        Image& ready = CreateUIImage(s, "Ready", progress, vec2(120), UpArrowIcon());
        ready.rectTransform()->SetAnchoredPosition(vec2(220, 0));
        ready.raycastTarget = false;
        view.readyToUpgrade = &ready.sceneObject();
        // Shares the spot of the ready arrow. Both start active, so it is up to the view to show
        // one or the other.
        Image& normal = CreateUIImage(s, "Normal", progress, vec2(110), UpArrowIcon(),
                                      Color(0.45f, 0.45f, 0.5f, 0.9f));
        normal.rectTransform()->SetAnchoredPosition(vec2(220, 0));
        normal.raycastTarget = false;
        view.normalUpgrade = &normal.sceneObject();
        view.upgradeHodler = &progress.sceneObject();

        Image& equipped = CreateUIImage(s, "Equipped", root.transform(), vec2(170),
                                        UICircleSprite(), Color::Hex(palette::kGreen));
        Place(*equipped.rectTransform(), vec2(1, 1), vec2(20, 20), vec2(170));
        equipped.raycastTarget = false;
        Image& tick = CreateUIImage(s, "Tick", equipped.transform(), vec2(110), CheckIcon());
        tick.raycastTarget = false;
        equipped.sceneObject().SetActive(false);
        view.equippedCover = &equipped.sceneObject();

        // Starts active, unlike the equipped mark, so a tile looks locked until its view clears
        // the cover.
        Image& lock = CreateUIImage(s, "Locked", root.transform(), vec2(0), UIRoundedSprite(),
                                    Color(0.05f, 0.06f, 0.12f, 0.78f));
        lock.rectTransform()->StretchToParent();
        lock.raycastTarget = false;
        Image& padlock = CreateUIImage(s, "Padlock", lock.transform(), vec2(260), LockIcon());
        padlock.raycastTarget = false;
        view.lockCover = &lock.sceneObject();

        // last, so it is on top: the whole tile is the button; the purchase panel hides it
        Image& hit = CreateUIImage(s, "Hit", root.transform(), vec2(0), Sprite(), Color::Clear());
        hit.rectTransform()->StretchToParent();
        Button& button = hit.sceneObject().AddComponent<Button>();
        // The graphic is fully transparent, so a state tint would have nothing to show on.
        button.transition = Button::Transition::None;
        Ref<CardBehaviour> viewRef(&view);
        button.onClick.AddListener([viewRef] {
            if (viewRef) viewRef->OnClicked();
        });
        // Hiding this object takes the Button with it, so a tile in the purchase panel cannot be
        // pressed.
        view.hideObjectsWhenItsBought.emplace_back(&hit.sceneObject());
        return tile;
    });
    return prefab;
}

}  // namespace content::cards
