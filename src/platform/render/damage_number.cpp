/*
 * Spawning turns a number into text in a fixed stack buffer, or takes the template's own text, and
 * hands it with the template and position to the running engine's render world. With no engine an
 * error is logged and nothing is spawned.
 */
#include "platform/render/damage_number.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/render_world.h"

#include <fmt/format.h>

#include <cmath>

namespace platform {

size_t FormatDamageNumber(std::string_view format, float number, int decimals, char* out,
                          size_t capacity) {
    // Even an empty result needs one byte for the terminator.
    if (capacity == 0) return 0;
    char digits[48];
    size_t nd;
    if (!std::isfinite(number)) {
        nd = fmt::format_to_n(digits, sizeof digits, "{}", number).size;
    } else {
        int d = decimals;
        // Negative decimals choose by value: 12.0003 becomes "12" and 12.5 stays "12.5", while
        // 12.04 is not close enough to whole and prints as "12.0".
        if (d < 0) d = std::abs(number - std::round(number)) < 5e-4f ? 0 : 1;
        d = std::min(d, 6);
        nd = fmt::format_to_n(digits, sizeof digits, "{:.{}f}", number, d).size;
    }
    // format_to_n reports the untruncated length, which may exceed the buffer.
    nd = std::min(nd, sizeof digits);
    size_t n = 0;
    auto put = [&](std::string_view s) {
        for (char c : s) {
            // Holds back one byte for the terminator, so a capacity of 32 takes 31 characters.
            if (n + 1 >= capacity) return;
            out[n++] = c;
        }
    };
    // Only the first "{0}" is replaced; a format without one is copied as it is.
    size_t at = format.find("{0}");
    if (at == std::string_view::npos) {
        put(format);
    } else {
        put(format.substr(0, at));
        put(std::string_view(digits, nd));
        put(format.substr(at + 3));
    }
    out[n] = '\0';
    return n;
}

namespace {
RenderWorld* World() {
    Engine* e = Engine::currentOrNull();
    if (!e) Log::Error("DamageNumber: spawned with no engine running");
    return e ? &e->render() : nullptr;
}
}  // namespace

void DamageNumber::Spawn(vec3 position, float number) const {
    RenderWorld* w = World();
    if (!w) return;
    char buf[FloatingNumber::kMaxText + 1];
    size_t n = FormatDamageNumber(numberFormat, number, decimals, buf, sizeof buf);
    w->SpawnNumber(*this, position, std::string_view(buf, n));
}

void DamageNumber::Spawn(vec3 position) const {
    if (RenderWorld* w = World()) w->SpawnNumber(*this, position, text);
}

}  // namespace platform
