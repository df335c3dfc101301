#pragma once
// Sprites are named procedural pictures: a shape drawn by the front end in a colour, with an
// optional short text on top, so that content can author every icon without image files.
// A Sprite is a small handle into a process-wide table; copying and comparing it is free.
#include "platform/math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// What a sprite draws inside its rectangle. The front end draws each one centred in the
/// rectangle; `SpriteDesc::color` fills the main body and `detailColor` draws the inner marks.
enum class SpriteShape : uint8_t {
    Rect,         ///< plain rectangle
    RoundedRect,  ///< rectangle with rounded corners (`cornerRadius`)
    Circle,       ///< disc filling the smaller side
    Pill,         ///< rectangle with fully round ends
    Ring,         ///< circle outline (`thickness`)
    Star,         ///< five-pointed star
    Heart,
    Coin,        ///< disc with an inner ring in the detail colour
    Gem,         ///< cut gemstone, facets in the detail colour
    Diamond,     ///< rhombus standing on a point
    Cube,        ///< isometric cube, top face lighter
    Sword,       ///< blade pointing up-right with a cross guard
    Gun,         ///< pistol side view, barrel to the right
    Lock,        ///< padlock: body with a shackle
    Speaker,     ///< speaker with sound waves
    SpeakerOff,  ///< speaker with a cross
    Pause,       ///< two vertical bars
    Play,        ///< triangle pointing right
    Gear,        ///< cog wheel
    Arrow,       ///< arrow pointing along `angle` (0 = right, counter-clockwise degrees)
    Check,       ///< tick mark
    Cross,       ///< X mark
    Plus,
    Shield,
    Bolt,     ///< lightning bolt
    Clock,    ///< clock face with hands
    Smile,    ///< happy face
    Frown,    ///< sad face
    Hand,     ///< open hand, fingers up
    Vibrate,  ///< phone with shake marks
    Bell,
    Card,  ///< upright playing card with a frame in the detail colour
    Count
};

/// The full description of one sprite.
struct SpriteDesc {
    std::string name;
    SpriteShape shape = SpriteShape::RoundedRect;
    /// Main colour; an Image's colour multiplies it.
    Color color = Color::White();
    /// Inner marks, facets, rings (shape-dependent).
    Color detailColor = Color(0, 0, 0, 0.25f);
    /// Rounded corners as a fraction of the smaller side, 0 to 0.5.
    float cornerRadius = 0.2f;
    /// Line width of outlines and rings as a fraction of the smaller side.
    float thickness = 0.12f;
    /// Direction of arrows, degrees counter-clockwise from +x.
    float angle = 0;
    /// Outline around the shape; none when its alpha is 0.
    Color outlineColor = Color::Clear();
    /// A short text (a letter, a number, an emoji-free symbol) drawn centred on the shape.
    std::string glyph;
    Color glyphColor = Color::White();
    friend bool operator==(const SpriteDesc&, const SpriteDesc&) = default;
};

/// Handle to a registered sprite; a default-constructed Sprite is "no sprite".
class Sprite {
public:
    Sprite() = default;

    /// Registers `desc` under its name and returns the handle. Registering a name again
    /// replaces its description, so every image showing it changes with it.
    static Sprite Create(SpriteDesc desc);
    /// Shorthand for the common case: a shape in a colour with an optional glyph.
    static Sprite Create(std::string name, SpriteShape shape, Color color, std::string glyph = {});
    /// The sprite registered under `name`, or none.
    static Sprite Find(std::string_view name);

    explicit operator bool() const { return desc_ != nullptr; }
    /// The description; an empty rectangle description for no sprite.
    const SpriteDesc& desc() const;
    const std::string& name() const { return desc().name; }
    SpriteShape shape() const { return desc().shape; }

    friend bool operator==(Sprite a, Sprite b) { return a.desc_ == b.desc_; }

private:
    explicit Sprite(const SpriteDesc* d) : desc_(d) {}
    const SpriteDesc* desc_ = nullptr;
};

/// Stable lower-case name of a shape ("rounded_rect", "speaker_off"), for logs and tools.
std::string_view ShapeName(SpriteShape shape);

}  // namespace platform
