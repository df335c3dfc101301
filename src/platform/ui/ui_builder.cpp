/*
 * Assembles ready-made widget trees from scene objects, rects, images and labels. The larger
 * builders are composed of the smaller ones: a rect is created first, an image or label component
 * goes on it, then the widget component is added to the top object and pointed at its parts. Parts
 * that overlap are created back to front, because later siblings draw on top. Insets, knobs and
 * label sizes are fractions of the size passed in, so a widget keeps its proportions at another
 * size.
 */
#include "platform/ui/ui_builder.h"

#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace platform {

namespace {
const Color kTrack = Color::Hex(0x1B2233, 0.85f);
const Color kKnob = Color::Hex(0xFFFFFF);

RectTransform& NewRect(Scene& scene, std::string name, Transform* parent) {
    return *scene.CreateUIObject(std::move(name), parent).rectTransform();
}
}  // namespace

Sprite UIRoundedSprite() {
    // Built on the first call and shared from then on; the initialiser runs once even if two
    // threads arrive together.
    static Sprite s = [] {
        SpriteDesc d;
        d.name = "ui/rounded";
        d.shape = SpriteShape::RoundedRect;
        d.cornerRadius = 0.25f;
        return Sprite::Create(std::move(d));
    }();
    return s;
}

Sprite UIPillSprite() {
    static Sprite s = Sprite::Create("ui/pill", SpriteShape::Pill, Color::White());
    return s;
}

Sprite UICircleSprite() {
    static Sprite s = Sprite::Create("ui/circle", SpriteShape::Circle, Color::White());
    return s;
}

Canvas& CreateUICanvas(Scene& scene, std::string name, int sortingOrder) {
    // No parent is passed, which is what makes this a root canvas.
    SceneObject& o = scene.CreateUIObject(std::move(name));
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    o.AddComponent<CanvasScaler>();
    return canvas;
}

RectTransform& CreateUISafeArea(Scene& scene, Transform& parent) {
    RectTransform& rt = NewRect(scene, "Safe Area", &parent);
    // The margins are fractions of the parent, so they match the screen only if the parent spans
    // the canvas. With 0.05 and a parent 1440 high, the area runs from 72 to 1368.
    rt.SetAnchors(vec2(0, kSafeMarginFraction), vec2(1, 1 - kSafeMarginFraction));
    // With zero size delta and zero offset the rect coincides with its anchors.
    rt.SetSizeDelta(vec2(0));
    rt.SetAnchoredPosition(vec2(0));
    return rt;
}

RectTransform& CreateUIRect(Scene& scene, std::string name, Transform& parent, vec2 size,
                            vec2 anchoredPosition) {
    RectTransform& rt = NewRect(scene, std::move(name), &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchoredPosition);
    return rt;
}

