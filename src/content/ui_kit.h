#pragma once
// Small builders for the level's UI, in canvas units, on top of the engine's widget builders:
// placement by anchor, labels and icons that never catch the pointer, panels and big buttons.
#include "platform/core.h"
#include "platform/ui/sprite.h"

#include <string>

namespace platform {
class Button;
class Image;
class RectTransform;
class TextLabel;
}  // namespace platform

namespace content::ui {

/// Places `rt` by one anchor point of its parent (x, y in [0, 1]) with the same pivot.
void Place(platform::RectTransform& rt, platform::vec2 anchor, platform::vec2 position,
           platform::vec2 size);

/// A decorative image (not a pointer target).
platform::Image& Icon(platform::Scene& s, platform::Transform& parent, std::string name,
                      platform::Sprite sprite, platform::vec2 position, platform::vec2 size,
                      platform::Color color = platform::Color::White());
/// A bold label with the game's dark shadow (not a pointer target).
platform::TextLabel& Label(platform::Scene& s, platform::Transform& parent, std::string name,
                           std::string text, platform::vec2 position, platform::vec2 size,
                           float fontSize, platform::Color color = platform::Color::White());
/// A panel object stretched over its parent; with `dim`, a dark full-screen veil that also
/// keeps presses from reaching what is behind it.
platform::RectTransform& Panel(platform::Scene& s, platform::Transform& parent, std::string name,
                               bool dim);
/// A rounded card in the middle of a panel.
platform::Image& Card(platform::Scene& s, platform::Transform& parent, platform::vec2 position,
                      platform::vec2 size, platform::Color color);
/// A big rounded button with a bold label.
platform::Button& BigButton(platform::Scene& s, platform::Transform& parent, std::string name,
                            std::string label, platform::vec2 position, platform::vec2 size,
                            platform::Color color);

}  // namespace content::ui
