#pragma once
// The level's UI on every screen shape. The canvas takes its reference resolution by aspect
// (the level UI's rule: 4100 units wide on a tablet, 3000 on a 16:9 phone, 2560 on taller
// phones), so its width in units shrinks as phones get taller while its height stays near
// 5300-5700 units. The screens are authored in a frame 3000 units wide; on a narrower canvas a
// DesignFrame scales such a screen down as a whole to fit the width, its edges still on the
// canvas's edges. ReferenceByAspect applies the rule again whenever the window changes shape,
// where the level UI applies it once, when the level opens.
#include "platform/core.h"

namespace platform {
class CanvasScaler;
class RectTransform;
}  // namespace platform

namespace content {

/// On the canvas object: follows the screen's shape with the reference resolution.
class ReferenceByAspect : public platform::Behaviour {
public:
    platform::Ref<platform::CanvasScaler> scaler;

    void LateUpdate() override;

private:
    int width_ = 0, height_ = 0;
};

/// On a stretched panel of the canvas: keeps it laid out `designWidth` units wide, scaled
/// down to the parent's width when the parent is narrower.
class DesignFrame : public platform::Behaviour {
public:
    static constexpr float kDesignWidth = 3000;
    float designWidth = kDesignWidth;

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    /// The scale applied now (1 on a wide enough parent).
    float scale() const { return scale_; }
    void Fit();

private:
    float scale_ = 1;
    platform::vec2 base_{0};
    bool measured_ = false;
};

/// Adds a DesignFrame to a panel (stretched over its parent, pivot in the middle).
DesignFrame& FitToDesignWidth(platform::RectTransform& panel);

}  // namespace content
