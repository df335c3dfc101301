#pragma once
// How a screen-space canvas turns pixels into canvas units.
//
// With ScaleWithScreenSize the factor is a blend, in log space, of the width ratio and the
// height ratio to the reference resolution R:
//     scale = (W / R.x)^(1 - m) * (H / R.y)^m,   canvas size = (W, H) / scale,
// where m is matchWidthOrHeight. The default m = 0 matches width: the canvas is exactly R.x
// units wide and R.x * H / W units tall.
//
// Why width on a portrait screen: the level UI picks R by aspect a = H / W, (4100, 1440) below
// 1.6, (3000, 1440) below 1.95, (2560, 1440) above. Those widths shrink as phones get taller,
// so with m = 0 the canvas height R.x * a stays near 5300-5700 units at the common aspects
// (4:3 gives 4100 x 5467, 16:9 gives 3000 x 5333, 20:9 gives 2560 x 5689): panels stacked
// from top to bottom get the same room on every phone, and the width follows the aspect.
// Moving m toward 1 pulls the canvas toward 1440 units tall and makes R.x matter less; at
// m = 1 the aspect buckets would have no effect at all. R.y is unused at m = 0.
#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>

namespace platform {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// ConstantPixelSize only: canvas units to pixels.
    float constantScaleFactor = 1;

    vec2 referenceResolution() const { return referenceResolution_; }
    /// Takes effect at once on the canvas of this object.
    void SetReferenceResolution(vec2 r);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    /// 0 matches width, 1 height; clamped to [0, 1]. Takes effect at once.
    void SetMatchWidthOrHeight(float m);

    /// The factor for the current screen.
    float scaleFactor() const;
    /// The ScaleWithScreenSize factor for a screen size (safe for zero or negative input).
    static float ScaleFactorFor(vec2 screen, vec2 reference, float match);

    void OnEnable() override { RefreshCanvas(); }
    void OnDisable() override { RefreshCanvas(); }

private:
    void RefreshCanvas();

    vec2 referenceResolution_{3000, 1440};
    float matchWidthOrHeight_ = 0;
};

}  // namespace platform
