/*
 * Applies a colour change to one material or to all of them through a single selector,
 * ForSelected, which checks the index and passes over empty slots; the two public methods supply
 * only the change made to each material.
 */
#include "helpers/material_extensions.h"

#include "platform/log.h"

namespace Vardo::Helpers {

namespace {

// Runs fn on the materials an index selects: all for -1, else the one slot. An index outside
// the array is logged and selects none.
template <class Fn>
void ForSelected(const MaterialExtensions::Materials& materials, int index, const char* who,
                 Fn&& fn) {
    const int count = static_cast<int>(materials.size());
    if (index != -1 && (index < 0 || index >= count)) {
        platform::Log::Error("MaterialExtensions::{}: index {} outside 0..{}", who, index,
                             count - 1);
        return;
    }
    // With -1 on an empty array, last is -1 as well, so the loop runs zero times and nothing is
    // logged.
    const int first = index == -1 ? 0 : index;
    const int last = index == -1 ? count - 1 : index;
    for (int i = first; i <= last; ++i) {
        if (platform::Material* m = materials[static_cast<size_t>(i)].get())
            fn(*m);
        else
            platform::Log::Error("MaterialExtensions::{}: material slot {} is empty", who, i);
    }
}

}  // namespace

void MaterialExtensions::ChangeColor(const Materials& materials, platform::Color c, int index) {
    ForSelected(materials, index, "ChangeColor", [c](platform::Material& m) { m.color = c; });
}

void MaterialExtensions::ColorLerp(const Materials& materials, platform::Color endColor, float t,
                                   std::optional<platform::Color> fromColor, int index) {
    // The test is negated because a comparison with NaN is false, which a plain t < 0 would let
    // through.
    if (!(t >= 0)) t = 0;  // NaN too
    if (t > 1) t = 1;
    ForSelected(materials, index, "ColorLerp", [&](platform::Material& m) {
        // Without fromColor the start moves with each call: at t = 0.5 a channel going from 0
        // toward 1 reaches 0.5, then 0.75.
        const platform::Color from = fromColor ? *fromColor : m.color;
        m.color = {from.r + (endColor.r - from.r) * t, from.g + (endColor.g - from.g) * t,
                   from.b + (endColor.b - from.b) * t, from.a + (endColor.a - from.a) * t};
    });
}

}  // namespace Vardo::Helpers
