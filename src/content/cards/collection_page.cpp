// The CARDS page and the purchase panel.
#include "content/cards/card_animations.h"
#include "content/cards/card_catalogue.h"
#include "content/cards/card_screen_parts.h"
#include "content/cards/card_screen_style.h"
#include "economy/cards/cards_handler.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/ui.h"

#include <string>

namespace content::cards {

using namespace platform;
using Vardo::Cards::CardRarity;
using Vardo::Cards::CardsHandler;

namespace {

constexpr vec2 kSlot{520, 640};
// Distance between slot centres, not the space between slots: with 520 wide slots, 140 units stay
// clear. Four slots take 3 * 660 + 520 = 2500 of the 2800 wide row; a fifth would need 3160.
constexpr float kSlotGap = 660;

// Builds one equip slot and appends it to both `out.slotButtons` and `handler.equipSlots`. The
// click passes `index` to the handler, so slots must be built in order from 0, into an empty list,
// for that number to match the position in `equipSlots`.
void BuildSlot(Scene& s, Transform& row, int index, int unlockLevel, int slotCount,
               CardsHandler& handler, CardScreens& out) {
    // Centres the row on x = 0 for any count: four slots land at -990, -330, 330 and 990, three at
    // -660, 0 and 660.
    const float x = (index - (slotCount - 1) * 0.5f) * kSlotGap;
    Button& button = BigButton(s, row, "Slot" + std::to_string(index), kSlot, vec2(x, 0),
                               Color::Hex(palette::kTile), "");
    button.transform().Find("Label")->sceneObject().SetActive(false);
    Ref<CardsHandler> h(&handler);
    button.onClick.AddListener([h, index] {
        if (h) h->EquippedItemSlot(index);
    });
    out.slotButtons.emplace_back(&button);

    CardsHandler::EquipSlot slot;
    slot.unlockStage = unlockLevel;
    slot.anim = &UIAnimator(button.sceneObject(), SlotController());
    // an empty slot invites a card; a held card's rarity background covers the sign
    Image& empty =
        CreateUIImage(s, "Empty", button.transform(), vec2(220), PlusIcon(), Color(1, 1, 1, 0.35f));
    empty.raycastTarget = false;
    // Appended in enum order, so the position in `bgs` is the numeric CardRarity. With all of them
    // off, the plus sign shows.
    for (int r = 0; r < Vardo::Cards::kCardRarityCount; ++r) {
        Image& bg = CreateUIImage(s, "Bg" + std::to_string(r), button.transform(), vec2(0),
                                  UIRoundedSprite(), RarityColor(static_cast<CardRarity>(r)));
        bg.rectTransform()->StretchToParent(14, 14, 14, 14);
        bg.raycastTarget = false;
        bg.sceneObject().SetActive(false);
        slot.bgs.emplace_back(&bg.sceneObject());
    }
    // An Image without a sprite draws as a plain rectangle, so zero alpha keeps the icon unseen
    // while the slot is empty. Whatever sets the sprite must raise the alpha too.
    Image& icon =
        CreateUIImage(s, "Icon", button.transform(), vec2(380), Sprite(), Color(1, 1, 1, 0));
    icon.rectTransform()->SetAnchoredPosition(vec2(0, 50));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    slot.icon = &icon;
    Image& plate = CreateUIImage(s, "LevelPlate", button.transform(), vec2(440, 150),
                                 UIPillSprite(), Color::Hex(palette::kWindowEdge, 0.85f));
    Place(*plate.rectTransform(), vec2(0.5f, 0), vec2(0, 24), vec2(440, 150));
    plate.raycastTarget = false;
    slot.levelText = &Label(s, plate.transform(), "Level", vec2(400, 130), vec2(0), "Level 1", 90);
    plate.sceneObject().SetActive(false);

    // Created after the other children so that it covers them, and active from the start. It is
    // not a raycast target, so a press on a locked slot still goes through to the button and its
    // listener.
    Image& lock = CreateUIImage(s, "Lock", button.transform(), vec2(0), UIRoundedSprite(),
                                Color(0.05f, 0.06f, 0.12f, 0.85f));
    lock.rectTransform()->StretchToParent();
    lock.raycastTarget = false;
    Image& padlock = CreateUIImage(s, "Padlock", lock.transform(), vec2(230), LockIcon());
    padlock.rectTransform()->SetAnchoredPosition(vec2(0, 80));
    padlock.raycastTarget = false;
    slot.lockedText = &Label(s, lock.transform(), "Unlocks", vec2(480, 200), vec2(0, -170),
                             "Unlocks at " + std::to_string(unlockLevel), 80);
    slot.lockedText->wordWrap = true;
    slot.lockCover = &lock.sceneObject();
    // Comes last because the slot is moved away: fields set on the local after this would not
    // reach the handler.
    handler.equipSlots.push_back(std::move(slot));
}

// `which` is 1 or 2 and picks the colour, the purchase id and the set of handler fields to fill;
// any value other than 1 is treated as 2.
void BuildPackButton(Scene& s, Transform& row, int which, vec2 pos, int amount,
                     CurrencyTypes currency, CardsHandler& handler, CardScreens& out) {
    Button& b = BigButton(s, row, "Pack" + std::to_string(which), vec2(1300, 440), pos,
                          Color::Hex(which == 1 ? palette::kBlue : palette::kOrange), "",
                          CurrencyIcon(currency));
    // The button is built with an empty label, which becomes the price text and is left for the
    // handler to fill. The lookup relies on BigButton naming that child "Label".
    TextLabel* price = b.transform().Find("Label")->sceneObject().GetComponent<TextLabel>();
    // Keeps the price clear of the currency icon at the left and below the amount line, which is
    // centred 120 units above the middle.
    price->rectTransform()->StretchToParent(400, 60, 170, 20);
    // Fixed at build time. BuildCardScreens gives the same config amount to the handler, so the
    // wording and the number of cards bought agree; changing the handler's amount later would not
    // update this text.
    Label(s, b.transform(), "Amount", vec2(900, 150), vec2(130, 120),
          amount == 1 ? "1 CARD" : std::to_string(amount) + " CARDS", 100);
    Image& cover = CreateUIImage(s, "Cover", b.transform(), vec2(0), UIRoundedSprite(),
                                 Color(0.08f, 0.09f, 0.14f, 0.6f));
    cover.rectTransform()->StretchToParent();
    cover.raycastTarget = false;
    Ref<CardsHandler> h(&handler);
    // The handler counts packs from 0, the widget names and fields from 1.
    const int id = which == 1 ? 0 : 1;
    b.onClick.AddListener([h, id] {
        if (h) h->Purchase(id);
    });
    if (which == 1) {
        handler.priceText1 = price;
        handler.purchaseButton1 = &b;
        handler.purchaseCover1 = &cover.sceneObject();
        out.packButton1 = &b;
    } else {
        handler.priceText2 = price;
        handler.purchaseButton2 = &b;
        handler.purchaseCover2 = &cover.sceneObject();
        out.packButton2 = &b;
    }
}

}  // namespace

void BuildCollectionPage(Scene& s, Transform& page, CardsHandler& handler,
                         const CardScreensConfig& config, CardScreens& out) {
    // shop level
    RectTransform& shop = CreateUIRect(s, "ShopLevel", page, vec2(2800, 260));
    // The page stacks by fixed offsets from its top: this strip covers 20 to 280, the slots 330 to
    // 970, and the grid starts at 1040. From the bottom, the packs cover 40 to 500 and the grid
    // ends at 560. Changing one height means shifting its neighbours.
    Place(shop, vec2(0.5f, 1), vec2(0, -20), vec2(2800, 260));
    Image& shopBg = Panel(s, shop, "Bg", vec2(0), vec2(0), Color::Hex(palette::kWindow));
    shopBg.rectTransform()->StretchToParent();
    TextLabel& level = Label(s, shop, "Level", vec2(700, 200), vec2(-950, 0), "Level 1", 120);
    Slider& bar = Bar(s, shop, "Bar", vec2(1700, 130), vec2(300, 0), Color::Hex(palette::kGreen));
    TextLabel& count = Label(s, bar.transform(), "Count", vec2(1200, 120), vec2(0), "0/50", 95);
    handler.levelText = &level;
    handler.boughtCardCounterSlider = &bar;
    handler.boughtCardCounterText = &count;

    // equip slots
    RectTransform& slots = CreateUIRect(s, "EquipSlots", page, vec2(2800, kSlot.y));
    Place(slots, vec2(0.5f, 1), vec2(0, -330), vec2(2800, kSlot.y));
    const int slotCount = static_cast<int>(config.slotUnlockLevels.size());
    // Goes upward from 0, as BuildSlot needs. An empty level list gives a page without slots.
    for (int i = 0; i < slotCount; ++i)
        BuildSlot(s, slots, i, config.slotUnlockLevels[static_cast<size_t>(i)], slotCount, handler,
                  out);

    // collection grid
    ScrollView& scroll = CreateUIScrollView(s, "Collection", page, vec2(0));
    RectTransform& scrollRt = *scroll.sceneObject().rectTransform();
    scrollRt.SetAnchors(vec2(0, 0), vec2(1, 1));
    scrollRt.SetOffsetMin(vec2(100, 560));
    scrollRt.SetOffsetMax(vec2(-100, -1040));
    LayoutGroup& grid = scroll.content->sceneObject().AddComponent<LayoutGroup>();
    grid.kind = LayoutGroup::Kind::Grid;
    grid.cellSize = vec2(620, 800);
    // Four columns take 4 * 620 + 3 * 50 = 2630 units, which fits the roughly 2800 left of the
    // canvas width after the scroll view's side insets of 100.
    grid.constraintCount = 4;
    grid.spacing = vec2(50, 60);
    grid.padding = {40, 40, 50, 50};
    grid.childAlignment = TextAlignment::UpperCenter;
    grid.fitContent = true;
    handler.cardsScrollBar = &scroll;
    handler.spawnedCardHolderOnUI = &scroll.content->transform();

    // the picture of the card being equipped, over the grid while a slot is chosen
    RectTransform& equipping = CreateUIRect(s, "Equipping", scrollRt, vec2(0));
    equipping.StretchToParent();
    Image& card = CreateUIImage(s, "Card", equipping, vec2(900), Sprite());
    card.rectTransform()->SetAnchoredPosition(vec2(0, 250));
    card.preserveAspect = true;
    card.raycastTarget = false;
    UIAnimator(card.sceneObject(), SlotController()).SetTrigger("shake");
    Label(s, equipping, "Hint", vec2(2400, 200), vec2(0, -420), "Tap a slot to equip", 130);
    Button& cancel = BigButton(s, equipping, "Cancel", vec2(900, 300), vec2(0, -800),
                               Color::Hex(palette::kRed), "CANCEL", CloseIcon());
    Ref<CardsHandler> h(&handler);
    // The same call the hub's close button makes, so both ways out of a pending choice go through
    // the handler.
    cancel.onClick.AddListener([h] {
        if (h) h->InterruptEquipping();
    });
    out.cancelEquipButton = &cancel;
    equipping.sceneObject().SetActive(false);
    handler.equippingCardImage = &card;
    handler.equippingCardHolder = &equipping.sceneObject();

    // packs
    RectTransform& packs = CreateUIRect(s, "Packs", page, vec2(2800, 460));
    // Anchored to the bottom of the page. The two 1300 wide buttons, centred at -700 and 700,
    // leave a gap of 100 between them.
    Place(packs, vec2(0.5f, 0), vec2(0, 40), vec2(2800, 460));
    BuildPackButton(s, packs, 1, vec2(-700, 0), config.packAmount1, config.cardCurrency, handler,
                    out);
    BuildPackButton(s, packs, 2, vec2(700, 0), config.packAmount2, config.cardCurrency, handler,
                    out);
}

// Builds the panel that shows freshly bought cards, and gives its widgets to the handler. It has a
// level label, bar and count of its own, apart from those on the page, so the handler has two sets
// to keep up to date.
void BuildPurchasePanel(Scene& s, Transform& overlay, CardsHandler& handler, CardScreens& out) {
    RectTransform& panel = CreateUIRect(s, "PurchasePanel", overlay, vec2(0));
    panel.StretchToParent();
    Backdrop(s, panel);
    Image& window =
        Panel(s, panel, "Window", vec2(2800, 3900), vec2(0), Color::Hex(palette::kWindow));
    // The animator sits on the window, not on the panel root, so its motion leaves the backdrop
    // still.
    handler.cardBuyAnim = &UIAnimator(window.sceneObject(), ShowHideController());
    Label(s, window.transform(), "Title", vec2(2000, 260), vec2(0, 1700), "NEW CARDS", 190,
          Color::Hex(palette::kGold));
    TextLabel& level =
        Label(s, window.transform(), "Level", vec2(700, 200), vec2(-950, 1400), "Level 1", 110);
    Slider& bar = Bar(s, window.transform(), "Bar", vec2(1700, 130), vec2(300, 1400),
                      Color::Hex(palette::kGreen));
    TextLabel& count = Label(s, bar.transform(), "Count", vec2(1200, 120), vec2(0), "0 / 50", 95);
    ParticleEffect& fx = Sparks(s, bar.transform(), "LevelUpFx", Color::Hex(palette::kGold));
    handler.boughtCardLevelText = &level;
    handler.boughtCardPanelSlider = &bar;
    handler.boughtCardPanelText = &count;
    handler.boughtCardPanelLevelUpFx = &fx;

    // Four columns fill the width exactly: 4 * 620 + 3 * 40 = 2600. Ten cards make three rows, 3 *
    // 800 + 2 * 40 = 2480 high, just within 2500 even before scaling.
    RectTransform& holder = CreateUIRect(s, "Bought", window.transform(), vec2(2600, 2500));
    holder.SetAnchoredPosition(vec2(0, 0));
    LayoutGroup& grid = holder.sceneObject().AddComponent<LayoutGroup>();
    grid.kind = LayoutGroup::Kind::Grid;
    grid.cellSize = vec2(620, 800);
    grid.constraintCount = 4;
    grid.spacing = vec2(40, 40);
    grid.childAlignment = TextAlignment::UpperCenter;
    // up to eight tiles at full size; bigger packs shrink to fit the window
    holder.SetLocalScale(vec3(0.8f, 0.8f, 1));
    handler.boughtCardHolder = &holder;

    Button& ok = BigButton(s, window.transform(), "Close", vec2(1000, 360), vec2(0, -1650),
                           Color::Hex(palette::kGreen), "OK", CheckIcon());
    Ref<CardsHandler> h(&handler);
    // Leaves the closing to the handler, which holds both the window's animator and the panel
    // root, instead of hiding the panel here.
    ok.onClick.AddListener([h] {
        if (h) h->CloseBoughtCardPanel();
    });
    out.purchasePanelClose = &ok;
    // The handler gets the button's object, so it can show or hide the button apart from the rest
    // of the window.
    handler.boughtCardButton = &ok.sceneObject();
    // The root is switched off once everything under it is built; activating this one object
    // brings back the backdrop and window together.
    panel.sceneObject().SetActive(false);
    handler.boughtCardPanel = &panel.sceneObject();
}

}  // namespace content::cards
