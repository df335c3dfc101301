/*
 * Estimates text extents from average glyph widths and derives from them the font size that fits a
 * label's rectangle.
 */
#include "platform/ui/text_label.h"

#include "platform/transform.h"

#include <algorithm>

namespace platform {

namespace {
constexpr float kLineHeight = 1.25f;  // in font sizes
constexpr float kAdvance = 0.56f;
constexpr float kBoldAdvance = 0.62f;
}  // namespace

// The widest line sets the width: "ab\nabc" in bold at size 100 gives 3 * 62 = 186 by 2 * 125 =
// 250.
vec2 TextLabel::EstimateExtent(std::string_view text, float size, bool bold) {
    float advance = (bold ? kBoldAdvance : kAdvance) * size;
    int lines = 1, column = 0, widest = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            column = 0;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte: same glyph
        widest = std::max(widest, ++column);
    }
    return {widest * advance, lines * kLineHeight * size};
}

float TextLabel::ResolvedFontSize() const {
    if (!autoSize) return fontSize;
    float lo = std::min(fontSizeMin, fontSizeMax), hi = std::max(fontSizeMin, fontSizeMax);
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return hi;
    vec2 box = rt->rectSize();
    vec2 unit = EstimateExtent(text, 1, bold);  // extent scales linearly with the size
    float fit = hi;
    // Wrapped text skips the width limit, and its extra lines are not counted in the height.
    if (unit.x > 0 && !wordWrap) fit = std::min(fit, box.x / unit.x);
    if (unit.y > 0) fit = std::min(fit, box.y / unit.y);
    // The lower bound wins over the fit, so text may still exceed a small box.
    return std::clamp(fit, lo, hi);
}

}  // namespace platform
