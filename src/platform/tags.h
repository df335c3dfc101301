#pragma once
// Interned tags and named layers.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

/// A tag is a small id compared by value; the name is interned once.
class Tag {
public:
    Tag() = default;  // "Untagged"
    static Tag Get(std::string_view name);
    const std::string& name() const;
    uint16_t id() const { return id_; }
    friend bool operator==(Tag a, Tag b) { return a.id_ == b.id_; }

private:
    explicit Tag(uint16_t id) : id_(id) {}
    uint16_t id_ = 0;
};

/// Layers 0..31 with names. "Default" is 0, "UI" is 5; content names the rest.
class LayerMask {
public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kEverything = 0xffffffffu;
    /// Index of the named layer, or -1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    /// Mask with the bits of every named layer (unknown names add nothing).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace platform
