#pragma once
// Copies of a colour with one channel, or every channel but alpha, replaced.
#include "platform/math.h"

namespace Vardo::Helpers {

class ColorExtensions {
public:
    ColorExtensions() = delete;

    /// (r, c.g, c.b, c.a)
    static platform::Color SetR(platform::Color c, float r) { return {r, c.g, c.b, c.a}; }
    /// (c.r, g, c.b, c.a)
    static platform::Color SetG(platform::Color c, float g) { return {c.r, g, c.b, c.a}; }
    /// (c.r, c.g, b, c.a)
    static platform::Color SetB(platform::Color c, float b) { return {c.r, c.g, b, c.a}; }
    /// (c.r, c.g, c.b, a)
    static platform::Color SetA(platform::Color c, float a) { return {c.r, c.g, c.b, a}; }
    /// The colour of refColor with the alpha of c.
    static platform::Color ChangeColorExceptA(platform::Color c, platform::Color refColor) {
        return {refColor.r, refColor.g, refColor.b, c.a};
    }
};

}  // namespace Vardo::Helpers
