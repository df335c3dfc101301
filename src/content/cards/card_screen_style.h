#pragma once
// The look of the card and stat screens: the palette, and builders for the few widget shapes
// the screens repeat (big rounded buttons with an icon and a price, bold shadowed labels,
// windows over a dimmed backdrop). Sizes are canvas units of a canvas about 3000 units wide.
#include "persistence/currency_types.h"
#include "platform/math.h"
#include "platform/ui/sprite.h"

#include <string>

namespace platform {
class Button;
class Image;
class ParticleEffect;
class RectTransform;
class Scene;
class SceneObject;
class Slider;
class TextLabel;
class Transform;
}  // namespace platform

namespace content::cards {

namespace palette {
inline constexpr unsigned kWindow = 0x27304A;
inline constexpr unsigned kWindowEdge = 0x131A2B;
inline constexpr unsigned kTile = 0x3A4666;
inline constexpr unsigned kGreen = 0x4CD964;
inline constexpr unsigned kBlue = 0x3DA5FF;
inline constexpr unsigned kOrange = 0xFF9F1A;
inline constexpr unsigned kRed = 0xFF5A4E;
inline constexpr unsigned kGrey = 0x7D8698;
inline constexpr unsigned kGold = 0xFFC21A;
}  // namespace palette

platform::Sprite GemIcon();
platform::Sprite CoinIcon();
platform::Sprite DiamondIcon();
/// The icon of a currency on buttons and prices.
platform::Sprite CurrencyIcon(CurrencyTypes type);
platform::Sprite LockIcon();
platform::Sprite CardsIcon();
platform::Sprite UpArrowIcon();
platform::Sprite CloseIcon();
platform::Sprite CheckIcon();
platform::Sprite PlusIcon();

/// Places `rt` by one anchor point (and the same pivot), at `pos` from it, with `size`.
void Place(platform::RectTransform& rt, platform::vec2 anchor, platform::vec2 pos,
           platform::vec2 size);

/// A bold label with the default dark shadow.
platform::TextLabel& Label(platform::Scene& s, platform::Transform& parent, std::string name,
                           platform::vec2 size, platform::vec2 pos, std::string text,
                           float fontSize, platform::Color color = platform::Color::White());

/// A plain rounded panel.
platform::Image& Panel(platform::Scene& s, platform::Transform& parent, std::string name,
                       platform::vec2 size, platform::vec2 pos, platform::Color color);

/// A big rounded button: an icon at the left (when given) and the label filling the rest.
/// The label is the child "Label".
platform::Button& BigButton(platform::Scene& s, platform::Transform& parent, std::string name,
                            platform::vec2 size, platform::vec2 pos, platform::Color color,
                            std::string label, platform::Sprite icon = {});

/// A stretched, dimmed backdrop that takes every press aimed at what is behind it.
platform::Image& Backdrop(platform::Scene& s, platform::Transform& parent);

/// A bar with a dark track and a bright fill, display only.
platform::Slider& Bar(platform::Scene& s, platform::Transform& parent, std::string name,
                      platform::vec2 size, platform::vec2 pos, platform::Color fill);

/// A burst of sparks on a UI object, played by code (not on awake), on real time.
platform::ParticleEffect& Sparks(platform::Scene& s, platform::Transform& parent, std::string name,
                                 platform::Color color);

}  // namespace content::cards
