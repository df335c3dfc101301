/*
 * Registers sprite descriptions by name in one table and hands out pointers to its entries as
 * handles. Create overwrites a known name in place, so handles given out earlier show the new
 * look, and Find returns the same pointer for the same name.
 */
#include "platform/ui/sprite.h"

#include <array>
#include <deque>
#include <string>
#include <unordered_map>

namespace platform {

namespace {
// Process-wide: sprites are authored data, not scene objects, and handles must stay valid
// across scene loads. A deque keeps addresses stable as it grows.
struct SpriteTable {
    std::deque<SpriteDesc> descs;
    // Points into descs, so an entry must not be removed while its name or a handle remains.
    std::unordered_map<std::string, const SpriteDesc*> byName;
};

SpriteTable& Table() {
    // Built on first use, so static initialisers elsewhere can already create sprites.
    static SpriteTable table;
    return table;
}
}  // namespace

Sprite Sprite::Create(SpriteDesc desc) {
    SpriteTable& t = Table();
    if (auto it = t.byName.find(desc.name); it != t.byName.end()) {
        auto* existing = const_cast<SpriteDesc*>(it->second);
        if (!(*existing == desc)) *existing = std::move(desc);
        return Sprite(existing);
    }
    // Copied first, because the next line moves the name away with desc.
    std::string key = desc.name;
    t.descs.push_back(std::move(desc));
    const SpriteDesc* d = &t.descs.back();
    t.byName.emplace(std::move(key), d);
    return Sprite(d);
}

Sprite Sprite::Create(std::string name, SpriteShape shape, Color color, std::string glyph) {
    SpriteDesc d;
    d.name = std::move(name);
    d.shape = shape;
    d.color = color;
    d.glyph = std::move(glyph);
    return Create(std::move(d));
}

Sprite Sprite::Find(std::string_view name) {
    SpriteTable& t = Table();
    auto it = t.byName.find(std::string(name));
    return it == t.byName.end() ? Sprite() : Sprite(it->second);
}

const SpriteDesc& Sprite::desc() const {
    // Static, so the returned reference stays valid for callers without a sprite.
    static const SpriteDesc none = [] {
        SpriteDesc d;
        d.shape = SpriteShape::Rect;
        return d;
    }();
    return desc_ ? *desc_ : none;
}

std::string_view ShapeName(SpriteShape shape) {
    // Indexed by the enum's value, so the order must match SpriteShape; a name left out would
    // shift the later ones.
    static constexpr std::array<std::string_view, static_cast<size_t>(SpriteShape::Count)> names{
        "rect",  "rounded_rect", "circle", "pill",  "ring",  "star",    "heart",   "coin",
        "gem",   "diamond",      "cube",   "sword", "gun",   "lock",    "speaker", "speaker_off",
        "pause", "play",         "gear",   "arrow", "check", "cross",   "plus",    "shield",
        "bolt",  "clock",        "smile",  "frown", "hand",  "vibrate", "bell",    "card"};
    size_t i = static_cast<size_t>(shape);
    return i < names.size() ? names[i] : std::string_view("unknown");
}

}  // namespace platform
