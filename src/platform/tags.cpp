/*
 * Maps tag and layer names to small numbers through two process-wide tables, each built on first
 * use. Tags grow on demand and are append-only, so an id stays valid as an index; layers have a
 * fixed number of slots that can be renamed.
 */
#include "platform/tags.h"

#include <vector>

namespace platform {
namespace {
std::vector<std::string>& TagNames() {
    static std::vector<std::string> names{"Untagged"};
    return names;
}
std::array<std::string, LayerMask::kCount>& LayerNames() {
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

Tag Tag::Get(std::string_view name) {
    auto& names = TagNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return Tag(static_cast<uint16_t>(i));
    // An unknown name becomes a new tag, so even a lookup can grow the list.
    names.emplace_back(name);
    return Tag(static_cast<uint16_t>(names.size() - 1));
}

const std::string& Tag::name() const {
    return TagNames()[id_];
}

int LayerMask::NameToLayer(std::string_view name) {
    auto& names = LayerNames();
    // Unnamed slots are skipped, so an empty name gives -1 and not the first free layer.
    for (int i = 0; i < kCount; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? LayerNames()[layer] : none;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) LayerNames()[layer] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Water" and "UI", layers 4 and 5, give 16 + 32 = 48.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace platform
