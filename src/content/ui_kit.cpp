/*
 * Wraps the platform's UI creation calls so that screens share one set of defaults. Each helper
 * creates a widget under the given parent, or adjusts an existing one, and places it by its
 * anchored position. Icons, labels and cards give up raycasts, so a press on them goes to the
 * control they decorate.
 */
#include "content/ui_kit.h"

#include "content/look.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_builder.h"

using namespace platform;

namespace content::ui {

void Place(RectTransform& rt, vec2 anchor, vec2 position, vec2 size) {
    // Equal anchors make the size delta the full size instead of an addition to the parent's. With
    // anchor (0.5, 1) and position (0, -1230), the centre lies 1230 below the parent's top edge.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(vec2(0.5f));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
}

Image& Icon(Scene& s, Transform& parent, std::string name, Sprite sprite, vec2 position, vec2 size,
            Color color) {
    Image& image = CreateUIImage(s, std::move(name), parent, size, sprite, color);
    image.raycastTarget = false;
    image.preserveAspect = true;
    image.rectTransform()->SetAnchoredPosition(position);
    return image;
}

TextLabel& Label(Scene& s, Transform& parent, std::string name, std::string text, vec2 position,
                 vec2 size, float fontSize, Color color) {
    TextLabel& label = CreateUIText(s, std::move(name), parent, size, std::move(text), fontSize);
    label.color = color;
    // Never wider than its place: long texts and counters shrink to fit.
    label.autoSize = true;
    label.fontSizeMax = fontSize;
    // The floor for shrinking: a label of size 130 goes down to 45.5.
    label.fontSizeMin = fontSize * 0.35f;
    label.raycastTarget = false;
    label.rectTransform()->SetAnchoredPosition(position);
    return label;
}

RectTransform& Panel(Scene& s, Transform& parent, std::string name, bool dim) {
    if (!dim) {
        RectTransform& rt = CreateUIRect(s, std::move(name), parent, vec2(0));
        rt.StretchToParent();
        return rt;
    }
    // The raycast setting is left alone here, unlike in Card, because the veil has to hold presses
    // back from what lies behind it.
    Image& veil = CreateUIImage(s, std::move(name), parent, vec2(0), Sprite(),
                                Color(0.04f, 0.05f, 0.09f, 0.62f));
    veil.rectTransform()->StretchToParent();
    return *veil.rectTransform();
}

Image& Card(Scene& s, Transform& parent, vec2 position, vec2 size, Color color) {
    Image& card = CreateUIImage(s, "Card", parent, size, UIRoundedSprite(), color);
    card.raycastTarget = false;
    card.rectTransform()->SetAnchoredPosition(position);
    return card;
}

Button& BigButton(Scene& s, Transform& parent, std::string name, std::string label, vec2 position,
                  vec2 size, Color color) {
    Button& button = CreateUIButton(s, std::move(name), parent, size, std::move(label), color);
    button.GetComponent<Image>()->rectTransform()->SetAnchoredPosition(position);
    // The caption is found by its child name, and a button without one is left as created. A
    // height of 420 lets the text grow to 210.
    if (Transform* text = button.transform().Find("Label"))
        if (TextLabel* l = text->GetComponent<TextLabel>()) {
            l->fontSizeMax = size.y * 0.5f;
            l->outlineColor = Color(0, 0, 0, 0.35f);
        }
    return button;
}

}  // namespace content::ui
