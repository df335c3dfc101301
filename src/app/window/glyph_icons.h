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

/// Draws `glyph` centred at `centre`, `size` pixels across, in `color` (pixels from the
/// top-left, as ImGui draws).
void DrawGlyph(ImDrawList& dl, Glyph glyph, ImVec2 centre, float size, ImU32 color);

}  // namespace app
