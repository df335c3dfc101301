#pragma once
// Arranges the active children of its object in a row, a column or a grid, by sibling order,
// and optionally grows its own rectangle to fit them (a scroll view's content). The UI system
// rebuilds every enabled group each frame before routing the pointer and before drawing;
// Rebuild() does it at once for code that measures right after adding children.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/text_label.h"

#include <cstdint>

namespace platform {

class RectTransform;

class LayoutGroup : public Behaviour {
public:
    enum class Kind : uint8_t { Horizontal, Vertical, Grid };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Kind kind = Kind::Vertical;
    Padding padding;
    /// Gap between neighbours (x across, y down; a row or column uses its own axis).
    vec2 spacing{0};
    /// Grid: every child is given this size.
    vec2 cellSize{100, 100};
    /// Grid: columns per row; 0 fits as many as the width allows.
    int constraintCount = 0;
    /// Where the block of children sits when it is smaller than the padded area.
    TextAlignment childAlignment = TextAlignment::UpperLeft;
    /// Row/column: stretch each child across the other axis.
    bool controlChildCrossSize = false;
    /// Grow this object's rectangle along the flow (width of a row, height of a column or
    /// grid) to fit the children and the padding.
    bool fitContent = false;

    /// Places the children now.
    void Rebuild();

    void OnEnable() override;
    void OnDisable() override;

private:
    int Columns(float innerWidth, int count) const;
};

}  // namespace platform
