// The tap-to-start panel with the upgrade buttons, the result panels and the transition.
#include "content/anim_kit.h"
#include "content/effects.h"
#include "content/hud.h"
#include "content/look.h"
#include "content/ui_kit.h"
#include "platform/animation/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"

#include <memory>

using namespace platform;

namespace content::hud_detail {

namespace {

// Builds the parts of the level's UI that frame a run: the start panel with its upgrade buttons,
// the unlock, win and fail panels, the confetti, and the circle that covers and uncovers the
// screen. Each builder creates scene objects and stores raw pointers to them in `Hud`; the scene
// owns the objects, and the caller fills in numbers and handlers later. Creation order matters,
// since a later sibling lies over an earlier one. The start panel is left active, while the result
// panels and confetti are built and then hidden. The looping and transition animations are
// function-local statics, built once and shared by later calls.
AnimatorControllerPtr BobController() {
    static const AnimatorControllerPtr c = [] {
        auto bob = std::make_shared<AnimationClip>("HandBob", 1.f, true);
        // The keys are absolute positions, so the rest pose (0, -520) must match where
        // BuildTapToStart places the hand; move one and the hand jumps to the other. The first and
        // last keys are equal, which keeps the loop seamless.
        bob->Position("", 0, vec3(0, -520, 0), ClipInterpolation::Smooth)
            .Position("", 0.5f, vec3(40, -620, 0), ClipInterpolation::Smooth)
            .Position("", 1.f, vec3(0, -520, 0), ClipInterpolation::Smooth);
        bob->Scale("", 0, vec3(1)).Scale("", 0.5f, vec3(0.9f)).Scale("", 1.f, vec3(1));
        return anim::Single("HandBob", bob);
    }();
    return c;
}

AnimatorControllerPtr BreatheController() {
    static const AnimatorControllerPtr c = [] {
        auto clip = std::make_shared<AnimationClip>("Breathe", 1.2f, true);
        // Swells by 8% and returns to exactly 1 at 1.2 s, so the loop restarts without a step. The
        // scale is absolute and replaces whatever the animated object was given.
        clip->Scale("", 0, vec3(1), ClipInterpolation::Smooth)
            .Scale("", 0.6f, vec3(1.08f), ClipInterpolation::Smooth)
            .Scale("", 1.2f, vec3(1), ClipInterpolation::Smooth);
        return anim::Single("Breathe", clip);
    }();
    return c;
}

/// The iris transition: opens when the scene starts, closes while the bool "on" is true.
AnimatorControllerPtr IrisController() {
    // Scale 1 means the circle covers the screen, scale 0 that it is gone. The opening clip begins
    // at 1, so the scene starts covered and is revealed over 0.45 s.
    static const AnimatorControllerPtr c = [] {
        auto opening = std::make_shared<AnimationClip>("IrisOpen", 0.45f, false);
        opening->Scale("", 0, vec3(1), ClipInterpolation::Smooth)
            .Scale("", 0.45f, vec3(0), ClipInterpolation::Smooth);
        // A looping hold at zero: it keeps the circle collapsed for as long as "on" stays false.
        auto open = std::make_shared<AnimationClip>("IrisIdle", 0.1f, true);
        open->Scale("", 0, vec3(0));
        auto closing = std::make_shared<AnimationClip>("IrisClose", 0.45f, false);
        closing->Scale("", 0, vec3(0), ClipInterpolation::Smooth)
            .Scale("", 0.45f, vec3(1), ClipInterpolation::Smooth);
        auto ctrl = std::make_shared<AnimatorController>("Transition");
        ctrl->AddBool("on");
        ctrl->AddState("Opening", opening);
        ctrl->AddState("Open", open);
        ctrl->AddState("Closing", closing);
        ctrl->AddTransition("Opening", "Open").ExitTime(1);
        // Lets a request that arrives during the first 0.45 s start closing at once instead of
        // waiting for Open. No transition leaves Closing, so clearing "on" afterwards does not
        // uncover the screen again.
        ctrl->AddTransition("Opening", "Closing").If("on");
        ctrl->AddTransition("Open", "Closing").If("on");
        return ctrl;
    }();
    return c;
}

UpgradeWidgets UpgradeButton(Scene& s, Transform& parent, std::string name, std::string title,
                             Sprite icon, float x) {
    const Sprites& sp = GameSprites();
    const vec2 size(860, 1000);
    Button& button = CreateUIButton(s, std::move(name), parent, size, "", palette::kUiBlue);
    // Relies on CreateUIButton putting the Image on the button's own object; the result is
    // dereferenced unchecked.
    Image& image = *button.GetComponent<Image>();
    image.sprite = sp.upgradeAvailable;
    // White leaves the sprite's own colours untinted, replacing the blue given at creation.
    image.color = Color::White();
    // Anchored to the bottom centre: y = 560 + 500 = 1060 puts the centre there and the lower edge
    // at 560.
    ui::Place(*image.rectTransform(), vec2(0.5f, 0), vec2(x, 560 + size.y * 0.5f), size);
    // The builder's own label is not needed, as the title, level and cost have separate labels.
    if (Transform* label = button.transform().Find("Label")) label->sceneObject().SetActive(false);
    ui::Icon(s, button.transform(), "Icon", icon, vec2(0, 270), vec2(330));
    ui::Label(s, button.transform(), "Title", std::move(title), vec2(0, 40), vec2(800, 170), 125);

    UpgradeWidgets w;
    w.button = &button;
    w.image = &image;
    w.levelText = &ui::Label(s, button.transform(), "LevelText", "Level 1", vec2(0, -120),
                             vec2(800, 140), 105, Color::Hex(0xDDE8FF));
    Image& costBg =
        CreateUIImage(s, "Cost", button.transform(), vec2(700, 200), sp.pill, Color(0, 0, 0, 0.3f));
    costBg.raycastTarget = false;
    costBg.rectTransform()->SetAnchoredPosition(vec2(0, -340));
    ui::Icon(s, costBg.transform(), "Coin", sp.coin, vec2(-230, 0), vec2(170));
    w.costText =
        &ui::Label(s, costBg.transform(), "CostText", "0", vec2(70, 0), vec2(480, 180), 140);

    // Created last so that it dims everything on the button, the cost included. It takes no
    // raycasts, so presses still reach the button beneath. It is left active here; whoever uses
    // `w.cover` decides when it shows.
    Image& cover = CreateUIImage(s, "Cover", button.transform(), vec2(0), sp.rounded,
                                 Color(0.05f, 0.06f, 0.1f, 0.45f));
    cover.raycastTarget = false;
    cover.rectTransform()->StretchToParent();
    w.cover = &cover.sceneObject();
    return w;
}

}  // namespace

void BuildTapToStart(Scene& s, Transform& canvas, Hud& hud) {
    const Sprites& sp = GameSprites();
    RectTransform& panel = ui::Panel(s, canvas, "TapToStartPanel", false);
    hud.tapToStartPanel = &panel.sceneObject();

    // The whole screen is the control; what sits on it below takes presses first.
    Button& tap = CreateUIButton(s, "TapToStart", panel, vec2(0), "", Color::Clear());
    tap.transition = Button::Transition::None;
    tap.sceneObject().rectTransform()->StretchToParent();
    if (Transform* label = tap.transform().Find("Label")) label->sceneObject().SetActive(false);
    hud.tapToStart = &tap;

    // A second safe area, inside the panel: the tap surface fills the full screen while the
    // visible widgets keep within the safe part, and both hide together with the panel.
    RectTransform& safe = CreateUISafeArea(s, panel);
    TextLabel& title =
        ui::Label(s, safe, "TapText", "TAP TO START", vec2(0, 380), vec2(2300, 300), 210);
    title.outlineColor = palette::kUiDark;
    title.sceneObject().AddComponent<Animator>(BreatheController());
    Image& hand = ui::Icon(s, safe, "Hand", sp.hand, vec2(0, -520), vec2(380));
    hand.sceneObject().AddComponent<Animator>(BobController());

    // The indices are the contract with `Hud::upgrades`: speed, damage, loot time. The third is
    // loot time even though its object is called IncomeButton. With 860 units of width at a step
    // of 950, neighbours are 90 apart and the row spans 2760.
    hud.upgrades[0] = UpgradeButton(s, safe, "FireRateButton", "SPEED", sp.fireRateIcon, -950);
    hud.upgrades[1] = UpgradeButton(s, safe, "MeleeDamageButton", "DAMAGE", sp.damageIcon, 0);
    hud.upgrades[2] = UpgradeButton(s, safe, "IncomeButton", "TIME", sp.incomeIcon, 950);

    // Kept free for the card collection's open button.
    RectTransform& cards = CreateUIRect(s, "CardsButtonSlot", safe, vec2(900, 380));
    // The slot's lower edge is at 1810 - 190 = 1620, 60 units above the upgrade buttons, whose
    // tops are at 1560. Its left edge is 90 from the side.
    ui::Place(cards, vec2(0, 0), vec2(90 + 450, 1810), vec2(900, 380));
    hud.cardsButtonSlot = &cards;
}

void BuildResults(Scene& s, Transform& canvas, Hud& hud) {
    const Sprites& sp = GameSprites();

    // The box-unlock panel stands between a win and the reward.
    RectTransform& unlock = ui::Panel(s, canvas, "UnlockPanel", true);
    ui::Card(s, unlock, vec2(0, 150), vec2(2400, 2300), palette::kUiPanel);
    ui::Label(s, unlock, "Title", "NEW BOXES!", vec2(0, 1000), vec2(2200, 300), 240,
              palette::kGold);
    ui::Label(s, unlock, "Sub", "TOUGHER BOXES, BETTER LOOT", vec2(0, 760), vec2(2200, 180), 115);
    hud.unlockIcon = &ui::Icon(s, unlock, "Icon", sp.crateIcon, vec2(0, 180), vec2(900));
    hud.unlockClose = &ui::BigButton(s, unlock, "CloseButton", "GREAT!", vec2(0, -600),
                                     vec2(1400, 380), palette::kUiBlue);
    hud.unlockPanel = &unlock.sceneObject();
    unlock.sceneObject().SetActive(false);

    RectTransform& complete = ui::Panel(s, canvas, "LevelCompletePanel", true);
    // Centred at 150 and 2700 high, the card runs from -1200 to 1500, which must hold the title at
    // 1200 and the button, whose lower edge is at -1000.
    ui::Card(s, complete, vec2(0, 150), vec2(2400, 2700), palette::kUiPanel);
    TextLabel& won = ui::Label(s, complete, "Title", "LEVEL COMPLETE!", vec2(0, 1200),
                               vec2(2300, 320), 230, palette::kGold);
    won.outlineColor = palette::kUiDark;
    RectTransform& happy = CreateUIRect(s, "HappyEmojis", complete, vec2(700), vec2(0, 620));
    // The three faces share one place and size, so they are meant to be shown one at a time;
    // together the last would cover the others. All are left active here. The sad set below is
    // built the same way.
    ui::Icon(s, happy, "Smile", sp.smile, vec2(0), vec2(700));
    ui::Icon(s, happy, "Star", sp.star, vec2(0), vec2(700));
    ui::Icon(s, happy, "Grin", sp.smile, vec2(0), vec2(700), Color::Hex(0xFFB347));
    hud.happyEmojis = &happy;
    // The prize coins fly from the parent of the count: the coin icon beside it. They fly in
    // the panel's own layer, under the prize row, so that the number stays in sight while it
    // counts up and they scatter across it.
    RectTransform& prizeIcons = CreateUIRect(s, "PrizeIcons", complete, vec2(0));
    prizeIcons.StretchToParent();
    hud.prizeIcons = &prizeIcons;
    RectTransform& prize = CreateUIRect(s, "Prize", complete, vec2(1200, 320), vec2(0, -60));
    Image& coin = ui::Icon(s, prize, "Coin", sp.coin, vec2(-380, 0), vec2(300));
    // Offsets are relative to the coin: -380 + 580 puts the number's centre at 200 within the
    // prize row, so moving the coin moves the number too.
    hud.prizeText = &ui::Label(s, coin.transform(), "PrizeMoneyText", "0", vec2(580, 0),
                               vec2(700, 300), 250, palette::kGold);
    hud.continueButton = &ui::BigButton(s, complete, "ContinueButton", "CONTINUE", vec2(0, -800),
                                        vec2(1500, 400), palette::kUiGreen);
    hud.completePanel = &complete.sceneObject();
    complete.sceneObject().SetActive(false);

    RectTransform& fail = ui::Panel(s, canvas, "LevelFailPanel", true);
    ui::Card(s, fail, vec2(0, 150), vec2(2400, 2400), Color::Hex(0x3A2430));
    TextLabel& lost = ui::Label(s, fail, "Title", "LEVEL FAILED", vec2(0, 1050), vec2(2300, 320),
                                230, palette::kUiRed);
    lost.outlineColor = palette::kUiDark;
    RectTransform& sad = CreateUIRect(s, "SadEmojis", fail, vec2(700), vec2(0, 420));
    ui::Icon(s, sad, "Frown", sp.frown, vec2(0), vec2(700));
    ui::Icon(s, sad, "Gloom", sp.frown, vec2(0), vec2(700), Color::Hex(0xB9B9C8));
    ui::Icon(s, sad, "Sulk", sp.frown, vec2(0), vec2(700), Color::Hex(0xC9A0FF));
    hud.sadEmojis = &sad;
    ui::Label(s, fail, "Sub", "GRAB MORE LOOT NEXT TIME!", vec2(0, -150), vec2(2200, 180), 120);
    hud.retryButton = &ui::BigButton(s, fail, "RetryButton", "RETRY", vec2(0, -700),
                                     vec2(1500, 400), palette::kUiOrange);
    hud.failPanel = &fail.sceneObject();
    fail.sceneObject().SetActive(false);

    // Confetti over the reward; wide and tall enough for every canvas shape.
    SceneObject& confetti = effects::ConfettiRain(4400, 6000).Build(s);
    // A child of the canvas rather than of the win panel, so it lies over the panels built above
    // and has to be switched on and off separately from them.
    confetti.transform().SetParent(&canvas, false);
    confetti.SetActive(false);
    hud.confetti = &confetti;
}

void BuildTransition(Scene& s, Hud& hud) {
    // A canvas of its own keeps the circle out of the main canvas's sibling order.
    Canvas& top = CreateUICanvas(s, "TransitionCanvas", 50);
    // Wide enough to cover the tallest canvas from its centre.
    Image& circle = CreateUIImage(s, "TransitionCircle", top.transform(), vec2(16000),
                                  UICircleSprite(), palette::kUiDark);
    // The circle takes no presses, even when closed, so it does not block the controls under it.
    circle.raycastTarget = false;
    hud.transition = &circle.sceneObject().AddComponent<Animator>(IrisController());
}

}  // namespace content::hud_detail
