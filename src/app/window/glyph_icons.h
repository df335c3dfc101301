#pragma once
// Small icons drawn from primitives (no image files): currencies, weapons, controls.
#include <imgui.h>

#include <cstdint>
#include <string_view>

namespace app {

enum class Glyph : uint8_t {
    None,
    Coin,
    Gem,
    Diamond,
    Cube,
    Heart,
    Sword,
    Gun,
    Clock,
    Pause,
    Play,
    Gear,
    Close,
    Check,
    Lock,
    Star,
    Plus,
    ArrowUp,
    Bolt,
    Count
};

/// The glyph named like a sprite or icon ("coin", "Coins", "gem", "heart", ...); None if none
/// matches. Case is ignored and a trailing 's' is allowed.
Glyph GlyphFromName(std::string_view name);

/// A cut gem `r` pixels in radius: the crown (its top edge left to right, then the girdle right
/// to left), the pavilion's tip below, and the upper corners of the pavilion's front facet.
struct GemOutline {
    ImVec2 crown[4];
    ImVec2 tip;
    ImVec2 facetLeft, facetRight;
};
GemOutline GemAt(ImVec2 centre, float r);

/// The three visible faces of an isometric cube `r` pixels in radius, each a quad.
struct CubeFaces {
    ImVec2 top[4], left[4], right[4];
};
CubeFaces CubeAt(ImVec2 centre, float r);

/// Draws `glyph` centred at `centre`, `size` pixels across, in `color` (pixels from the
/// top-left, as ImGui draws).
void DrawGlyph(ImDrawList& dl, Glyph glyph, ImVec2 centre, float size, ImU32 color);

}  // namespace app
