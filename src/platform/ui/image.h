#pragma once
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

#include <cstdint>

namespace platform {

/// A sprite (or a plain rectangle when there is none) drawn in the element's rectangle,
/// tinted by the colour; optionally only partly filled, for bars and radial timers.
class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial: 0 bottom, 1 right, 2 top, 3 left (the sweep starts at that edge's middle).
    int fillOrigin = 0;
    /// Radial fills only.
    bool fillClockwise = true;
    /// Draw the sprite at its own square aspect inside the rectangle instead of stretched.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);

    /// A sprite that replaces `sprite` while set (a Button's sprite swap uses it).
    Sprite overrideSprite() const { return overrideSprite_; }
    void SetOverrideSprite(Sprite s) { overrideSprite_ = s; }
    /// The sprite to draw: the override if any, else `sprite`.
    Sprite activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite; }

private:
    float fillAmount_ = 1;
    Sprite overrideSprite_;
};

}  // namespace platform
