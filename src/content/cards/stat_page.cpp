// The STATS page: one tile per stat with its buy button.
#include "content/cards/card_animations.h"
#include "content/cards/card_screen_parts.h"
#include "content/cards/card_screen_style.h"
#include "content/cards/stat_catalogue.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/ui.h"
#include "stats/stat_ui.h"
#include "stats/stats_handler.h"
#include "ui/hold_button.h"

#include <string>

namespace content::cards {

using namespace platform;
using Vardo::Stats::StatsHandler;
using Vardo::Stats::StatUI;

namespace {

// Tile and button sizes in canvas units. BuildStatPage derives the column height from kTile, and
// both kinds of buy button and the MAX plate are sized by kBuy, so they change together.
constexpr vec2 kTile{2700, 1150};
constexpr vec2 kBuy{900, 400};

Sprite ButtonSprite(const char* name, unsigned rgb) {
    SpriteDesc d;
    d.name = name;
    d.shape = SpriteShape::RoundedRect;
    d.cornerRadius = 0.25f;
    d.color = Color::Hex(rgb);
    return Sprite::Create(std::move(d));
}

/// A press-and-hold buy button with a coin icon and the price as its "Label" child.
SceneObject& HoldBuyButton(Scene& s, Transform& parent, StatUI& ui) {
    // The name "HoldBuy" sets it apart from the "Buy" object of the plain button. Both hang
    // directly under the tile.
    Image& image =
        CreateUIImage(s, "HoldBuy", parent, kBuy, ButtonSprite("stats/buy", palette::kGreen));
    Place(*image.rectTransform(), vec2(1, 0.5f), vec2(-60, -300), kBuy);
    image.sceneObject().AddComponent<EventTrigger>();
    HoldButton& hold = image.sceneObject().AddComponent<HoldButton>();
    // HoldButton is handed its image and three faces here: the sprite the image already shows
    // counts as the normal one, so the image must be created first.
    hold.buttonValues.image = &image;
    hold.buttonValues.normalImage = image.sprite;
    hold.buttonValues.pressedImage = ButtonSprite("stats/buy_pressed", 0x2FA84A);
    hold.buttonValues.disabledImage = ButtonSprite("stats/buy_disabled", palette::kGrey);
    // The listener captures a Ref and tests it at each press, so a press with no tile behind it
    // does nothing.
    Ref<StatUI> tile(&ui);
    hold.onClick.AddListener([tile] {
        if (tile) tile->Buy();
    });
    ui.holdButton = &hold;
    // The icon is a square of 400 x 0.65 = 260 units, so it follows the button's height if kBuy
    // changes.
    Image& icon = CreateUIImage(s, "Icon", image.transform(), vec2(kBuy.y * 0.65f), CoinIcon());
    Place(*icon.rectTransform(), vec2(0, 0.5f), vec2(60, 0), vec2(kBuy.y * 0.65f));
    // With ray casts off, a press on the coin reaches the button's own image.
    icon.raycastTarget = false;
    TextLabel& price = Label(s, image.transform(), "Label", vec2(560, 260), vec2(110, 0), "0", 150);
    ui.priceText = &price;
    return image.sceneObject();
}

SceneObject& PlainBuyButton(Scene& s, Transform& parent, StatUI& ui) {
    Button& b =
        BigButton(s, parent, "Buy", kBuy, vec2(0), Color::Hex(palette::kGreen), "0", CoinIcon());
    Place(*b.sceneObject().rectTransform(), vec2(1, 0.5f), vec2(-60, -300), kBuy);
    // the same faces as the hold buttons, so that every tile shows "can't pay" alike
    Image& face = *b.GetComponent<Image>();
    // The sprite carries the colour and the white tint below leaves it alone. A coloured tint
    // would multiply with the pressed and grey faces as well.
    face.sprite = ButtonSprite("stats/buy", palette::kGreen);
    face.color = Color::White();
    // Sprite swapping is what puts the two sprites below to use; the normal face is the one set on
    // the image above.
    b.transition = Button::Transition::SpriteSwap;
    b.pressedSprite = ButtonSprite("stats/buy_pressed", 0x2FA84A);
    b.disabledSprite = ButtonSprite("stats/buy_disabled", palette::kGrey);
    if (Transform* coin = b.transform().Find("Icon"))
        Place(*coin->sceneObject().rectTransform(), vec2(0, 0.5f), vec2(60, 0),
              vec2(kBuy.y * 0.65f));
    Ref<StatUI> tile(&ui);
    b.onClick.AddListener([tile] {
        if (tile) tile->Buy();
    });
    ui.buyButton = &b;
    // The lookup goes by child name, so "Label" has to stay the name of the text BigButton makes.
    // A missing "Icon" above is merely left unplaced.
    ui.priceText = b.transform().Find("Label")->sceneObject().GetComponent<TextLabel>();
    // the price where the hold buttons show theirs, clear of the coin
    RectTransform& price = *ui.priceText->rectTransform();
    // Stretching comes first, then the offsets pull the edges in. The text spans 280 to 840 of the
    // 900 units, 560 wide, which matches the hold button's label: 560 wide and centred 110 right
    // of the middle.
    price.StretchToParent();
    price.SetOffsetMin(vec2(280, 0));
    price.SetOffsetMax(vec2(-60, 0));
    ui.priceText->fontSizeMax = 150;
    return b.sceneObject();
}

}  // namespace

// Appends to both handler.stats and out.statBuyButtons in the order of StatShopTuning, without
// clearing either, so a second call would add a second set of tiles.
void BuildStatPage(Scene& s, Transform& page, StatsHandler& handler, CardScreens& out) {
    RectTransform& column = CreateUIRect(s, "Tiles", page, vec2(kTile.x, 0));
    // Hung from the top centre of the page, 40 units down. The height is three tiles and two gaps
    // of 100: 3 x 1150 + 200 = 3650. A fourth tuning entry needs both numbers raised.
    Place(column, vec2(0.5f, 1), vec2(0, -40), vec2(kTile.x, 3 * kTile.y + 200));
    LayoutGroup& layout = column.sceneObject().AddComponent<LayoutGroup>();
    layout.kind = LayoutGroup::Kind::Vertical;
    layout.spacing = vec2(0, 100);
    layout.childAlignment = TextAlignment::UpperCenter;

    // Ids restart at 0 on each call, so an id equals its index in handler.stats as long as that
    // list was empty on entry.
    int id = 0;
    for (const StatShopEntry& e : StatShopTuning()) {
        const std::string name(Vardo::Stats::StatTypesName(e.type));
        Image& tile = Panel(s, column, name, kTile, vec2(0), Color::Hex(palette::kWindow));
        // The StatUI is added before its widgets exist and receives them one by one below. The buy
        // button helpers write into it too, so it has to come first.
        StatUI& ui = tile.sceneObject().AddComponent<StatUI>();
        Transform& t = tile.transform();

        Image& iconBg =
            CreateUIImage(s, "IconBg", t, vec2(620), UIRoundedSprite(), Color::Hex(palette::kTile));
        Place(*iconBg.rectTransform(), vec2(0, 0.5f), vec2(70, 120), vec2(620));
        iconBg.raycastTarget = false;
        // Created with an empty sprite, just as the name and description start as empty text: this
        // function lays out the slots and never reads the catalogue.
        Image& icon = CreateUIImage(s, "Icon", iconBg.transform(), vec2(460), Sprite());
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        ui.icon = &icon;
        // The purchase animation sits on the background, so the icon, its child, moves along with
        // it.
        ui.onPurchaseAnimators.emplace_back(
            &UIAnimator(iconBg.sceneObject(), PurchaseController()));
        ui.onPurchaseFXs.emplace_back(
            &Sparks(s, iconBg.transform(), "PurchaseFx", Color::Hex(palette::kGold)));

        TextLabel& title = Label(s, t, "Name", vec2(1200, 200), vec2(-50, 400), "", 150);
        title.alignment = TextAlignment::MiddleLeft;
        ui.nameText = &title;
        TextLabel& description = Label(s, t, "Description", vec2(1850, 160), vec2(280, 220), "", 90,
                                       Color::Hex(0xC9D1E3));
        description.alignment = TextAlignment::MiddleLeft;
        ui.descriptionText = &description;
        TextLabel& level = Label(s, t, "Level", vec2(600, 170), vec2(980, 400), "Level 0", 105,
                                 Color::Hex(palette::kGold));
        ui.levelText = &level;

        TextLabel& from = Label(s, t, "From", vec2(560, 200), vec2(-150, 20), "", 140);
        Image& arrow = CreateUIImage(s, "Arrow", t, vec2(150), UpArrowIcon());
        // A turn of -90 degrees about z makes the up arrow point right, from the current value to
        // the next. Its x of 200 is halfway between the label centres at -150 and 550.
        arrow.rectTransform()->SetLocalEulerAngles(vec3(0, 0, -90));
        arrow.rectTransform()->SetAnchoredPosition(vec2(200, 20));
        arrow.raycastTarget = false;
        TextLabel& to =
            Label(s, t, "To", vec2(560, 200), vec2(550, 20), "", 140, Color::Hex(palette::kGreen));
        ui.from = &from;
        ui.to = &to;

        // Either helper sets ui.priceText, but HoldBuyButton fills ui.holdButton and
        // PlainBuyButton fills ui.buyButton, so a tile has one of the two. By the tuning, Attack
        // and Defence are held and Income is clicked.
        SceneObject& buy = e.holdToBuy ? HoldBuyButton(s, t, ui) : PlainBuyButton(s, t, ui);
        out.statBuyButtons.emplace_back(&buy);

        Image& maxed =
            CreateUIImage(s, "Maxed", t, kBuy, UIRoundedSprite(), Color::Hex(palette::kGold));
        // Same anchor, offset and size as the buy button, so the plate takes exactly its place. It
        // is switched off below, as a new tile starts out with its button showing.
        Place(*maxed.rectTransform(), vec2(1, 0.5f), vec2(-60, -300), kBuy);
        Label(s, maxed.transform(), "Text", vec2(700, 260), vec2(0), "MAX", 170,
              Color::Hex(palette::kWindowEdge));
        maxed.sceneObject().SetActive(false);
        ui.levelMaxedOut = &maxed.sceneObject();

        StatsHandler::StatUnit unit;
        unit.id = id++;
        unit.statType = e.type;
        unit.price = e.price;
        // The price step doubles as the offset of the shown value. For Attack the catalogue stores
        // (100 - 15) / 85 = 1 at level 0, and 15 + 85 x 1 reads 100 on the tile. Changing one of
        // these numbers here alone would break that match.
        unit.offset = e.priceStep;
        unit.prefix = e.prefix;
        unit.suffix = e.suffix;
        unit.UITextMultiplier = e.textMultiplier;
        unit.statUI = &ui;
        handler.stats.push_back(std::move(unit));
    }
}

}  // namespace content::cards
