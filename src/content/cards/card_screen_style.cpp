/*
 * Supplies the shared look of the card and stat screens: icons drawn from shapes, and helpers that
 * create a UI element, place it and set its common style. The icon functions each keep one sprite,
 * built on first use, and return it on later calls. The helpers return a reference to the new
 * element so that the caller can adjust it further; the element itself belongs to the scene. Sizes
 * and positions are in canvas units.
 */
#include "content/cards/card_screen_style.h"

#include "platform/render/particle_effect.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace content::cards {

using namespace platform;

namespace {
// All icons made here get the same outline. Unless told otherwise, the detail colour is black at a
// quarter strength, which darkens whatever main colour lies under it.
Sprite Icon(const char* name, SpriteShape shape, Color color, Color detail = Color(0, 0, 0, 0.25f),
            float angle = 0) {
    SpriteDesc d;
    d.name = name;
    d.shape = shape;
    d.color = color;
    d.detailColor = detail;
    d.angle = angle;
    d.outlineColor = Color::Hex(palette::kWindowEdge, 0.8f);
    return Sprite::Create(std::move(d));
}
}  // namespace

Sprite GemIcon() {
    static Sprite s =
        Icon("cards/gem", SpriteShape::Gem, Color::Hex(0xFF4FA3), Color::Hex(0xFFB3D9));
    return s;
}
Sprite DiamondIcon() {
    static Sprite s =
        Icon("cards/diamond", SpriteShape::Diamond, Color::Hex(0x52E5FF), Color::Hex(0x1C9BB8));
    return s;
}
Sprite CurrencyIcon(CurrencyTypes type) {
    switch (type) {
        case CurrencyTypes::Coins:
            return CoinIcon();
        case CurrencyTypes::Diamond:
            return DiamondIcon();
        // Any currency other than coins and diamonds gets the gem, including one added to the enum
        // later.
        default:
            return GemIcon();
    }
}
Sprite CoinIcon() {
    static Sprite s =
        Icon("cards/coin", SpriteShape::Coin, Color::Hex(palette::kGold), Color::Hex(0xC98A00));
    return s;
}
Sprite LockIcon() {
    static Sprite s = Icon("cards/lock", SpriteShape::Lock, Color::Hex(0xDDE3EE));
    return s;
}
Sprite CardsIcon() {
    static Sprite s =
        Icon("cards/cards", SpriteShape::Card, Color::Hex(0xFFFFFF), Color::Hex(palette::kBlue));
    return s;
}
Sprite UpArrowIcon() {
    // The quarter turn makes the arrow point up; code that needs another direction rotates the
    // image on top of this.
    static Sprite s = Icon("cards/up", SpriteShape::Arrow, Color::Hex(palette::kGreen),
                           Color(0, 0, 0, 0.25f), 90);
    return s;
}
Sprite CloseIcon() {
    static Sprite s = Icon("cards/close", SpriteShape::Cross, Color::White());
    return s;
}
Sprite PlusIcon() {
    static Sprite s = Icon("cards/plus", SpriteShape::Plus, Color(1, 1, 1, 0.18f), Color::Clear());
    return s;
}
Sprite CheckIcon() {
    static Sprite s = Icon("cards/check", SpriteShape::Check, Color::White());
    return s;
}

// Anchor and pivot are the same point, so `pos` is the distance from that point of the parent to
// the same point of the element. With both anchors together, the size delta is the actual size. At
// anchor (1, 1) a negative `pos` moves inwards and a positive one sticks out.
void Place(RectTransform& rt, vec2 anchor, vec2 pos, vec2 size) {
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
}

TextLabel& Label(Scene& s, Transform& parent, std::string name, vec2 size, vec2 pos,
                 std::string text, float fontSize, Color color) {
    TextLabel& l = CreateUIText(s, std::move(name), parent, size, std::move(text), fontSize);
    l.rectTransform()->SetAnchoredPosition(pos);
    l.color = color;
    // `fontSize` is the upper limit. Long text may shrink to 40 % of it to fit the box, so 130 can
    // go down to 52.
    l.autoSize = true;
    l.fontSizeMax = fontSize;
    l.fontSizeMin = fontSize * 0.4f;
    return l;
}