Image& CreateUIImage(Scene& scene, std::string name, Transform& parent, vec2 size, Sprite sprite,
                     Color color) {
    RectTransform& rt = CreateUIRect(scene, std::move(name), parent, size);
    Image& image = rt.sceneObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

TextLabel& CreateUIText(Scene& scene, std::string name, Transform& parent, vec2 size,
                        std::string text, float fontSize) {
    RectTransform& rt = CreateUIRect(scene, std::move(name), parent, size);
    TextLabel& label = rt.sceneObject().AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
}

Button& CreateUIButton(Scene& scene, std::string name, Transform& parent, vec2 size,
                       std::string label, Color color) {
    Image& image = CreateUIImage(scene, std::move(name), parent, size, UIRoundedSprite(), color);
    Button& button = image.sceneObject().AddComponent<Button>();
    // The button keeps a pointer to the image on its own object, the graphic that shows its state.
    button.targetGraphic = &image;
    TextLabel& text =
        CreateUIText(scene, "Label", image.transform(), vec2(0), std::move(label), size.y * 0.45f);
    // Insets and font follow the button's height: at 200 high the insets are 30 and the font
    // starts at 90. Auto-size is capped at that same 90, so a short label does not outgrow the
    // button.
    text.rectTransform()->StretchToParent(size.y * 0.15f, size.y * 0.15f, 0, 0);
    text.autoSize = true;
    text.fontSizeMax = size.y * 0.45f;
    return button;
}

Slider& CreateUISlider(Scene& scene, std::string name, Transform& parent, vec2 size, Color fill,
                       bool withHandle) {
    RectTransform& root = CreateUIRect(scene, std::move(name), parent, size);
    Slider& slider = root.sceneObject().AddComponent<Slider>();

    Image& track = CreateUIImage(scene, "Background", root, vec2(0), UIPillSprite(), kTrack);
    track.rectTransform()->StretchToParent();
    track.raycastTarget = withHandle;  // a bar without a handle is a display, not a control

    RectTransform& area = NewRect(scene, "Fill Area", &root);
    float inset = size.y * 0.12f;
    area.StretchToParent(inset, inset, inset, inset);
    Image& fillImage = CreateUIImage(scene, "Fill", area, vec2(0), UIPillSprite(), fill);
    fillImage.raycastTarget = false;
    fillImage.rectTransform()->StretchToParent();
    // The slider gets the inner "Fill" rect, not the "Fill Area" around it, so the inset area
    // stays the fixed frame of the fill.
    slider.fillRect = fillImage.rectTransform();

    if (withHandle) {
        RectTransform& slide = NewRect(scene, "Handle Slide Area", &root);
        // Half the bar's height is kept free on two sides, so that the knob's centre stops short
        // of the ends.
        slide.StretchToParent(size.y * 0.5f, size.y * 0.5f, 0, 0);
        Image& knob =
            CreateUIImage(scene, "Handle", slide, vec2(size.y * 1.4f), UICircleSprite(), kKnob);
        // A size delta adds to the span between the anchors. Where the handle's anchors stretch
        // over a slide area 100 high, 40 more gives 140, the same as its width, and the circle
        // stays round.
        knob.rectTransform()->SetSizeDelta(vec2(size.y * 1.4f, size.y * 0.4f));
        slider.handleRect = knob.rectTransform();
    } else {
        slider.interactable = false;
    }
    // Runs last, when the fill and handle rects are already assigned.
    slider.UpdateVisuals();
    return slider;
}

ScrollView& CreateUIScrollView(Scene& scene, std::string name, Transform& parent, vec2 size) {
    Image& frame = CreateUIImage(scene, std::move(name), parent, size, UIRoundedSprite(),
                                 Color::Hex(0x000000, 0.25f));
    ScrollView& scroll = frame.sceneObject().AddComponent<ScrollView>();
    RectTransform& viewport = NewRect(scene, "Viewport", &frame.transform());
    viewport.StretchToParent();
    RectTransform& content = NewRect(scene, "Content", &viewport);
    // Anchored along the parent's top edge with the pivot on the content's own top, so added
    // height extends downwards and the first row stays in place.
    content.SetAnchors(vec2(0, 1), vec2(1, 1));
    content.SetPivot(vec2(0.5f, 1));
    content.SetSizeDelta(vec2(0, 0));
    content.SetAnchoredPosition(vec2(0));
    scroll.viewport = &viewport;
    scroll.content = &content;
    return scroll;
}

Joystick& CreateUIJoystick(Scene& scene, std::string name, Transform& parent, float diameter,
                           vec2 anchoredPosition) {
    RectTransform& root =
        CreateUIRect(scene, std::move(name), parent, vec2(diameter), anchoredPosition);
    Joystick& stick = root.sceneObject().AddComponent<Joystick>();
    Image& base =
        CreateUIImage(scene, "Base", root, vec2(diameter), UICircleSprite(), Color(1, 1, 1, 0.25f));
    base.raycastTarget = false;  // the floating stick starts only outside widgets
    // Created after the base so that it draws over it; a diameter of 400 gives a knob of 180.
    Image& knob = CreateUIImage(scene, "Knob", root, vec2(diameter * 0.45f), UICircleSprite(),
                                Color(1, 1, 1, 0.8f));
    knob.raycastTarget = false;
    stick.background = &base;
    stick.handle = &knob;
    return stick;
}

}  // namespace platform
