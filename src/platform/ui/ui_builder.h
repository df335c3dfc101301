#pragma once
// Builders for the usual widget trees, with the game's look as the default: rounded shapes,
// bars with a dark track and a bright fill, bold labels with a shadow. They create objects in
// `scene` (inside a prefab or scene build they stay dormant like any other object) and return
// the main component; every part stays reachable for content to restyle.
#include "platform/math.h"
#include "platform/ui/sprite.h"

#include <string>

namespace platform {

class Button;
class Canvas;
class Image;
class Joystick;
class RectTransform;
class Scene;
class ScrollView;
class Slider;
class TextLabel;
class Transform;

/// The fraction of the screen height kept clear at the top and at the bottom (notches and
/// gesture bars).
inline constexpr float kSafeMarginFraction = 0.05f;

/// Default sprites of the builders: a white rounded rectangle, a pill and a circle.
Sprite UIRoundedSprite();
Sprite UIPillSprite();
Sprite UICircleSprite();

/// A root screen-space overlay canvas with a scaler (reference (3000, 1440), match width).
Canvas& CreateUICanvas(Scene& scene, std::string name, int sortingOrder = 0);
/// A stretched child that leaves the top and bottom safe margins free.
RectTransform& CreateUISafeArea(Scene& scene, Transform& parent);
/// An empty UI object of `size` centred at `anchoredPosition` in its parent.
RectTransform& CreateUIRect(Scene& scene, std::string name, Transform& parent, vec2 size,
                            vec2 anchoredPosition = vec2(0));
Image& CreateUIImage(Scene& scene, std::string name, Transform& parent, vec2 size,
                     Sprite sprite = {}, Color color = Color::White());
TextLabel& CreateUIText(Scene& scene, std::string name, Transform& parent, vec2 size,
                        std::string text, float fontSize = 110);
/// A button image with a label child named "Label" stretched over it.
Button& CreateUIButton(Scene& scene, std::string name, Transform& parent, vec2 size,
                       std::string label, Color color = Color::Hex(0x3DA5FF));
/// A bar: "Background" (dark track), "Fill Area/Fill" (bright fill) and, optionally,
/// "Handle Slide Area/Handle".
Slider& CreateUISlider(Scene& scene, std::string name, Transform& parent, vec2 size,
                       Color fill = Color::Hex(0x52E05A), bool withHandle = false);
/// A vertical scroll view: "Viewport" (stretched) holding "Content" (top-anchored, full
/// width, zero height until content or a layout group gives it one).
ScrollView& CreateUIScrollView(Scene& scene, std::string name, Transform& parent, vec2 size);
/// A joystick with "Base" and "Knob" images of `diameter`, hidden until used.
Joystick& CreateUIJoystick(Scene& scene, std::string name, Transform& parent, float diameter,
                           vec2 anchoredPosition = vec2(0));

}  // namespace platform
