#pragma once
// The engine's procedural sprites (platform::SpriteDesc) drawn with an ImDrawList: a shape in
// its colour with inner marks in its detail colour, an optional outline and a short glyph text
// on top. Pixels from the top-left, as ImGui draws.
#include "app/window/font_set.h"
#include "platform/ui/sprite.h"

#include <imgui.h>

namespace app {

struct SpriteLook {
    /// Multiplies the sprite's colours (the Image colour and its state tint).
    platform::Color tint = platform::Color::White();
    /// A raised button face: a darker lip under the shape and a soft highlight.
    bool raised = false;
    /// Drawn square and centred instead of stretched.
    bool preserveAspect = false;
};

/// Draws `sprite` in the rectangle; no sprite draws a plain rectangle in the tint.
void DrawSprite(ImDrawList& dl, const FontSet& fonts, const platform::Sprite& sprite, ImVec2 min,
                ImVec2 max, const SpriteLook& look);

/// The shape alone (no outline, glyph or lip), in explicit colours.
void DrawSpriteShape(ImDrawList& dl, const platform::SpriteDesc& desc, ImVec2 min, ImVec2 max,
                     ImU32 color, ImU32 detail);

}  // namespace app
