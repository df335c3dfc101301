#pragma once
// Surface data of a renderer. Materials are assets shared by reference: content creates one
// per look and hands the same pointer to many renderers. A renderer's material() clones its
// shared material into an instance of its own on first use, so per-object changes (a scrolling
// guide line, a fading piece) never touch the shared one.
#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

/// The procedural main texture. Patterns are evaluated in texture space (u, v) after
/// mainTextureScale and mainTextureOffset: uv' = uv × scale + offset; a mark is painted in
/// patternColor where the rule holds.
enum class TexturePattern : uint8_t {
    None,      ///< plain colour
    Stripes,   ///< fract(u') < 0.5: bands across u
    Chevrons,  ///< fract(u' + |fract(v') − 0.5|) < 0.5: arrow marks pointing toward +u
    Checker,   ///< floor(u') + floor(v') is odd
    Dots,      ///< distance of (fract(u'), fract(v')) from (0.5, 0.5) below 0.3
};

/// How the surface is combined with what is behind it.
enum class BlendMode : uint8_t {
    Opaque,       ///< writes depth; the colour's alpha is ignored
    Transparent,  ///< alpha-blended, drawn after the opaque surfaces, far to near
    Additive,     ///< added to what is behind (glows, sparks), drawn with the transparent ones
};

class Material {
public:
    Material() = default;
    Material(std::string name, Color color) : name(std::move(name)), color(color) {}

    std::string name;
    /// The main colour: the lit base colour of the surface (alpha for Transparent).
    Color color = Color::White();
    /// Light emitted on top of the lit colour; black for none. Glowing surfaces set it.
    Color emissionColor = Color::Black();
    TexturePattern mainTexture = TexturePattern::None;
    /// Colour of the pattern's marks, blended over `color` by its alpha.
    Color patternColor = Color::White();
    vec2 mainTextureScale{1, 1};
    vec2 mainTextureOffset{0, 0};
    BlendMode blendMode = BlendMode::Opaque;
    /// 0 matte … 1 glossy: the size and strength of the key light's highlight.
    float smoothness = 0.25f;
    /// Ignores lighting: the colour is drawn as it is (lines, effects, overlays).
    bool unlit = false;

    /// A new shared material.
    static std::shared_ptr<Material> Create(std::string name, Color color);
    /// A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    /// Drawn in the transparent pass (Transparent or Additive).
    bool isTransparent() const { return blendMode != BlendMode::Opaque; }
    bool isEmissive() const {
        return emissionColor.r > 0 || emissionColor.g > 0 || emissionColor.b > 0;
    }
    /// The material drawn where a renderer has none: flat magenta, so the gap shows.
    static const Material& Missing();
};

}  // namespace platform