Image& Panel(Scene& s, Transform& parent, std::string name, vec2 size, vec2 pos, Color color) {
    Image& i = CreateUIImage(s, std::move(name), parent, size, UIRoundedSprite(), color);
    i.rectTransform()->SetAnchoredPosition(pos);
    return i;
}

Button& BigButton(Scene& s, Transform& parent, std::string name, vec2 size, vec2 pos, Color color,
                  std::string label, Sprite icon) {
    Button& b = CreateUIButton(s, std::move(name), parent, size, std::move(label), color);
    b.sceneObject().rectTransform()->SetAnchoredPosition(pos);
    // Relies on CreateUIButton giving the button a child named "Label" that holds the text; the
    // lookup is used without a check.
    TextLabel* text =
        b.sceneObject().transform().Find("Label")->sceneObject().GetComponent<TextLabel>();
    text->shadowColor = Color(0, 0, 0, 0.6f);
    if (icon) {
        // All icon measures follow the button's height. At 380 the icon is 266 wide and starts at
        // 68.4, so it ends at 334.4; the label starts at 76 + 266 = 342, just clear of it. Without
        // an icon the label keeps its original layout.
        const float side = size.y * 0.7f;
        Image& img = CreateUIImage(s, "Icon", b.transform(), vec2(side), icon);
        img.raycastTarget = false;
        img.preserveAspect = true;
        Place(*img.rectTransform(), vec2(0, 0.5f), vec2(size.y * 0.18f, 0), vec2(side));
        text->rectTransform()->StretchToParent(size.y * 0.2f + side, size.y * 0.12f, 0, 0);
    }
    return b;
}

Image& Backdrop(Scene& s, Transform& parent) {
    Image& i =
        CreateUIImage(s, "Backdrop", parent, vec2(0), Sprite(), Color(0.02f, 0.03f, 0.08f, 0.78f));
    // Replaces the zero size given above, so the dark sheet covers the whole parent. Its
    // raycastTarget is left alone, unlike that of the decorations, so it can catch clicks aimed at
    // what lies behind.
    i.rectTransform()->StretchToParent();
    return i;
}

Slider& Bar(Scene& s, Transform& parent, std::string name, vec2 size, vec2 pos, Color fill) {
    Slider& bar = CreateUISlider(s, std::move(name), parent, size, fill);
    bar.sceneObject().rectTransform()->SetAnchoredPosition(pos);
    return bar;
}

// Prepares a burst that waits to be played by its owner and runs on real time, so it also works
// while the game is paused. Before drag, a spark flies between 600 * 0.4 = 240 and 1400 * 0.8 =
// 1120 units.
ParticleEffect& Sparks(Scene& s, Transform& parent, std::string name, Color color) {
    SceneObject& o = s.CreateUIObject(std::move(name), &parent);
    ParticleEffect& fx = o.AddComponent<ParticleEffect>();
    fx.main.playOnAwake = false;
    fx.main.useUnscaledTime = true;
    fx.main.duration = 0.6f;
    fx.main.startLifetime = ParticleRange(0.4f, 0.8f);
    fx.main.startSpeed = ParticleRange(600, 1400);
    fx.main.startSize = ParticleRange(40, 90);
    fx.main.startColor = ParticleColor::Between(color, Color::White());
    // Local space makes sparks already in flight move along with their parent, for example while a
    // window pops in.
    fx.main.simulationSpace = ParticleSimulationSpace::Local;
    fx.emission.burstCount = 28;
    fx.shape.shapeType = ParticleShapeType::Sphere;
    fx.shape.radius = 40;
    fx.overLifetime.endSize = 0.3f;
    fx.overLifetime.drag = 1.5f;
    fx.renderer.emissive = true;
    return fx;
}

}  // namespace content::cards
