/*
 * Arranges the active RectTransform children of an object as a grid, a row or a column. While
 * enabled, the group is registered with the UI system. Rebuild counts the children, measures the
 * block they fill, optionally resizes its own rectangle to fit, and then places each child from
 * the top left. The counting, measuring and placing loops must skip the same children, or the
 * block and the positions disagree.
 */
#include "platform/ui/layout_group.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Horizontal and vertical fractions of an alignment: 0 left/top, 0.5 centre, 1 right/bottom.
vec2 AlignmentFractions(TextAlignment a) {
    // Needs the enum to run row by row from the top left, three to a row: value 5 gives (1, 0.5),
    // the right edge at mid height.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// Places `child` with its top-left corner at `topLeft` (measured right and down from the
// parent's top-left corner), at `size`.
void Place(RectTransform& child, vec2 topLeft, vec2 size) {
    child.SetAnchors(vec2(0, 1), vec2(0, 1));
    child.SetSizeDelta(size);
    vec2 p = child.pivot();
    // Anchored y points up while topLeft.y runs down, hence the minus. A 100 x 40 child with a
    // centred pivot at topLeft (10, 20) lands at (60, -40).
    child.SetAnchoredPosition(vec2(topLeft.x + p.x * size.x, -(topLeft.y + (1 - p.y) * size.y)));
}
}  // namespace

void LayoutGroup::OnEnable() {
    Engine::current().ui().RegisterLayout(*this);
}
void LayoutGroup::OnDisable() {
    if (Engine* e = Engine::currentOrNull()) e->ui().UnregisterLayout(*this);
}

int LayoutGroup::Columns(float innerWidth, int count) const {
    if (constraintCount > 0) return constraintCount;
    float step = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one is added to the width: 320 wide with cells
    // of 100 and spacing 10 gives 330 / 110 = 3 columns.
    int fit = step > 0 ? static_cast<int>(std::floor((innerWidth + spacing.x) / step)) : count;
    // At least 1, because Rebuild divides by the result.
    return std::max(1, std::min(fit, std::max(count, 1)));
}

void LayoutGroup::Rebuild() {
    RectTransform* self = sceneObject().rectTransform();
    if (!self) return;

    // Active RectTransform children by sibling order; no allocation (counted, then walked).
    int count = 0;
    for (Transform* t : self->children())
        if (t->sceneObject().activeSelf() && dynamic_cast<RectTransform*>(t)) ++count;

    vec2 size = self->rectSize();
    const vec2 align = AlignmentFractions(childAlignment);
    const float innerW = size.x - padding.left - padding.right;

    if (kind == Kind::Grid) {
        int cols = Columns(innerW, count);
        // Rounds up: 7 children in 3 columns take 3 rows.
        int rows = count > 0 ? (count + cols - 1) / cols : 0;
        vec2 block(cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
                   rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
        if (fitContent)
            self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                            padding.top + block.y + padding.bottom);
        // Read again because fitContent may have changed the height.
        size = self->rectSize();
        float innerH = size.y - padding.top - padding.bottom;
        vec2 origin(padding.left + (innerW - block.x) * align.x,
                    padding.top + (innerH - block.y) * align.y);
        int i = 0;
        for (Transform* t : self->children()) {
            auto* r = dynamic_cast<RectTransform*>(t);
            if (!r || !t->sceneObject().activeSelf()) continue;
            int col = i % cols, row = i / cols;
            Place(*r, origin + vec2(col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)),
                  cellSize);
            ++i;
        }
        return;
    }

    // These indices pick x or y of a vec2, and flow is also cast to Axis, so the axis values must
    // match.
    const int flow = kind == Kind::Horizontal ? 0 : 1;  // axis along which children follow
    const int cross = 1 - flow;
    // Child extents along the flow come from their own rectangles.
    float total = 0;
    for (Transform* t : self->children()) {
        auto* r = dynamic_cast<RectTransform*>(t);
        if (r && t->sceneObject().activeSelf()) total += r->rectSize()[flow];
    }
    total += std::max(0, count - 1) * spacing[flow];
    const float padStart[2] = {padding.left, padding.top};
    const float padEnd[2] = {padding.right, padding.bottom};
    if (fitContent)
        self->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(flow),
                                        padStart[flow] + total + padEnd[flow]);
    size = self->rectSize();
    vec2 inner(size.x - padding.left - padding.right, size.y - padding.top - padding.bottom);
    // Spare room is shared out by the alignment: 300 units inside with 200 of content, centred,
    // starts 50 after the padding. Content that is too long makes this negative and spills over
    // the start unless aligned there.
    float cursor = padStart[flow] + (inner[flow] - total) * align[flow];
    for (Transform* t : self->children()) {
        auto* r = dynamic_cast<RectTransform*>(t);
        if (!r || !t->sceneObject().activeSelf()) continue;
        vec2 childSize = r->rectSize();
        // A stretched child leaves no spare room across the flow, so the cross alignment no longer
        // moves it.
        if (controlChildCrossSize) childSize[cross] = inner[cross];
        vec2 topLeft;
        topLeft[flow] = cursor;
        topLeft[cross] = padStart[cross] + (inner[cross] - childSize[cross]) * align[cross];
        Place(*r, topLeft, childSize);
        cursor += childSize[flow] + spacing[flow];
    }
}

}  // namespace platform
