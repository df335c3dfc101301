#pragma once
// Floating damage numbers. A DamageNumber is a template record (a field of the game component
// that pops numbers); Spawn copies its look into a FloatingNumber that lives in the render
// world's list, rises and fades on the scaled clock, and is removed when its life is over.
// Nothing of the template is referenced after Spawn.
#include "platform/math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct DamageNumber {
    /// What Spawn(position) shows (a "LEVEL UP!" popup).
    std::string text;
    /// What Spawn(position, number) shows: "{0}" is replaced by the number.
    std::string numberFormat = "{0}";
    /// Digits after the point; -1 shows whole numbers without decimals and others with one.
    int decimals = -1;
    Color color = Color::White();
    /// The dark edge that keeps the text readable over bright ground.
    Color outlineColor = Color(0.1f, 0.08f, 0.12f, 1.f);
    /// Text height in world units at the spawn point.
    float size = 0.6f;
    /// World units risen over the whole life (eased out).
    float riseHeight = 1.2f;
    /// Seconds of scaled time.
    float lifetime = 0.8f;
    /// Fraction of the life after which the number fades out.
    float fadeStart = 0.55f;
    /// Scale at the moment of the spawn, settling to 1 in the first fifth of the life.
    float popScale = 1.5f;
    /// Radius of the random sideways jitter of the spawn point (numbers on one spot fan out).
    float spread = 0.25f;

    /// Pops numberFormat with `number` at a world position.
    void Spawn(vec3 position, float number) const;
    /// Pops the template's own text at a world position.
    void Spawn(vec3 position) const;
};

/// A spawned number, as the renderer reads it. The front end projects `position` with the
/// camera and draws the text centred there.
struct FloatingNumber {
    static constexpr size_t kMaxText = 31;

    vec3 position{0};  ///< current world position
    float size = 0;    ///< current text height in world units, pop included
    Color color;       ///< current colour, alpha faded
    Color outlineColor;
    float age = 0;
    float lifetime = 1;
    // the look copied from the template
    vec3 origin{0};
    float baseSize = 0;
    float riseHeight = 0;
    float fadeStart = 0;
    float popScale = 1;
    Color baseColor;
    std::array<char, kMaxText + 1> chars{};
    uint8_t length = 0;

    std::string_view text() const { return {chars.data(), length}; }
};

/// The text of `number` in `format` ("{0}" replaced), cut to kMaxText characters.
size_t FormatDamageNumber(std::string_view format, float number, int decimals, char* out,
                          size_t capacity);

}  // namespace platform
