// The card detail panel and the information panel.
#include "content/cards/card_animations.h"
#include "content/cards/card_catalogue.h"
#include "content/cards/card_screen_parts.h"
#include "content/cards/card_screen_style.h"
#include "content/cards/trigger_on_enable.h"
#include "economy/cards/card_panel.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/ui.h"
#include "ui/info_panel.h"

#include <string>

namespace content::cards {

using namespace platform;
using Vardo::Cards::CardPanel;
using Vardo::Cards::CardRarity;
using Vardo::Cards::CardStatType;

namespace {

// Describes one line of the detail panel's stat list. The label does three jobs: it is the visible
// text, the row object's name and the end of the icon's sprite name.
struct StatRow {
    CardStatType type;
    const char* label;
    SpriteShape shape;
    unsigned color;
};

// The order here is the order of the rows from top to bottom. A stat type without an entry, such
// as count, has no row in the panel.
const StatRow kRows[] = {
    {CardStatType::damage, "Damage", SpriteShape::Sword, palette::kRed},
    {CardStatType::defence, "Defence", SpriteShape::Shield, palette::kBlue},
    {CardStatType::duration, "Duration", SpriteShape::Clock, palette::kGreen},
    {CardStatType::coolDown, "Cool-down", SpriteShape::Bolt, palette::kOrange},
    {CardStatType::effect, "Effect", SpriteShape::Star, palette::kGold},
};

Sprite RowIcon(const StatRow& r) {
    return Sprite::Create(std::string("cards/stat/") + r.label, r.shape, Color::Hex(r.color));
}

}  // namespace

// Builds the whole panel under a stretched frame and stores each part in the CardPanel fields as
// it goes. The component sits on `host` while only the frame is switched off at the end, so the
// component stays active and can open the panel again.
void BuildCardPanel(Scene& s, SceneObject& host, CardScreens& out) {
    CardPanel& panel = host.AddComponent<CardPanel>();
    out.cardPanel = &panel;
    RectTransform& frame = CreateUIRect(s, "Frame", host.transform(), vec2(0));
    frame.StretchToParent();
    Backdrop(s, frame);
    Image& window =
        Panel(s, frame, "Window", vec2(2600, 4200), vec2(0), Color::Hex(palette::kWindow));
    panel.anim = &UIAnimator(window.sceneObject(), ShowHideController());
    Transform& w = window.transform();

    // Makes one icon background and one name plate per rarity, stacked in the same two places and
    // all hidden, so that showing a rarity means switching on one of each. They are pushed in
    // rising order, so the index in both lists equals the rarity's numeric value; the cast relies
    // on rarities running from 0 without gaps.
    for (int r = 0; r < Vardo::Cards::kCardRarityCount; ++r) {
        const CardRarity rarity = static_cast<CardRarity>(r);
        Image& bg = Panel(s, w, "IconBg" + std::to_string(r), vec2(1000), vec2(0, 1350),
                          RarityShade(rarity));
        // Decorations give up pointer hits throughout this panel, so they do not take clicks meant
        // for the buttons.
        bg.raycastTarget = false;
        bg.sceneObject().SetActive(false);
        panel.iconBGs.emplace_back(&bg.sceneObject());
        Image& plate = CreateUIImage(s, "NameBg" + std::to_string(r), w, vec2(2000, 260),
                                     UIPillSprite(), RarityShade(rarity));
        plate.rectTransform()->SetAnchoredPosition(vec2(0, 660));
        plate.raycastTarget = false;
        plate.sceneObject().SetActive(false);
        panel.nameBGs.emplace_back(&plate.sceneObject());
    }
    // Made after the backgrounds so that it is drawn over them. At 800 units inside a 1000-unit
    // background it leaves a border of 100 on each side. The sprite is empty until a card is
    // shown.
    Image& icon = CreateUIImage(s, "Icon", w, vec2(800), Sprite());
    icon.rectTransform()->SetAnchoredPosition(vec2(0, 1350));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    panel.icon = &icon;
    Image& badge = CreateUIImage(s, "LevelBadge", w, vec2(260), UICircleSprite(),
                                 Color::Hex(palette::kWindowEdge));
    // The background is centred at (0, 1350) and reaches 500 each way, so its upper left corner is
    // at (-500, 1850); the badge straddles that corner.
    badge.rectTransform()->SetAnchoredPosition(vec2(-480, 1800));
    badge.raycastTarget = false;
    panel.levelText = &Label(s, badge.transform(), "Level", vec2(220, 200), vec2(0), "1", 130);
    panel.nameText = &Label(s, w, "Name", vec2(1900, 220), vec2(0, 660), "", 140);
    TextLabel& description =
        Label(s, w, "Description", vec2(2200, 240), vec2(0, 430), "", 95, Color::Hex(0xC9D1E3));
    description.wordWrap = true;
    panel.descriptionText = &description;
    panel.levelEffectText = &Label(s, w, "LevelEffect", vec2(2200, 140), vec2(0, 220), "", 90,
                                   Color::Hex(palette::kGreen));

    // stat rows: a column that closes up around the rows a card shows
    RectTransform& rows = CreateUIRect(s, "Stats", w, vec2(2100, 1100));
    rows.SetAnchoredPosition(vec2(0, -420));
    LayoutGroup& column = rows.sceneObject().AddComponent<LayoutGroup>();
    column.kind = LayoutGroup::Kind::Vertical;
    // All five rows take 5 * 190 + 4 * 24 = 1046 units and fit the 1100 of the column. Another row
    // would need 214 more and overflow it.
    column.spacing = vec2(0, 24);
    column.childAlignment = TextAlignment::UpperCenter;
    for (const StatRow& r : kRows) {
        Image& row = CreateUIImage(s, r.label, rows, vec2(2100, 190), UIPillSprite(),
                                   Color::Hex(palette::kTile));
        row.raycastTarget = false;
        Image& rowIcon = CreateUIImage(s, "Icon", row.transform(), vec2(150), RowIcon(r));
        Place(*rowIcon.rectTransform(), vec2(0, 0.5f), vec2(40, 0), vec2(150));
        rowIcon.raycastTarget = false;
        TextLabel& name =
            Label(s, row.transform(), "Name", vec2(1000, 160), vec2(-250, 0), r.label, 95);
        name.alignment = TextAlignment::MiddleLeft;
        TextLabel& value =
            Label(s, row.transform(), "Value", vec2(700, 160), vec2(600, 0), "", 105);
        value.alignment = TextAlignment::MiddleRight;
        CardPanel::Stat stat;
        stat.type = r.type;
        stat.valueText = &value;
        // The whole row, not just the value, so that switching it off takes icon, label and value
        // away together and lets the column close up.
        stat.gameObject = &row.sceneObject();
        panel.stats.push_back(stat);
    }

    // copy progress
    RectTransform& progress = CreateUIRect(s, "Progress", w, vec2(2000, 200));
    progress.SetAnchoredPosition(vec2(0, -1050));
    // The outer holder contains the bar, the ready plate and the count. The bar and the plate have
    // the same size and place and stand in for each other, while the count lies outside both and
    // does not vanish with either.
    panel.upgradeHolder = &progress.sceneObject();
    Slider& bar = Bar(s, progress, "Bar", vec2(1800, 150), vec2(0), Color::Hex(palette::kBlue));
    panel.upgradeCardSlider = &bar;
    panel.upgradeNormalHolder = &bar.sceneObject();
    Image& full = CreateUIImage(s, "Ready", progress, vec2(1800, 150), UIPillSprite(),
                                Color::Hex(palette::kGreen));
    full.raycastTarget = false;
    Label(s, full.transform(), "Text", vec2(1400, 130), vec2(0), "READY TO UPGRADE", 95);
    full.sceneObject().SetActive(false);
    panel.upgradeFullHolder = &full.sceneObject();
    panel.upgradeCardCountText =
        &Label(s, progress, "Count", vec2(1000, 140), vec2(0, 150), "", 90);
    panel.upgradeFX = &Sparks(s, w, "UpgradeFx", Color::Hex(palette::kGold));
    // Puts the burst at the centre of the card icon, which has the same coordinates.
    panel.upgradeFX->transform().SetLocalPosition(vec3(0, 1350, 0));

    // The listeners copy this Ref and test it before each call, so a click that arrives after the
    // panel is gone does nothing. A captured reference to the local variable would dangle once
    // this function returns.
    Ref<CardPanel> p(&panel);
    Button& equip = BigButton(s, w, "Equip", vec2(1100, 380), vec2(-620, -1650),
                              Color::Hex(palette::kGreen), "EQUIP", CheckIcon());
    equip.onClick.AddListener([p] {
        if (p) p->Equip();
    });
    panel.equipButton = &equip;
    out.cardPanelEquip = &equip;
    // Shares its size and position with Equip, so only one of the two may be active at a time;
    // this one starts hidden. Upgrade sits at the mirrored x, which leaves 1240 - 1100 = 140 units
    // between the buttons.
    Button& unequip = BigButton(s, w, "Unequip", vec2(1100, 380), vec2(-620, -1650),
                                Color::Hex(palette::kOrange), "REMOVE", CloseIcon());
    unequip.onClick.AddListener([p] {
        if (p) p->Unequip();
    });
    unequip.sceneObject().SetActive(false);
    panel.unequipButton = &unequip.sceneObject();
    out.cardPanelUnequip = &unequip;
    Button& enhance = BigButton(s, w, "Enhance", vec2(1100, 380), vec2(620, -1650),
                                Color::Hex(palette::kBlue), "UPGRADE", UpArrowIcon());
    enhance.onClick.AddListener([p] {
        if (p) p->Enhance();
    });
    panel.enhanceButton = &enhance;
    out.cardPanelEnhance = &enhance;
    Button& close = BigButton(s, w, "Close", vec2(300, 300), vec2(0), Color::Hex(palette::kRed), "",
                              CloseIcon());
    // The top right corner of the button is tied to that of the window and pushed 60 units
    // outwards both ways, so the button overhangs the corner.
    Place(*close.sceneObject().rectTransform(), vec2(1, 1), vec2(60, 60), vec2(300, 300));
    // BigButton puts its icon at the left to make room for a label. This button has none, and the
    // 210-unit icon would sit 54 units from the left edge but 36 from the right, so anchor, pivot
    // and position are all reset to the centre.
    close.transform().Find("Icon")->sceneObject().rectTransform()->SetAnchors(vec2(0.5f),
                                                                              vec2(0.5f));
    close.transform().Find("Icon")->sceneObject().rectTransform()->SetPivot(vec2(0.5f));
    close.transform().Find("Icon")->sceneObject().rectTransform()->SetAnchoredPosition(vec2(0));
    close.onClick.AddListener([p] {
        if (p) p->CloseButton();
    });
    out.cardPanelClose = &close;

    // Hidden last, when all parts are in place. The frame holds the backdrop and the window, so
    // this one switch covers both.
    frame.sceneObject().SetActive(false);
    panel.frame = &frame.sceneObject();
}

// Follows the pattern of BuildCardPanel: the component on `host`, the visible part under a child
// that starts hidden.
void BuildInfoPanel(Scene& s, SceneObject& host, CardScreens& out) {
    InfoPanel& info = host.AddComponent<InfoPanel>();
    out.infoPanel = &info;
    info.infos = {
        {"Level up!", "You reached a new level."},
        {"Card shop level up!", "Rarer cards now turn up more often in every pack."},
    };
    RectTransform& panel = CreateUIRect(s, "Panel", host.transform(), vec2(0));
    panel.StretchToParent();
    Backdrop(s, panel);
    Image& window =
        Panel(s, panel, "Window", vec2(2500, 1900), vec2(0), Color::Hex(palette::kWindow));
    // InfoPanel is given no animator here; the window carries its own in TriggerOnEnable. The
    // right side of an assignment is evaluated first, so the Animator is added before
    // TriggerOnEnable.
    window.sceneObject().AddComponent<TriggerOnEnable>().animator =
        &UIAnimator(window.sceneObject(), ShowHideController());
    Transform& w = window.transform();
    info.labelText =
        &Label(s, w, "Label", vec2(2200, 260), vec2(0, 650), "", 160, Color::Hex(palette::kGold));
    TextLabel& description = Label(s, w, "Description", vec2(2200, 300), vec2(0, 350), "", 100);
    description.wordWrap = true;
    info.descriptionText = &description;
    // The two level texts are 800 wide and centred at -650 and 650, so their inner edges are at
    // -250 and 250. The 220-unit arrow between them has 140 units free on each side.
    info.levelFromText = &Label(s, w, "From", vec2(800, 220), vec2(-650, -50), "Level 1", 130);
    Image& arrow = CreateUIImage(s, "Arrow", w, vec2(220), UpArrowIcon());
    // The shared icon points up; a turn of -90 degrees about z is clockwise and makes it point
    // from the old level to the new one.
    arrow.rectTransform()->SetLocalEulerAngles(vec3(0, 0, -90));
    arrow.rectTransform()->SetAnchoredPosition(vec2(0, -50));
    arrow.raycastTarget = false;
    info.levelToText = &Label(s, w, "To", vec2(800, 220), vec2(650, -50), "Level 2", 130,
                              Color::Hex(palette::kGreen));
    Button& ok = BigButton(s, w, "Ok", vec2(900, 340), vec2(0, -600), Color::Hex(palette::kGreen),
                           "OK", CheckIcon());
    Ref<InfoPanel> ref(&info);
    ok.onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    out.infoPanelClose = &ok;
    panel.sceneObject().SetActive(false);
    info.panel = &panel.sceneObject();
}

}  // namespace content::cards
