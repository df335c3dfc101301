#pragma once
// One-channel colour changes on a UI graphic (an image, a text label), in place.
#include "platform/ui/graphic.h"

namespace Vardo::Helpers {

class UIExtensions {
public:
    UIExtensions() = delete;

    /// Replace one channel of m's colour, keeping the other three.
    static void SetColorR(platform::Graphic& m, float r) { m.color.r = r; }
    static void SetColorG(platform::Graphic& m, float g) { m.color.g = g; }
    static void SetColorB(platform::Graphic& m, float b) { m.color.b = b; }
    static void SetColorA(platform::Graphic& m, float a) { m.color.a = a; }
};

}  // namespace Vardo::Helpers
