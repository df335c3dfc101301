#pragma once
// What the front end draws of the UI. After each Engine::Step the window calls
// engine.ui().BuildDrawList() and draws the canvases in list order: the items of world-space
// canvases in its 3D pass, the others over the 3D view. Building reuses its buffers, so a
// steady UI costs no allocation per frame.
// Screen positions are pixels with the origin at the bottom-left corner and +y up, as for the
// pointer; a renderer with a top-left origin flips y (screenHeight - y).
#include "platform/math.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite.h"

#include <cstdint>
#include <vector>

namespace platform {

class Image;
class TextLabel;

/// One image or text, in draw order.
struct UIDrawItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    /// The widget itself, for the fields not copied here (fill method, alignment, shadow...).
    /// Valid until the next engine step.
    const Image* image = nullptr;
    const TextLabel* text = nullptr;

    /// Screen-space canvases: the rectangle's corners in pixels, lower-left, upper-left,
    /// upper-right, lower-right (rotation and scale included).
    vec2 corners[4]{};
    /// Axis-aligned bounds of the corners: the rectangle itself when it is not rotated.
    Rect bounds;
    /// Turn of the rectangle about its centre, degrees counter-clockwise (0 for most widgets).
    float rotation = 0;
    /// Width and height in pixels along the rectangle's own axes.
    vec2 size{0};
    /// Pixels per canvas unit for this element, its scale included (font sizes, outline
    /// widths and corner radii are in canvas units).
    float pixelsPerUnit = 1;

    /// Colour to draw with: the graphic's colour times its state tint (sprite colours multiply).
    Color color;
    /// Images: the sprite to draw (the override sprite when one is set); none draws a rectangle.
    Sprite sprite;
    /// Filled images with a horizontal or vertical fill: the visible part of `bounds`.
    /// For other images, `bounds`.
    Rect fillBounds;
    /// Texts: the size to draw at, in pixels (auto-size already estimated); in canvas units
    /// on world-space canvases.
    float fontSize = 0;

    /// Inside a scroll view: draw only within `clip` (pixels).
    bool clipped = false;
    Rect clip;

    /// World-space canvases: the corners in world space; the pixel fields are unset.
    vec3 worldCorners[4]{};
};

/// One canvas and its run of items.
struct UIDrawCanvas {
    const Canvas* canvas = nullptr;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float scaleFactor = 1;
    uint32_t firstItem = 0;
    uint32_t itemCount = 0;
};

struct UIDrawList {
    int screenWidth = 0;
    int screenHeight = 0;
    /// Bottom to top: world-space canvases (for the 3D pass), then camera-space, then
    /// overlay canvases, each group by sorting order, then creation.
    std::vector<UIDrawCanvas> canvases;
    std::vector<UIDrawItem> items;
};

}  // namespace platform
