#include "content/hud.h"

#include "content/anim_kit.h"
#include "content/look.h"
#include "content/ui_kit.h"
#include "platform/animation/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"

#include <memory>

using namespace platform;

namespace content {

namespace hud_detail {

namespace {

constexpr vec2 kTop{0.5f, 1};
// The bars under the top bar: left of the currency column on the right (which reaches down
// to -610) and of the pause button under it, on a canvas 3000 units wide.
constexpr vec2 kPhaseBarAt{-80, -520};
constexpr vec2 kPhaseBarSize{1500, 150};
constexpr vec2 kEvolutionBarAt{-80, -720};
constexpr vec2 kEvolutionBarSize{1500, 110};
constexpr float kHintY = -930;
// How far the card screens' top strip reaches below the top of the safe area (past the band of
// 260 canvas units that holds the coin counter and the level badge, however far the HUD is
// scaled down to fit a narrow canvas), and above it: past the top of every screen.
constexpr float kShopHeaderDepth = 340;
constexpr float kShopHeaderOverhang = 2000;

/// A bar with an icon at its left end and a label over its middle.
Slider& IconBar(Scene& s, Transform& parent, std::string name, vec2 position, vec2 size, Color fill,
                Sprite icon, TextLabel** label) {
    Slider& bar = CreateUISlider(s, std::move(name), parent, size, fill);
    ui::Place(*bar.sceneObject().rectTransform(), kTop, position, size);
    ui::Icon(s, bar.transform(), "Icon", icon, vec2(-size.x * 0.5f - size.y * 0.2f, 0),
             vec2(size.y * 1.7f));
    if (label) {
        *label = &ui::Label(s, bar.transform(), "Text", "", vec2(0, size.y * 0.02f),
                            vec2(size.x, size.y * 1.1f), size.y * 0.78f);
        (*label)->outlineColor = Color(0, 0, 0, 0.45f);
    }
    return bar;
}

AnimatorControllerPtr BannerController() {
    static const AnimatorControllerPtr c = [] {
        auto show = std::make_shared<AnimationClip>("BannerShow", 2.2f, false);
        show->Scale("", 0, vec3(0), ClipInterpolation::Smooth)
            .Scale("", 0.25f, vec3(1.25f), ClipInterpolation::Smooth)
            .Scale("", 0.4f, vec3(1), ClipInterpolation::Smooth)
            .Scale("", 1.8f, vec3(1), ClipInterpolation::Smooth)
            .Scale("", 2.2f, vec3(0), ClipInterpolation::Smooth);
        auto hidden = std::make_shared<AnimationClip>("BannerHidden", 0.1f, true);
        hidden->Scale("", 0, vec3(0));
        auto ctrl = std::make_shared<AnimatorController>("Banner");
        ctrl->AddTrigger("Trigger");
        ctrl->AddState("Hidden", hidden);
        ctrl->AddState("Show", show);
        ctrl->AddAnyStateTransition("Show").If("Trigger");
        ctrl->AddTransition("Show", "Hidden").ExitTime(1);
        return ctrl;
    }();
    return c;
}

}  // namespace

void BuildTopBar(Scene& s, Transform& safe, Hud& hud) {
    const Sprites& sp = GameSprites();
    const Color pill = Color::Hex(0x1B2233, 0.72f);

    // The level's progress bar under the level number; first, so that the card screens' top
    // strip covers it where the strip meets the screens.
    Slider& progress = CreateUISlider(s, "ProgressSlider", safe, vec2(1200, 70), palette::kGold);
    ui::Place(*progress.sceneObject().rectTransform(), kTop, vec2(0, -330), vec2(1200, 70));
    hud.progress = &progress;

    // Behind the counters: the card screens' top strip, shown while they are open, so that
    // the coin balance and the level number sit on the screens' own colour across the whole
    // width (it reaches past the top of the safe area to the top of the screen).
    Image& strip = CreateUIImage(s, "ShopHeader", safe, vec2(0), Sprite(), palette::kShopShade);
    strip.raycastTarget = false;
    RectTransform& srt = *strip.rectTransform();
    srt.SetAnchors(vec2(0, 1), vec2(1, 1));
    srt.SetOffsetMin(vec2(0, -kShopHeaderDepth));
    srt.SetOffsetMax(vec2(0, kShopHeaderOverhang));
    strip.sceneObject().SetActive(false);
    hud.shopHeader = &strip.sceneObject();
    static const AnimatorControllerPtr pop = anim::Pop("CounterPop", "pop", "", 1.25f, 0.2f);

    // Coins: the big counter on the left; the other currencies in a column on the right.
    const CurrencyTypes order[4] = {CurrencyTypes::Coins, CurrencyTypes::Gem,
                                    CurrencyTypes::Diamond, CurrencyTypes::Cubes};
    const Sprite icons[4] = {sp.coin, sp.gem, sp.diamond, sp.cube};
    for (int i = 0; i < 4; ++i) {
        const bool coins = i == 0;
        const vec2 size = coins ? vec2(780, 220) : vec2(540, 170);
        Image& bg = CreateUIImage(s, std::string(CurrencyTypesName(order[i])) + "Counter", safe,
                                  size, sp.pill, pill);
        bg.raycastTarget = false;
        RectTransform& rt = *bg.rectTransform();
        if (coins) {
            rt.SetAnchors(vec2(0, 1), vec2(0, 1));
            rt.SetAnchoredPosition(vec2(70 + size.x * 0.5f, -40 - size.y * 0.5f));
        } else {
            rt.SetAnchors(vec2(1, 1), vec2(1, 1));
            rt.SetAnchoredPosition(
                vec2(-70 - size.x * 0.5f, -40 - size.y * 0.5f - static_cast<float>(i - 1) * 200));
        }
        Image& icon = ui::Icon(s, bg.transform(), "Icon", icons[i],
                               vec2(-size.x * 0.5f + size.y * 0.5f, 0), vec2(size.y * 1.15f));
        TextLabel& label = ui::Label(s, bg.transform(), "Amount", "0", vec2(size.y * 0.45f, 0),
                                     vec2(size.x - size.y * 1.3f, size.y), size.y * 0.62f);
        label.alignment = TextAlignment::MiddleCenter;
        CounterWidgets& c = hud.counters[static_cast<size_t>(i)];
        c.type = order[i];
        c.label = &label;
        c.pop = &label.sceneObject().AddComponent<Animator>(pop);
        c.icon = &icon.transform();
    }

    // The level number with its progress bar under it.
    Image& badge =
        CreateUIImage(s, "LevelIndicator", safe, vec2(760, 230), sp.pill, palette::kUiBlue);
    badge.raycastTarget = false;
    ui::Place(*badge.rectTransform(), kTop, vec2(0, -40 - 115), vec2(760, 230));
    ui::Label(s, badge.transform(), "Caption", "LEVEL", vec2(-120, 0), vec2(380, 200), 130);
    hud.levelText =
        &ui::Label(s, badge.transform(), "Number", "1", vec2(210, 0), vec2(260, 200), 150);
    hud.levelIndicator = &badge.sceneObject();

    Button& pause = CreateUIButton(s, "PauseButton", safe, vec2(230, 230), "", palette::kUiPanel);
    // A controller pauses with Start: the d-pad focus skips the button.
    pause.navigable = false;
    RectTransform& prt = *pause.sceneObject().rectTransform();
    prt.SetAnchors(vec2(1, 1), vec2(1, 1));
    prt.SetAnchoredPosition(vec2(-70 - 115, -765));
    ui::Icon(s, pause.transform(), "Icon", sp.pause, vec2(0), vec2(130));
    hud.pauseButton = &pause.sceneObject();
}

void BuildIngame(Scene& s, Transform& safe, Hud& hud) {
    const Sprites& sp = GameSprites();
    RectTransform& ingame = ui::Panel(s, safe, "InGameUI", false);
    hud.ingame = &ingame.sceneObject();

    // Loot phase: the countdown, a hint and the evolution bar.
    RectTransform& loot = ui::Panel(s, ingame, "LootPhasePanel", false);
    hud.lootPanel = &loot.sceneObject();
    Slider& countdown = IconBar(s, loot, "TimeSlider", kPhaseBarAt, kPhaseBarSize,
                                palette::kUiGreen, sp.clock, &hud.countdownText);
    static const AnimatorControllerPtr warning =
        anim::Pulse("CountdownWarning", "Start", "", 1.08f, 0.5f);
    countdown.sceneObject().AddComponent<Animator>(warning);
    hud.countdown = &countdown;
    if (Transform* fill = countdown.transform().Find("Fill Area/Fill"))
        hud.countdownFill = fill->GetComponent<Image>();
    TextLabel& hint = ui::Label(s, loot, "Hint", "BREAK THE BOXES!", vec2(0), vec2(2600, 200), 140);
    ui::Place(*hint.rectTransform(), kTop, vec2(0, kHintY), vec2(2600, 200));

    RectTransform& evolutionHolder = CreateUIRect(s, "EvolutionBar", ingame, kEvolutionBarSize);
    ui::Place(evolutionHolder, kTop, kEvolutionBarAt, kEvolutionBarSize);
    Slider& evolution =
        CreateUISlider(s, "EvolveSlider", evolutionHolder, kEvolutionBarSize, palette::kExperience);
    ui::Icon(s, evolutionHolder, "Icon", sp.sword, vec2(-kEvolutionBarSize.x * 0.5f - 40, 0),
             vec2(200));
    hud.evolution = &evolution;

    // Combat: the wave bar where the countdown was.
    RectTransform& combat = ui::Panel(s, ingame, "CombatPanel", false);
    hud.combatPanel = &combat.sceneObject();
    hud.wave = &IconBar(s, combat, "EnemySlider", kPhaseBarAt, kPhaseBarSize, palette::kUiRed,
                        sp.enemyIcon, &hud.waveText);
    combat.sceneObject().SetActive(false);

    // The roster of collected guns, along the bottom.
    RectTransform& roster = CreateUIRect(s, "GunList", ingame, vec2(1600, 330));
    ui::Place(roster, vec2(0.5f, 0), vec2(0, 230), vec2(1600, 330));
    LayoutGroup& row = roster.sceneObject().AddComponent<LayoutGroup>();
    row.kind = LayoutGroup::Kind::Horizontal;
    row.spacing = vec2(40, 0);
    row.childAlignment = TextAlignment::MiddleCenter;
    hud.gunList = &roster;

    Joystick& stick = CreateUIJoystick(s, "Joystick", ingame, 760, vec2(0, 0));
    ui::Place(*stick.sceneObject().rectTransform(), vec2(0.5f, 0), vec2(0, 1050), vec2(760));
    hud.joystick = &stick;

    TextLabel& banner = ui::Label(s, ingame, "SurviveText", "SURVIVE!", vec2(0, 700),
                                  vec2(2600, 420), 360, palette::kUiRed);
    banner.outlineColor = Color::White();
    banner.outlineWidth = 0.08f;
    banner.sceneObject().AddComponent<Animator>(BannerController());
    banner.transform().SetLocalScale(vec3(0));
    hud.surviveBanner = &banner.sceneObject();

    RectTransform& timeUp = ui::Panel(s, ingame, "TimeIsUpPanel", false);
    Image& band = CreateUIImage(s, "Band", timeUp, vec2(3400, 560), Sprite(),
                                Color(0.05f, 0.06f, 0.1f, 0.7f));
    band.raycastTarget = false;
    band.rectTransform()->SetAnchoredPosition(vec2(0, 500));
    TextLabel& up = ui::Label(s, timeUp, "Text", "TIME'S UP!", vec2(0, 560), vec2(2600, 360), 300,
                              palette::kGold);
    up.outlineColor = palette::kUiDark;
    ui::Label(s, timeUp, "Sub", "HERE THEY COME...", vec2(0, 330), vec2(2600, 200), 140);
    timeUp.sceneObject().SetActive(false);
    hud.timeIsUp = &timeUp.sceneObject();

    ingame.sceneObject().SetActive(false);
}

}  // namespace hud_detail

Hud BuildHud(Scene& s, const HudScreens& screens) {
    Hud hud;
    Canvas& canvas = CreateUICanvas(s, "Canvas");
    hud.canvas = &canvas;
    RectTransform& safe = CreateUISafeArea(s, canvas.transform());
    hud_detail::BuildIngame(s, safe, hud);
    hud_detail::BuildTapToStart(s, canvas.transform(), hud);
    hud_detail::BuildTopBar(s, safe, hud);
    hud_detail::BuildResults(s, canvas.transform(), hud);
    if (screens) screens(canvas.transform(), hud);
    RectTransform& flying = CreateUIRect(s, "FloatingIcons", canvas.transform(), vec2(0));
    flying.StretchToParent();
    hud.flyingIcons = &flying;
    hud_detail::BuildTransition(s, hud);
    return hud;
}

}  // namespace content
