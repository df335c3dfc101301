#pragma once
#include "platform/ui/graphic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Where text sits in its rectangle.
enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A text in the element's rectangle. The look of the game's UI is the default: a bold face
/// with a dark drop shadow. Labels are not raycast targets unless asked, so a label on a
/// button never hides the button from the pointer.
class TextLabel : public Graphic {
public:
    TextLabel() { raycastTarget = false; }

    /// UTF-8; '\n' breaks lines.
    std::string text;
    /// Height of a line of capitals, in canvas units.
    float fontSize = 110;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = true;
    /// Wraps at the rectangle's width instead of running past it.
    bool wordWrap = false;
    /// Drop shadow; none when its alpha is 0. The offset is a fraction of the font size.
    Color shadowColor = Color(0, 0, 0, 0.55f);
    vec2 shadowOffset{0.04f, -0.07f};
    /// Outline around the glyphs; none when its alpha is 0. Width as a fraction of the size.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.06f;
    /// Shrinks (or grows) the size to fit the rectangle, between the two bounds.
    bool autoSize = false;
    float fontSizeMin = 40;
    float fontSizeMax = 200;

    void SetText(std::string_view t) { text.assign(t); }

    /// The size to draw at: `fontSize`, or with auto-size the largest size in the bounds whose
    /// estimated extent fits the rectangle. The front end, which knows its font, may refine it
    /// within the same bounds.
    float ResolvedFontSize() const;
    /// Estimated width and height of `text` at `size` (average glyph advances of a bold sans).
    static vec2 EstimateExtent(std::string_view text, float size, bool bold);
};

}  // namespace platform
